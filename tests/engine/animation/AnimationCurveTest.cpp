/*
 * Checks curve evaluation between and outside the keys, the editing of keys, and loading a curve
 * as a component field. Most tests build a curve in code and compare Evaluate with values worked
 * out by hand. The last one goes through a prefab file and therefore needs registered types, an
 * asset folder and a world.
 */
#include "../assets/AssetTestKit.h"

#include "engine/animation/AnimationCurve.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistration.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace
{
using Engine::AnimationCurve;
using Engine::Keyframe;
using Engine::WrapMode;

// Between two keys the value is a cubic Hermite blend of both values and the tangents facing the
// segment. With flat tangents only 3t^2 - 2t^3 remains: at t = 0.25 that is 0.1875 - 0.03125 =
// 0.15625.
TEST(AnimationCurve, HermiteSegmentsHitTheKeysAndFollowTheirTangents)
{
    struct Case
    {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    // An infinite tangent cannot enter the cubic; such a segment holds its left value, so 2 still
    // stands at 0.99, just before the key with 5.
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"linear midpoint", AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f), 0.5f, 2.5f},
        {"ease-in-out quarter (flat tangents)", AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.25f,
         0.15625f},
        {"ease-in-out middle", AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.5f, 0.5f},
        {"key value exactly", AnimationCurve({{0.0f, 1.0f}, {1.0f, 4.0f}, {3.0f, -2.0f}}), 1.0f, 4.0f},
        // Tangent 3 leaving 0 and arriving at 1: the cubic through (0,0) and (1,1) with those slopes.
        {"tangents shape the segment", AnimationCurve({{0.0f, 0.0f, 0.0f, 3.0f}, {1.0f, 1.0f, 3.0f, 0.0f}}),
         0.5f, 0.5f * 1.0f + 0.125f * 3.0f - 0.125f * 3.0f},
        {"steep out tangent bends upwards",
         AnimationCurve({{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}), 0.25f,
         0.15625f + 4.0f * (0.015625f - 0.125f + 0.25f)},
        {"infinite tangent steps", AnimationCurve({{0.0f, 2.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}}), 0.99f,
         2.0f},
        {"no keys", AnimationCurve(), 0.3f, 0.0f},
        {"one key everywhere", AnimationCurve({{4.0f, 7.0f}}), -10.0f, 7.0f},
        {"keys sorted on construction", AnimationCurve({{1.0f, 10.0f}, {0.0f, 0.0f}}), 0.0f, 0.0f},
    };
    // The name is printed on failure, as the loop would otherwise not tell which row broke.
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

// Times outside [1, 3] are folded back by the range's length of 2. Loop: 7.5 is 6.5 past the
// start, which leaves 0.5, so time 1.5 and value 1. PingPong repeats after 4: 5.5 is 4.5 past the
// start, again 0.5 and value 1. Before the start, 0.5 loops to 2.5 and gives 3.
TEST(AnimationCurve, WrapModesFoldTimesOutsideTheKeys)
{
    AnimationCurve curve = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 4.0f); // 2 a second over [1, 3]
    struct Case
    {
        WrapMode pre;
        WrapMode post;
        float time;
        float expected;
    };
    const Case cases[] = {
        {WrapMode::Clamp, WrapMode::Clamp, 5.0f, 4.0f},    {WrapMode::Clamp, WrapMode::Clamp, -1.0f, 0.0f},
        {WrapMode::Clamp, WrapMode::Loop, 3.5f, 1.0f},     {WrapMode::Clamp, WrapMode::Loop, 7.5f, 1.0f},
        {WrapMode::Loop, WrapMode::Clamp, 0.5f, 3.0f},     {WrapMode::Clamp, WrapMode::PingPong, 3.5f, 3.0f},
        {WrapMode::Clamp, WrapMode::PingPong, 5.5f, 1.0f}, {WrapMode::PingPong, WrapMode::Clamp, 0.0f, 2.0f},
    };
    for (const Case& c : cases)
    {
        // One curve serves all rows, so both modes are set each time and nothing carries over from
        // the row before.
        curve.SetPreWrapMode(c.pre);
        curve.SetPostWrapMode(c.post);
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f)
            << "pre " << static_cast<int>(c.pre) << " post " << static_cast<int>(c.post) << " t " << c.time;
    }
}

