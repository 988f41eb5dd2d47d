/*
 * Checks what becomes of numbers a field cannot take as they stand. One outside the field's
 * declared range is clamped to the nearer end, and one that is not finite in the field's type
 * leaves the default; either way there is one warning and loading goes on. The first test hands
 * json built in code straight to a FieldLoader, with a new object for each case. The second sends
 * a file through Resources::Load, which brings in a subclass, a child object and warnings from
 * several components.
 */
#include "AssetTestKit.h"
#include "FieldTypes.h"

#include "engine/assets/FieldCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <vector>

namespace
{
using AssetTestKit::ContainsAll;
using Engine::GameObject;
using json = nlohmann::json;

class FieldRanges : public ::testing::Test
{
protected:
    FieldRanges() { FieldTest::RegisterTestTypes(); }

    // Comes before the world, which takes its path on construction.
    AssetTestKit::AssetFolder assets;
    Engine::Testing::World world{1.0 / 60.0, {720.0f, 1280.0f}, assets.Path()};
};

// Values built in code, so NaN and the infinities (which JSON text cannot hold) reach the loader too.
TEST_F(FieldRanges, OutOfRangeNumbersAreClampedAndNonFiniteOnesKeepTheDefault)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        json fields;
        // What the four fields must hold afterwards. Where a case leaves a field out, its default
        // is expected: 0.5, 3, 2 and 0.25.
        float fraction;
        int32_t level;
        double free;
        float turn;
        const char* warnedField; // null: no warning
        const char* warning;
    };
    // Both ends belong to the range: 0 and 1 load without a warning, also when given as whole
    // numbers to a float field. 1e300 is finite as a double but not as a float, so m_fraction
    // keeps 0.5 and is not clamped to 1. In m_free, a double without a range, -1e300 is taken as
    // it is, while minus infinity is still refused.
    const Case cases[] = {
        {"inside",
         {{"m_fraction", 0.75}, {"m_level", 7}, {"m_dial", {{"m_turn", 0.5}}}},
         0.75f,
         7,
         2.0,
         0.5f,
         nullptr,
         nullptr},
        {"lower ends",
         {{"m_fraction", 0}, {"m_level", 1}, {"m_dial", {{"m_turn", 0}}}},
         0.0f,
         1,
         2.0,
         0.0f,
         nullptr,
         nullptr},
        {"upper ends",
         {{"m_fraction", 1}, {"m_level", 10}, {"m_dial", {{"m_turn", 1.0}}}},
         1.0f,
         10,
         2.0,
         1.0f,
         nullptr,
         nullptr},
        {"above",
         {{"m_fraction", 1.5}},
         1.0f,
         3,
         2.0,
         0.25f,
         "m_fraction",
         "1.5 is outside 0..1; it is clamped to 1"},
        {"below",
         {{"m_fraction", -0.25}},
         0.0f,
         3,
         2.0,
         0.25f,
         "m_fraction",
         "-0.25 is outside 0..1; it is clamped to 0"},
        {"whole number above",
         {{"m_level", 12}},
         0.5f,
         10,
         2.0,
         0.25f,
         "m_level",
         "12 is outside 1..10; it is clamped to 10"},
        {"whole number below",
         {{"m_level", -4}},
         0.5f,
         1,
         2.0,
         0.25f,
         "m_level",
         "-4 is outside 1..10; it is clamped to 1"},
        {"NaN",
         {{"m_fraction", nan}},
         0.5f,
         3,
         2.0,
         0.25f,
         "m_fraction",
         "nan is not a finite number here; the field keeps 0.5"},
        {"+inf",
         {{"m_fraction", inf}},
         0.5f,
         3,
         2.0,
         0.25f,
         "m_fraction",
         "inf is not a finite number here; the field keeps 0.5"},
        {"-inf without a range",
         {{"m_free", -inf}},
         0.5f,
         3,
         2.0,
         0.25f,
         "m_free",
         "-inf is not a finite number here; the field keeps 2"},
        {"too large for a float",
         {{"m_fraction", 1e300}},
         0.5f,
         3,
         2.0,
         0.25f,
         "m_fraction",
         "1e+300 is not a finite number here; the field keeps 0.5"},
        {"without a range any finite number", {{"m_free", -1e300}}, 0.5f, 3, -1e300, 0.25f, nullptr, nullptr},
        {"in a record",
         {{"m_dial", {{"m_turn", 2}}}},
         0.5f,
         3,
         2.0,
         1.0f,
         "m_dial.m_turn",
         "2 is outside 0..1; it is clamped to 1"},
    };
    // Tells the warnings which file, object and component to name. No such file is written in this
    // test.
    const Engine::FieldSite site{"Resources/Prefabs/Dials.prefab.json", "Root", "FieldTest::Ranged"};
    for (const Case& c : cases)
    {
        // A new object for each case, so the fields start from their defaults and a value left by
        // an earlier case cannot pass for a kept one.
        GameObject& object = GameObject::Create("Root");
        FieldTest::Ranged& ranged = object.AddComponent<FieldTest::Ranged>();
        // Made after the object and gone at the end of the pass, so its count belongs to this
        // case.
        AssetTestKit::LogRecorder log;
        Engine::FieldLoader loader(c.fields, site, nullptr);
        // Loads over the values already in the component; a field the json does not name stays as
        // it is.
        ranged.GetType().LoadFields(ranged, loader);

        // Exact comparison is right here, as the expected floats, such as 0.75 and 0.25, have an
        // exact binary form.
        EXPECT_EQ(ranged.m_fraction, c.fraction) << c.what;
        EXPECT_EQ(ranged.m_level, c.level) << c.what;
        EXPECT_EQ(ranged.m_free, c.free) << c.what;
        EXPECT_EQ(ranged.m_dial.m_turn, c.turn) << c.what;
        const std::vector<std::string> warnings = log.Warnings();
        // The null case has to be split off first, because adding a null pointer to a std::string
        // is undefined.
        if (!c.warnedField)
            EXPECT_TRUE(warnings.empty()) << c.what << ": " << (warnings.empty() ? "" : warnings.front());
        else
        {
            // Fatal, because front() below needs at least one warning.
            ASSERT_EQ(warnings.size(), 1u) << c.what;
            EXPECT_TRUE(
                ContainsAll(warnings.front(), {"Resources/Prefabs/Dials.prefab.json", "object \"Root\"",
                                               std::string("field \"") + c.warnedField + "\"", c.warning}))
                << c.what;
        }
        // Destroyed at once, while the recorder still listens, so the objects named Root do not
        // pile up over the cases.
        Engine::Object::DestroyImmediate(&object);
    }
}

