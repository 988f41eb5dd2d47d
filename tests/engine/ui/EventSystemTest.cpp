/*
 * Sends simulated presses, moves and wheel turns through the event system and checks which objects
 * hear them, in what order, and how buttons and toggles respond. Recorders on the target images
 * write into one shared log, which a test reads as a single string. Reading empties the log, so a
 * comparison covers what happened since the previous one. The pointer stays where the last tap
 * left it, so another tap on the same target logs no second enter.
 */
#include "UITestKit.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Engine::RectTransform;
using Engine::Vec2;

// Writes down every pointer event it hears, with its object's name.
struct Recorder : Engine::Behaviour,
                  Engine::IPointerEnterHandler,
                  Engine::IPointerExitHandler,
                  Engine::IPointerDownHandler,
                  Engine::IPointerUpHandler,
                  Engine::IPointerClickHandler
{
    // Points at the fixture's log and must be set before the first event, since Write()
    // dereferences it directly; Target() sets it on creation.
    std::vector<std::string>* log = nullptr;
    void Write(const char* what) { log->push_back(GameObject().Name() + " " + what); }
    void OnPointerEnter(Engine::PointerEventData&) override { Write("enter"); }
    void OnPointerExit(Engine::PointerEventData&) override { Write("exit"); }
    void OnPointerDown(Engine::PointerEventData&) override { Write("down"); }
    void OnPointerUp(Engine::PointerEventData&) override { Write("up"); }
    void OnPointerClick(Engine::PointerEventData&) override { Write("click"); }
};

// A recorder that also takes drags and the wheel.
struct DragRecorder : Recorder,
                      Engine::IBeginDragHandler,
                      Engine::IDragHandler,
                      Engine::IEndDragHandler,
                      Engine::IScrollHandler
{
    void OnBeginDrag(Engine::PointerEventData&) override { Write("begin-drag"); }
    void OnDrag(Engine::PointerEventData&) override { Write("drag"); }
    void OnEndDrag(Engine::PointerEventData&) override { Write("end-drag"); }
    void OnScroll(Engine::PointerEventData& data) override
    {
        // A positive vertical delta is a turn up; anything else is logged as down.
        Write(data.scrollDelta.y > 0 ? "scroll-up" : "scroll-down");
    }
};

// Fixture whose targets share one log, so the order of events across several objects can be
// compared.
class Events : public UITestKit::UIWorld
{
protected:
    Events() { Step(); } // the UI adds its event system in the first frame

    // A touch-target image with a recorder.
    template <class R = Recorder>
    R& Target(const std::string& name, RectTransform* parent, Vec2 size, Vec2 position = {0, 0})
    {
        // The image is what the pointer can hit, and the recorder on the same object hears the
        // event. R picks the recorder type: a test that needs drags or the wheel asks for
        // DragRecorder.
        RectTransform& rect = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
        rect.GameObject().AddComponent<Engine::Image>();
        auto& recorder = rect.GameObject().AddComponent<R>();
        recorder.log = &log;
        return recorder;
    }

    // Joins the entries in order of arrival, so a comparison checks sequence as well as content.
    // With no events the result is an empty string.
    std::string Log()
    {
        std::string out;
        for (const std::string& entry : log)
            out += (out.empty() ? "" : ", ") + entry;
        log.clear();
        return out;
    }

    static constexpr Vec2 CENTRE{621.0f, 1104.0f};
    std::vector<std::string> log;
};

TEST_F(Events, AnEventSystemIsThereOnceCanvasesAre)
{
    ASSERT_NE(Engine::EventSystem::Current(), nullptr);
    EXPECT_EQ(Engine::Object::FindObjectsOfType<Engine::EventSystem>().size(), 1u);
}

TEST_F(Events, AClickLandsOnTheTopMostTouchTarget)
{
    // Later siblings draw on top, so Front covers the middle 200 x 200 of Back.
    Target("Back", nullptr, {400, 400});
    Target("Front", nullptr, {200, 200});
    Tap(CENTRE);
    EXPECT_EQ(Log(), "Front enter, Front down, Front up, Front click");
    // 150 to the right is beyond Front's half width of 100 but within Back's 200. The old target
    // hears its exit before the new one hears its enter.
    Tap(CENTRE + Vec2(150, 0));
    EXPECT_EQ(Log(), "Front exit, Back enter, Back down, Back up, Back click");
}

