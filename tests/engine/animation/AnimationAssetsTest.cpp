/*
 * Plays clips, controllers and prefabs written as JSON into a temporary resource folder, and
 * checks both the animated values and the warnings logged. A test writes its assets first, then
 * spawns a prefab through Resources and Instantiate, steps the world in 0.1 s frames and reads the
 * objects back. One test builds its clip and controller in code instead and updates the animator
 * by hand. Bad items inside a readable file are expected to cost a warning each, while a file that
 * cannot be parsed throws.
 */
#include "AnimationTestKit.h"

#include "../assets/AssetTestKit.h"

#include "engine/animation/Animator.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using AnimationTestKit::Receiver;
using AssetTestKit::ContainsAll;
using Engine::Animator;
using Engine::AnimatorController;
using Engine::GameObject;
using Strings = std::vector<std::string>;

// The members are built in declaration order, so assets has to stay above world, whose constructor
// takes the folder's path.
class AnimationAssetsTest : public ::testing::Test
{
protected:
    // Runs after the members are built and before the test body, so the type names in a prefab are
    // known by the time it is loaded.
    AnimationAssetsTest() { AnimationTestKit::RegisterTypes(); }

    // Takes a path relative to Resources and without the ending: "Prefabs/Saw" stands for
    // Resources/Prefabs/Saw.prefab.json. The result is a live instance, not the loaded template.
    GameObject& Spawn(const char* path)
    {
        return Engine::Instantiate(Engine::Resources::Load<GameObject>(path));
    }

    AssetTestKit::AssetFolder assets;
    AssetTestKit::LogRecorder log;
    // With 0.1 s a frame, Step(5) is half a second; the key times and expected values below count
    // on that.
    Engine::Testing::World world{0.1, {720.0f, 1280.0f}, assets.Path()};
};

// Each asset carries at least one usable item beside a faulty one, so the test shows that a fault
// is skipped alone and does not take its file down.
TEST_F(AnimationAssetsTest, BadItemsWarnOnceByNameAndTheRestOfTheAssetsWork)
{
    // The spelling localPositon.x is deliberate, and the first warning must quote it. Curve 1
    // takes the blade's x from 0 to 4 in one second. Event 1 has a time but no method, so only
    // event 0 can fire.
    assets.Resource("Animations/Swing.anim.json", R"({
        "loop": false,
        "curves": [
            {"path": "Blade", "property": "localPositon.x", "keys": [[0, 0], [1, 1]]},
            {"path": "Blade", "type": "Engine::Transform", "property": "localPosition.x", "keys": [[0, 0], [1, 4]]},
            {"path": "Handle", "property": "localScale.y", "keys": [[0, 1], [1, 3]]}
        ],
        "events": [{"time": 0.5, "method": "Count", "int": 7}, {"time": 0.6}]
    })");
    // "Gone" is not a state of this layer. Its transition would leave Swing at 0.5, so reaching
    // Rest later shows that it was dropped and the one behind it still counts.
    assets.Resource("Animations/Saw.controller.json", R"({
        "layers": [{"name": "Base Layer", "defaultState": "Swing", "states": [
            {"name": "Swing", "clip": "Animations/Swing",
             "transitions": [{"to": "Gone", "exitTime": 0.5}, {"to": "Rest", "exitTime": 1}]},
            {"name": "Rest", "clip": "Animations/Missing"}
        ]}]
    })");
    // Only Blade exists as a child, which leaves the clip's "Handle" curve without a target.
    assets.Resource("Prefabs/Saw.prefab.json", R"({
        "name": "Saw",
        "components": [{"type": "AnimationTestKit::Receiver"},
                       {"type": "Engine::Animator", "m_controller": {"asset": "Animations/Saw"}}],
        "children": [{"name": "Blade"}]
    })");
    GameObject& saw = Spawn("Prefabs/Saw");
    // Five frames reach 0.5 s: x is halfway from 0 to 4, and the event at 0.5 has fired once.
    world.Step(5);
    // The good curve and the good event did their part.
    EXPECT_NEAR(saw.Transform().Find("Blade")->LocalPosition().x, 2.0f, 1e-4f);
    EXPECT_EQ(saw.GetComponent<Receiver>()->calls, (Strings{"Count 7"}));
    // Six more frames reach 1.1 s, safely past the clip's end, where the exit time of 1 lets the
    // state change.
    world.Step(6);

    const Strings warnings = log.Warnings();
    // An ASSERT, since the indexing below needs all five entries. The count is taken after eleven
    // frames, so a warning repeated on each frame would show. The order is part of the check: clip
    // faults, controller faults, then the one found while playing.
    ASSERT_EQ(warnings.size(), 5u) << ::testing::PrintToString(warnings);
    const std::string clip = "Resources/Animations/Swing.anim.json";
    const std::string controller = "Resources/Animations/Saw.controller.json";
    EXPECT_TRUE(ContainsAll(warnings[0], {clip, "curve 0", "localPositon.x", "no animatable property"}));
    EXPECT_TRUE(ContainsAll(warnings[1], {clip, "event 1", "\"method\""}));
    EXPECT_TRUE(
        ContainsAll(warnings[2], {controller, "state \"Rest\"", "\"Animations/Missing\"", "not found"}));
    EXPECT_TRUE(ContainsAll(warnings[3], {controller, "state \"Swing\"", "transition 0", "\"Gone\""}));
    // Bound at play time: the template has no "Handle" below the animated object.
    EXPECT_TRUE(ContainsAll(warnings[4], {"\"Animations/Swing\"", "\"Handle\"", "localScale.y"}));

    // The good transition moved on at the clip's end, into the state left without a clip.
    Animator& animator = *saw.GetComponent<Animator>();
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Rest"));
    EXPECT_TRUE(animator.GetCurrentAnimatorClipInfo(0).empty()); // an empty state
}