TEST_F(FieldRanges, AnObjectFileWithOutOfRangeValuesLoadsWithAWarningPerField)
{
    // 1e39 is above the largest float, about 3.4e38, though the JSON parser can still hold it as a
    // double. The good values m_loop and m_extra stand beside bad ones to show that these do not
    // end the load.
    assets.Resource("Prefabs/Speaker.prefab.json", R"({
        "name": "Speaker",
        "components": [
            {"type": "Engine::AudioSource", "m_volume": 1.5, "m_pitch": 1e39, "m_loop": true},
            {"type": "FieldTest::RangedChild", "m_fraction": -3, "m_extra": 5}
        ],
        "children": [{"name": "Knob", "components": [{"type": "FieldTest::Ranged", "m_dial": {"m_turn": -1}}]}]
    })");
    AssetTestKit::LogRecorder log;
    const Engine::Ref<GameObject> speaker = Engine::Resources::Load<GameObject>("Prefabs/Speaker");
    ASSERT_TRUE(speaker);

    const Engine::AudioSource& source = *speaker->GetComponent<Engine::AudioSource>();
    EXPECT_EQ(source.Volume(), 1.0f) << "clamped to full";
    EXPECT_EQ(source.Pitch(), 1.0f) << "1e39 is no float: the default stays";
    EXPECT_TRUE(source.Loop()) << "the fields after a bad one still load";
    const FieldTest::RangedChild& child = *speaker->GetComponent<FieldTest::RangedChild>();
    EXPECT_EQ(child.m_fraction, 0.0f) << "the base's range holds in a subclass";
    EXPECT_EQ(child.m_extra, 5.0f);
    // The range belongs to the record's own field, so -1 is clamped to 0 here as well, inside a
    // child object.
    EXPECT_EQ(speaker->Transform().GetChild(0).GameObject().GetComponent<FieldTest::Ranged>()->m_dial.m_turn,
              0.0f);

    const std::vector<std::string> warnings = log.Warnings();
    // Four bad numbers, four warnings: m_volume, m_pitch, m_fraction and m_turn. The good fields
    // add none.
    ASSERT_EQ(warnings.size(), 4u);
    const std::string file = "Resources/Prefabs/Speaker.prefab.json";
    // These checks go by position: m_volume before m_pitch, then the root's second component, then
    // the child object.
    EXPECT_TRUE(ContainsAll(warnings[0], {file, "object \"Speaker\"", "component \"Engine::AudioSource\"",
                                          "field \"m_volume\"", "1.5 is outside 0..1; it is clamped to 1"}));
    EXPECT_TRUE(ContainsAll(warnings[1], {file, "object \"Speaker\"", "field \"m_pitch\"",
                                          "1e+39 is not a finite number here; the field keeps 1"}));
    EXPECT_TRUE(ContainsAll(warnings[2], {file, "component \"FieldTest::RangedChild\"",
                                          "field \"m_fraction\"", "-3 is outside 0..1; it is clamped to 0"}));
    // A child object is named by its path from the root.
    EXPECT_TRUE(ContainsAll(warnings[3], {file, "object \"Speaker/Knob\"", "field \"m_dial.m_turn\""}));
}
} // namespace