TEST_F(Events, TouchesPassThroughAGroupThatBlocksNone)
{
    Target("Back", nullptr, {400, 400});
    Recorder& front = Target("Front", nullptr, {200, 200});
    auto& group = front.GameObject().AddComponent<Engine::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    Tap(CENTRE);
    EXPECT_EQ(Log(), "Back enter, Back down, Back up, Back click");
    // Blocking goes back on so that the image's raycast flag alone lets the second tap through.
    group.SetBlocksRaycasts(true);
    front.GetComponent<Engine::Image>()->SetRaycastTarget(false);
    Tap(CENTRE);
    EXPECT_EQ(Log(), "Back down, Back up, Back click")
        << "a graphic that is no touch target is not hit either";
    // Back still lies under the pointer, so the pointer counts as over the UI although Front is
    // ignored.
    EXPECT_TRUE(Engine::EventSystem::Current()->IsPointerOverGameObject(0));
}

TEST_F(Events, HigherSortingOrderIsOnTop)
{
    Engine::GameObject& overlay =
        Engine::GameObject::Create("Overlay", nullptr, Engine::GameObject::TransformKind::Rect);
    overlay.AddComponent<Engine::CanvasScaler>();
    overlay.AddComponent<Engine::Canvas>().SetSortingOrder(10);
    // The cast holds because the overlay was created with a Rect transform.
    Target("Over", &static_cast<RectTransform&>(overlay.Transform()), {100, 100});
    // Made last and larger, yet it loses the tap: the canvas's sorting order outranks the order of
    // creation.
    Target("Under", nullptr, {300, 300});
    Tap(CENTRE);
    EXPECT_EQ(Log(), "Over enter, Over down, Over up, Over click");
    ASSERT_EQ(UI().CanvasMeshes().size(), 2u);
    EXPECT_EQ(UI().CanvasMeshes()[1]->sortingOrder, 10) << "meshes come lowest sorting order first";
}

TEST_F(Events, MasksClipTouches)
{
    RectTransform& view = Rect("View", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    view.GameObject().AddComponent<Engine::RectMask2D>();
    // The child reaches 200 from the centre and the mask 50, so the tap at 120 lies within the
    // child's rectangle and is kept out by the mask alone.
    Target("Inside", &view, {400, 400});
    Tap(CENTRE + Vec2(120, 0));
    EXPECT_EQ(Log(), "") << "outside the mask the big child is not there";
    Tap(CENTRE);
    EXPECT_EQ(Log(), "Inside enter, Inside down, Inside up, Inside click");
}

TEST_F(Events, ReleasingElsewhereIsNoClick)
{
    Target("A", nullptr, {100, 100}, {-200, 0});
    Target("B", nullptr, {100, 100}, {200, 0});
    Press(CENTRE + Vec2(-200, 0));
    Move(CENTRE + Vec2(200, 0));
    Release(CENTRE + Vec2(200, 0));
    // The up goes to the object that took the press, so A hears it although the pointer is over B.
    // Press and release hit different objects, so neither is clicked.
    EXPECT_EQ(Log(), "A enter, A down, A exit, B enter, A up");
}

TEST_F(Events, DragBeginsPastTheThresholdAndEndsAtRelease)
{
    Target<DragRecorder>("Area", nullptr, {600, 600});
    Press(CENTRE);
    Move(CENTRE + Vec2(4, 0));
    EXPECT_EQ(Log(), "Area enter, Area down") << "under the drag threshold";
    // Crossing the threshold sends the begin and the first drag together; the move to 40 adds the
    // second drag.
    Move(CENTRE + Vec2(30, 0));
    Move(CENTRE + Vec2(40, 0));
    Release(CENTRE + Vec2(40, 0));
    EXPECT_EQ(Log(), "Area begin-drag, Area drag, Area drag, Area up, Area click, Area end-drag")
        << "pressed and released on the same handler, a drag still ends in a click for it";
    // The pointer still rests over the area after the release, so no move is needed before the
    // wheel turns.
    Engine::Input::State().Scroll({0.0f, 1.0f});
    Step();
    EXPECT_EQ(Log(), "Area scroll-up") << "the wheel goes to what the mouse is over";
}

TEST_F(Events, ButtonClicksOnlyWhileInteractable)
{
    RectTransform& rect = Rect("Button", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    auto& image = rect.GameObject().AddComponent<Engine::Image>();
    auto& button = rect.GameObject().AddComponent<Engine::Button>();
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });
    Tap(CENTRE);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Engine::EventSystem::Current()->CurrentSelectedGameObject(), &rect.GameObject())
        << "a press selects";
    button.SetInteractable(false);
    Tap(CENTRE);
    EXPECT_EQ(clicks, 1);
    // The disabled colour is faded in, so frames have to pass before an exact comparison holds.
    Step(10);
    EXPECT_EQ(image.TintColor(), button.Colors().m_disabledColor);

    // The button's own flag goes back on first, so that the group alone holds the next click back.
    // Unlocking the group is then enough to let clicks through again.
    button.SetInteractable(true);
    auto& group = rect.GameObject().AddComponent<Engine::CanvasGroup>();
    group.SetInteractable(false);
    Tap(CENTRE);
    EXPECT_EQ(clicks, 1) << "a group above that is not interactable locks it";
    group.SetInteractable(true);
    Tap(CENTRE);
    EXPECT_EQ(clicks, 2);
}