// AddKey and MoveKey return the index where the key ends up after sorting, or -1 for a time
// already taken. An index held from before an edit may therefore point to another key.
TEST(AnimationCurve, KeyEditsKeepTimeOrder)
{
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1.0f, 1.0f), 0);
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(2.0f, 4.0f), 2);
    EXPECT_EQ(curve.AddKey(1.0f, 9.0f), -1); // a key already sits there: nothing added
    EXPECT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3.0f, 5.0f)), 2); // moves to the end
    EXPECT_FLOAT_EQ(curve[0].time, 1.0f);
    // The keys now sit at 1, 2 and 3. Duration runs from the first key to the last, 3 - 1 = 2, not
    // from zero.
    EXPECT_FLOAT_EQ(curve.Duration(), 2.0f);
    curve.RemoveKey(1);
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_THROW(curve.RemoveKey(2), std::out_of_range);
    EXPECT_THROW(curve[-1], std::out_of_range);
}

// The curve is evaluated once before the edit, so a result or segment kept from that call would
// show up in the second.
TEST(AnimationCurve, SharedByReferenceSeesLaterEdits)
{
    AnimationCurve designer = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    const AnimationCurve& shared = designer;
    const float before = shared.Evaluate(0.5f);
    designer.AddKey(0.5f, 2.0f);
    EXPECT_NEAR(before, 0.5f, 1e-6f);
    EXPECT_NEAR(shared.Evaluate(0.5f), 2.0f, 1e-6f);
}

// A designer-set curve field, read from an object file.
class CurveHolder : public Engine::Behaviour
{
    ENGINE_TYPE(CurveHolder, Engine::Behaviour)

public:
    AnimationCurve m_curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f); // designer-set
    ENGINE_FIELDS(m_curve)
};

TEST(AnimationCurve, DesignerCurveFieldsLoadFromObjectFiles)
{
    // Registration has to come before the load, which looks up "CurveHolder" by name.
    Engine::RegisterEngineTypes();
    Engine::RegisterType<CurveHolder>();
    AssetTestKit::AssetFolder assets;
    Engine::Testing::World world{1.0 / 60.0, {720.0f, 1280.0f}, assets.Path()};
    // The first key and the pre wrap mode leave fields out, so those keep their defaults.
    assets.Resource("Prefabs/Curve.prefab.json", R"({
        "name": "Curve",
        "components": [{"type": "CurveHolder", "m_curve": {
            "m_keys": [{"time": 0, "value": 1}, {"time": 2, "value": 5, "inTangent": 2, "outTangent": 2}],
            "m_postWrapMode": "Loop"}}]
    })");
    Engine::GameObject& object =
        Engine::Instantiate(Engine::Resources::Load<Engine::GameObject>("Prefabs/Curve"));
    const AnimationCurve& curve = object.GetComponent<CurveHolder>()->m_curve;
    // Guards the access to curve[1] below.
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.PostWrapMode(), WrapMode::Loop);
    EXPECT_EQ(curve.PreWrapMode(), WrapMode::Clamp);
    EXPECT_FLOAT_EQ(curve[1].inTangent, 2.0f);
    // The field's default curve would give 1 here, so 5 shows that the file's keys replaced it.
    // The last key's own time is not folded to the start, although the curve loops.
    EXPECT_NEAR(curve.Evaluate(2.0f), 5.0f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(4.0f), 1.0f, 1e-5f); // looped back to the first key
    // An instance of the live object copies the curve.
    Engine::GameObject& copy = Engine::Instantiate(object);
    EXPECT_EQ(copy.GetComponent<CurveHolder>()->m_curve.Length(), 2);
}
} // namespace