// Each curve changes one channel of a different kind of property; the checks cover the end values
// and some neighbouring channels that must stay as they were.
TEST_F(AnimationAssetsTest, ClipsDriveEveryKindOfPropertyOnTheObjectAndItsChildren)
{
    // The step curve on "active" holds 0 until its key at 0.5 s. The smooth curve is checked only
    // at its end key, where the shape between the keys does not matter.
    assets.Resource("Animations/Show.anim.json", R"({
        "curves": [
            {"path": "Lid", "property": "active", "keys": [[0, 0], [0.5, 1]], "tangents": "constant"},
            {"path": "Lid", "property": "localEulerAngles.y", "keys": [[0, 0], [1, 90]]},
            {"path": "Lid/Knob", "property": "localScale.z", "keys": [[0, 1], [1, 3]], "tangents": "smooth"},
            {"path": "Panel", "type": "RectTransform", "property": "anchoredPosition.y", "keys": [[0, 0], [1, -40]]},
            {"path": "Panel", "type": "RectTransform", "property": "sizeDelta.x", "keys": [[0, 100], [1, 300]]},
            {"path": "Body", "property": "material.vector._PlanePosition.y", "keys": [[0, 0], [1, 2]]},
            {"path": "Body", "property": "material.color.a", "keys": [[0, 1], [1, 0]]}
        ]
    })");
    assets.Resource("Animations/Show.controller.json",
                    R"({"states": [{"name": "Show", "clip": "Animations/Show"}]})");
    // Lid starts inactive with Knob below it, so the curves must find their targets under an
    // inactive object too. Panel's height of 50 has no curve and serves as a control value.
    assets.Resource("Prefabs/Box.prefab.json", R"({
        "name": "Box",
        "components": [{"type": "Engine::Animator", "m_controller": {"asset": "Animations/Show"}}],
        "children": [
            {"name": "Lid", "active": false, "children": [{"name": "Knob"}]},
            {"name": "Panel", "rectTransform": {"sizeDelta": [100, 50]}},
            {"name": "Body", "components": [{"type": "Engine::MeshRenderer"}]}
        ]
    })");
    GameObject& box = Spawn("Prefabs/Box");
    Engine::Transform& lid = *box.Transform().Find("Lid");
    // Stops short of the key at 0.5 s, so a constant curve that blended would already differ from
    // 0.
    world.Step(3); // 0.3 s
    EXPECT_FALSE(lid.GameObject().ActiveSelf());
    world.Step(7); // 1.0 s
    // A curve that failed to bind would warn, so an empty log means that all seven found their
    // property.
    EXPECT_TRUE(log.Warnings().empty()) << ::testing::PrintToString(log.Warnings());
    EXPECT_TRUE(lid.GameObject().ActiveSelf());
    EXPECT_NEAR(lid.LocalEulerAngles().y, 90.0f, 1e-2f);
    EXPECT_NEAR(box.Transform().Find("Lid/Knob")->LocalScale().z, 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(box.Transform().Find("Lid/Knob")->LocalScale().x, 1.0f); // other channels kept
    // The cast is unchecked and relies on the prefab's "rectTransform" entry giving Panel that
    // kind of transform.
    auto& panel = static_cast<Engine::RectTransform&>(*box.Transform().Find("Panel"));
    EXPECT_NEAR(panel.AnchoredPosition().y, -40.0f, 1e-3f);
    EXPECT_NEAR(panel.SizeDelta().x, 300.0f, 1e-3f);
    EXPECT_FLOAT_EQ(panel.SizeDelta().y, 50.0f);
    auto& body = *box.Transform().Find("Body")->GameObject().GetComponent<Engine::MeshRenderer>();
    EXPECT_NEAR(body.GetMaterial().GetVector("_PlanePosition").y, 2.0f, 1e-4f);
    EXPECT_NEAR(body.GetMaterial().Color().a, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(body.GetMaterial().Color().r, 1.0f);
}

// Covers the ways a curve can name its component: full type name, short name, or none at all. The
// fade falls from 1 to 0 in one second, so at 0.75 s each target must read 0.25.
TEST_F(AnimationAssetsTest, GraphicsFadeFillAndTint)
{
    Engine::AnimationClip clip;
    const auto fade = Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    EXPECT_TRUE(clip.SetCurve("Icon", "Engine::Image", "color.a", fade));
    EXPECT_TRUE(clip.SetCurve("Icon", "Image", "fillAmount", fade));
    EXPECT_TRUE(clip.SetCurve("", "CanvasGroup", "alpha", fade));
    EXPECT_TRUE(clip.SetCurve("Star", "", "color.g", fade)); // no type: found on the sprite renderer
    // An unknown property is refused at once with false and one warning; the count at the end of
    // the test must still be that one.
    EXPECT_FALSE(clip.SetCurve("", "Image", "colour.a", fade));
    EXPECT_EQ(log.Warnings().size(), 1u);
    AnimatorController controller;
    controller.AddState(controller.AddLayer("Base Layer"), "Fade", &clip);

    // The paths in the clip are relative to the animator's object: "" is the popup itself, "Icon"
    // and "Star" are its children.
    GameObject& popup = GameObject::Create("Popup", nullptr, GameObject::TransformKind::Rect);
    Engine::CanvasGroup& group = popup.AddComponent<Engine::CanvasGroup>();
    GameObject& icon = GameObject::Create("Icon", &popup.Transform(), GameObject::TransformKind::Rect);
    Engine::Image& image = icon.AddComponent<Engine::Image>();
    Engine::SpriteRenderer& star =
        GameObject::Create("Star", &popup.Transform()).AddComponent<Engine::SpriteRenderer>();
    Animator& animator = popup.AddComponent<Animator>();
    animator.SetController(&controller);
    // Updating by hand applies the clip without a world step.
    animator.Update(0.75f);

    EXPECT_NEAR(image.Color().a, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(image.Color().r, 1.0f);
    EXPECT_NEAR(image.FillAmount(), 0.25f, 1e-5f);
    EXPECT_NEAR(group.Alpha(), 0.25f, 1e-5f);
    EXPECT_NEAR(star.Color().g, 0.25f, 1e-5f);
    EXPECT_EQ(log.Warnings().size(), 1u); // every curve found its component
}

// The two failures differ: unreadable JSON throws, whereas an absent file gives an empty result
// that the caller has to test.
TEST_F(AnimationAssetsTest, BrokenFilesAreAssetErrors)
{
    assets.Resource("Animations/Broken.anim.json", "{ not json");
    EXPECT_THROW(Engine::Resources::Load<Engine::AnimationClip>("Animations/Broken"), Engine::AssetError);
    EXPECT_FALSE(Engine::Resources::Load<Engine::AnimationClip>("Animations/Absent"));
}
} // namespace