// Watches the input as gameplay would, after the event system has run.
struct InputWatcher : Engine::Behaviour
{
    int downs = 0;
    // The button-down query is true in the frame of the press, not while the button is held, so
    // downs counts presses.
    void Update() override { downs += Engine::Input::GetMouseButtonDown(0) ? 1 : 0; }
};

TEST_F(Events, APressTheUITakesStillShowsInTheInput)
{
    Target("Panel", nullptr, {400, 400});
    auto& watcher = Engine::GameObject::Create("Watcher").AddComponent<InputWatcher>();
    // Gives the watcher a frame before the press, so it is already running when the press arrives.
    Step();
    Press(CENTRE);
    EXPECT_EQ(Log(), "Panel enter, Panel down");
    EXPECT_EQ(watcher.downs, 1) << "the framework's input filter decides what gameplay sees";
    EXPECT_TRUE(Engine::EventSystem::Current()->IsPointerOverGameObject(0));
    Release(CENTRE);
    // 500 to the right is well past the panel's half width of 200, so nothing of the UI is left
    // under the pointer.
    Engine::Input::State().MovePointer(CENTRE + Vec2(500, 0), 0);
    Step();
    EXPECT_FALSE(Engine::EventSystem::Current()->IsPointerOverGameObject(0));
}

TEST_F(Events, ColourTintFadesToThePressedColour)
{
    RectTransform& rect = Rect("Button", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    auto& image = rect.GameObject().AddComponent<Engine::Image>();
    auto& button = rect.GameObject().AddComponent<Engine::Button>();
    Engine::ColorBlock colors = button.Colors();
    // The ten-frame steps below have to outlast this fade, or the exact colour checks would catch
    // it midway.
    colors.m_fadeDuration = 0.1f;
    button.SetColors(colors);
    Press(CENTRE);
    // The two bounds catch opposite failures: a tint that has not started is still 1, and one that
    // jumped equals the pressed colour.
    EXPECT_LT(image.TintColor().r, 1.0f);
    EXPECT_GT(image.TintColor().r, colors.m_pressedColor.r) << "a frame into the fade";
    Step(10);
    EXPECT_EQ(image.TintColor(), colors.m_pressedColor);
    Release(CENTRE);
    Step(10);
    EXPECT_EQ(image.TintColor(), colors.m_selectedColor) << "released, it stays selected";
    // The tint reaches the mesh: the image's vertices carry it.
    const Engine::UICanvasMesh& mesh = *UI().CanvasMeshes()[0];
    ASSERT_FALSE(mesh.vertices.empty());
    // The image's own colour is left at its default, so the vertex red is the tint's red.
    EXPECT_FLOAT_EQ(mesh.vertices[0].color.r, colors.m_selectedColor.r);
}

TEST_F(Events, TogglesFlipAndGroupsKeepOneOn)
{
    // A new toggle starts on, which is why the first tap on A switches it off.
    auto makeToggle = [&](const std::string& name, Vec2 position)
    {
        RectTransform& rect = Rect(name, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, position);
        rect.GameObject().AddComponent<Engine::Image>();
        return &rect.GameObject().AddComponent<Engine::Toggle>();
    };
    Engine::Toggle* a = makeToggle("A", {-200, 0});
    Engine::Toggle* b = makeToggle("B", {200, 0});
    std::vector<bool> heard;
    // The address of heard serves as the listener's key.
    a->OnValueChanged().Add({&heard, [&](bool on) { heard.push_back(on); }});
    Tap(CENTRE + Vec2(-200, 0));
    EXPECT_FALSE(a->IsOn());
    EXPECT_EQ(heard, std::vector<bool>{false});

    // The group sits on an object of its own: toggles join through SetGroup(), not through their
    // place in the tree.
    auto& groupObject = Engine::GameObject::Create("Group");
    auto& group = groupObject.AddComponent<Engine::ToggleGroup>();
    // A is off and B on as they join, so the group starts with one on and the next tap has to move
    // that from B to A.
    a->SetGroup(&group);
    b->SetGroup(&group);
    Tap(CENTRE + Vec2(-200, 0));
    EXPECT_TRUE(a->IsOn());
    EXPECT_FALSE(b->IsOn()) << "switching one on switches the others off";
    // The same tap that switched A off while it was on its own has no effect now, since the group
    // does not let its last one go off.
    Tap(CENTRE + Vec2(-200, 0));
    EXPECT_TRUE(a->IsOn()) << "the one that is on stays on";
}
} // namespace
