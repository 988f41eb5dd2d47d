/*
 * Loads object files and data assets written as JSON and checks how text becomes typed fields,
 * which mistakes warn and which fail the load. WriteEverything wraps a set of fields in a small
 * tree, so that references have a child, a grandchild and components to point at. EVERY_FIELD
 * supplies good values to the reading test and to the write-back test. The failure tests put one
 * bad value or structure in a file and examine the text of the AssetError. Unknown names are
 * milder: the object still loads and the log tells of them.
 */
#include "AssetTestKit.h"
#include "FieldTypes.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/Resources.h"
#include "engine/math/Math.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace
{
using AssetTestKit::ContainsAll;
using Engine::GameObject;
using Engine::Resources;
using FieldTest::Everything;
using FieldTest::Marker;
using json = nlohmann::json;

// A temporary asset folder and an engine running on it.
class FieldLoading : public ::testing::Test
{
protected:
    // The files give these types by name, so they must be registered before anything is loaded.
    FieldLoading() { FieldTest::RegisterTestTypes(); }

    // A template whose root has an Everything with these fields, and a child "Child" (with a Marker
    // and a second Everything) that has a child "Grandchild".
    void WriteEverything(const std::string& path, const json& fields) const
    {
        // Works on a copy because the type has to be added; a "type" among the given fields would
        // be overwritten.
        json component = fields;
        component["type"] = "FieldTest::Everything";
        // nlohmann reads a braced list of pairs that begin with a string as an object, so
        // json::array says outright where an array is meant.
        const json tree = {
            {"name", "Root"},
            {"components", json::array({component})},
            {"children",
             json::array({{{"name", "Child"},
                           {"components", json::array({{{"type", "FieldTest::Marker"}, {"m_value", 7}},
                                                       {{"type", "FieldTest::Everything"}}})},
                           {"children", json::array({{{"name", "Grandchild"}}})}}})}};
        // The path comes without Resources/ and without the ending, so a caller can pass the same
        // string to Resources::Load.
        assets.Resource(path + ".prefab.json", tree.dump(2));
    }

    // Declared before the world, which takes its path, and therefore removed after the world is
    // gone.
    AssetTestKit::AssetFolder assets;
    Engine::Testing::World world{1.0 / 60.0, {720.0f, 1280.0f}, assets.Path()};
};

// Many of the integers sit at the ends of their types. -9007199254740993 is -(2^53 + 1), which a
// double cannot hold, so a reader that went through double would change its last digit. A
// reference is a path from the root, where "." and "" both mean the root itself. The part after a
// colon picks a component by full name, short name or base class. Without a colon the field's own
// type decides: {"ref": "Child"} gives a Transform in m_childTransform and the GameObject in
// m_objects.
const char* const EVERY_FIELD = R"({
    "m_bool": true, "m_i8": -128, "m_u8": 255, "m_i16": -32768, "m_u16": 65535,
    "m_i32": -2147483648, "m_u32": 4294967295, "m_i64": -9007199254740993, "m_u64": 18446744073709551615,
    "m_float": 0.25, "m_double": 1e300, "m_string": "sägen",
    "m_mood": "Angry", "m_moodByNumber": 2, "m_raw": 1,
    "m_vec2": [1, 2], "m_vec3": [1.5, -2, 3], "m_vec4": [1, 2, 3, 4], "m_quat": [0, 90, 0],
    "m_color": [0.1, 0.2, 0.3, 0.4], "m_hex": "#ff000080", "m_rgb": [1, 0.5, 0],
    "m_root": {"ref": "."},
    "m_grandchild": {"ref": "Child/Grandchild"},
    "m_sibling": {"ref": "Child:FieldTest::Everything"},
    "m_childTransform": {"ref": "Child"},
    "m_markerByShortName": {"ref": "Child:Marker"},
    "m_behaviourByBase": {"ref": "Child:Engine::Behaviour"},
    "m_tuning": {"asset": "Data/Tuning"},
    "m_template": {"template": "Prefabs/Other"},
    "m_templateMarker": {"template": "Prefabs/Other"},
    "m_numbers": [3, 1, 2], "m_flags": [true, false, true],
    "m_objects": [{"ref": "Child"}, null, {"ref": ""}],
    "m_springs": [{"m_stiffness": 2, "m_anchor": {"ref": "Child/Grandchild"}}, {}],
    "m_spring": {"m_count": 3},
    "m_maybe": 0.5, "m_nothing": null,
    "m_onPoke": [{"target": {"ref": "Child:Marker"}, "method": "Add", "int": 5},
                 {"target": {"ref": "Child"}, "method": "Scale", "float": 0.5},
                 {"target": {"ref": "Child:Marker"}, "method": "Say", "string": "hi"},
                 {"target": {"ref": "Child:Marker"}, "method": "Toggle", "bool": true},
                 {"target": {"ref": "Child:Marker"}, "method": "Poke"}]
})";

TEST_F(FieldLoading, EveryKindOfFieldReadsFromATemplate)
{
    // Fields in EVERY_FIELD refer to this asset and to the prefab below, so both must be on disk
    // before the load.
    assets.Resource("Data/Tuning.asset.json", R"({"type": "FieldTest::Tuning", "m_speed": 3})");
    assets.Resource("Prefabs/Other.prefab.json",
                    R"({"name": "Other", "components": [{"type": "FieldTest::Marker", "m_value": 9}]})");
    WriteEverything("Prefabs/Everything", json::parse(EVERY_FIELD));

    // The loaded prototype itself is examined, not an instance made from it, so its references can
    // be compared by address within one tree.
    const Engine::Ref<GameObject> prototype = Resources::Load<GameObject>("Prefabs/Everything");
    ASSERT_TRUE(prototype);
    const Everything& e = *prototype->GetComponent<Everything>();
    GameObject& child = prototype->Transform().GetChild(0).GameObject();

    EXPECT_TRUE(e.m_bool);
    EXPECT_EQ(e.m_i8, -128);
    EXPECT_EQ(e.m_u8, 255);
    EXPECT_EQ(e.m_i16, -32768);
    EXPECT_EQ(e.m_u16, 65535);
    EXPECT_EQ(e.m_i32, INT32_MIN);
    EXPECT_EQ(e.m_u32, UINT32_MAX);
    EXPECT_EQ(e.m_i64, -9007199254740993LL); // beyond a double's exact integers
    EXPECT_EQ(e.m_u64, UINT64_MAX);
    EXPECT_FLOAT_EQ(e.m_float, 0.25f);
    EXPECT_DOUBLE_EQ(e.m_double, 1e300);
    EXPECT_EQ(e.m_string, "sägen");
    EXPECT_EQ(e.m_mood, FieldTest::Mood::Angry);
    // An enum with names also takes a number: the file holds 2.
    EXPECT_EQ(e.m_moodByNumber, FieldTest::Mood::Sleepy);
    EXPECT_EQ(e.m_raw, FieldTest::Raw::One);
    EXPECT_EQ(e.m_vec2, Engine::Vec2(1, 2));
    EXPECT_EQ(e.m_vec3, Engine::Vec3(1.5f, -2, 3));
    EXPECT_EQ(e.m_vec4, Engine::Vec4(1, 2, 3, 4));
    const Engine::Vec3 turned = e.m_quat * Engine::Vec3(0, 0, 1); // 90 degrees about Y: forward -> right
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
    EXPECT_EQ(e.m_color, Engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(e.m_hex.r, 1.0f);
    // The last pair of hex digits is the alpha: 0x80 is 128 of 255, about 0.502.
    EXPECT_NEAR(e.m_hex.a, 128.0f / 255.0f, 1e-6f);
    // Three numbers leave the alpha at 1.
    EXPECT_EQ(e.m_rgb, Engine::Color(1, 0.5f, 0, 1));

    // The child and grandchild stand after the root's components in the file, so references to
    // them can be set only once those objects exist. The checks compare addresses, because an
    // equal object in another tree would be the wrong target.
    EXPECT_EQ(e.m_root.Get(), prototype.Get());
    EXPECT_EQ(e.m_grandchild.Get(), &child.Transform().GetChild(0).GameObject());
    EXPECT_EQ(e.m_sibling.Get(), child.GetComponent<Everything>());
    EXPECT_EQ(e.m_childTransform.Get(), &child.Transform());
    EXPECT_EQ(e.m_markerByShortName.Get(), child.GetComponent<Marker>());
    // A component derived from the named base is accepted; the Marker is the one listed first on
    // Child.
    EXPECT_EQ(e.m_behaviourByBase.Get(), child.GetComponent<Marker>());
    ASSERT_TRUE(e.m_tuning);
    EXPECT_FLOAT_EQ(e.m_tuning->m_speed, 3.0f);
    // Loading the same path again gives the same object, so the field and this call share one
    // prototype.
    EXPECT_EQ(e.m_template.Get(), Resources::Load<GameObject>("Prefabs/Other").Get());
    // The text is the same as for m_template, but a field of a component type takes that component
    // from the template's object.
    ASSERT_TRUE(e.m_templateMarker);
    EXPECT_EQ(e.m_templateMarker->m_value, 9);

    EXPECT_EQ(e.m_numbers, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(e.m_flags, (std::vector<bool>{true, false, true}));
    // The null entry stays empty but keeps its place, so the list still has three entries.
    ASSERT_EQ(e.m_objects.size(), 3u);
    EXPECT_EQ(e.m_objects[0].Get(), &child);
    EXPECT_FALSE(e.m_objects[1]);
    EXPECT_EQ(e.m_objects[2].Get(), prototype.Get());
    ASSERT_EQ(e.m_springs.size(), 2u);
    EXPECT_FLOAT_EQ(e.m_springs[0].m_stiffness, 2.0f);
    EXPECT_EQ(e.m_springs[0].m_anchor.Get(), e.m_grandchild.Get());
    EXPECT_FLOAT_EQ(e.m_springs[1].m_stiffness, 1.0f); // an empty record keeps its defaults
    EXPECT_EQ(e.m_spring.m_count, 3);
    EXPECT_EQ(e.m_maybe, 0.5f);
    EXPECT_FALSE(e.m_nothing.has_value());
    // Four calls carry an argument, one each of int, float, string and bool; the fifth has none.
    ASSERT_EQ(e.m_onPoke.GetPersistentEventCount(), 5);
    EXPECT_EQ(e.m_onPoke.PersistentCalls()[0].argument.kind, Engine::MethodArgument::Kind::Int);
    // No component was named after the path, so the target is the GameObject itself.
    EXPECT_EQ(e.m_onPoke.PersistentCalls()[1].target.Get(), &child);
}

TEST_F(FieldLoading, AWrittenTreeReadsBackTheSame)
{
    // The values in these two files do not matter here; the references just need something to lead
    // to.
    assets.Resource("Data/Tuning.asset.json", R"({"type": "FieldTest::Tuning"})");
    assets.Resource("Prefabs/Other.prefab.json",
                    R"({"name": "Other", "components": [{"type": "FieldTest::Marker"}]})");
    WriteEverything("Prefabs/Everything", json::parse(EVERY_FIELD));
    const Engine::Ref<GameObject> prototype = Resources::Load<GameObject>("Prefabs/Everything");
    ASSERT_TRUE(prototype);

    const json written = Engine::ObjectFile::Write(*prototype);
    const json& fields = written["components"][0];
    EXPECT_EQ(fields["m_mood"], "Angry");
    EXPECT_EQ(fields["m_raw"], 1); // no names: written as a number
    // A component reference is written with its full type name. The Transform reference below goes
    // without one, since the field's type already tells it.
    EXPECT_EQ(fields["m_sibling"], json({{"ref", "Child:FieldTest::Everything"}}));
    EXPECT_EQ(fields["m_childTransform"], json({{"ref", "Child"}}));
    EXPECT_EQ(fields["m_tuning"], json({{"asset", "Data/Tuning"}}));
    EXPECT_EQ(fields["m_templateMarker"], json({{"template", "Prefabs/Other"}}));
    // The input said "Child:Marker" and the output has the full type name. Writing brings the text
    // into one form, so the output as a whole need not match EVERY_FIELD.
    EXPECT_EQ(fields["m_onPoke"][2],
              json({{"target", {{"ref", "Child:FieldTest::Marker"}}}, {"method", "Say"}, {"string", "hi"}}));

    // Builds a second tree straight from the json in memory. Its output is compared with the first
    // output, which is already in the written form, so any difference comes from reading back or
    // from writing again.
    const auto rebuilt = Engine::ObjectFile::BuildTree(written, "written");
    EXPECT_EQ(Engine::ObjectFile::Write(*rebuilt), written);
}

TEST_F(FieldLoading, UnknownNamesWarnOnceEachNamingFileObjectComponentAndField)
{
    assets.Resource("Prefabs/Typo.prefab.json", R"({
        "name": "Root", "colour": "red",
        "transform": {"positon": [1, 2, 3]},
        "components": [{"type": "FieldTest::Everything", "m_valeu": 3, "m_spring": {"m_bogus": 1},
                        "m_onPoke": [{"target": {"ref": "."}, "method": "Vanish"}]}]
    })");
    // Starts just before the load, so the count below covers this load alone.
    AssetTestKit::LogRecorder log;
    // Unknown names do not fail the load; the object must still be there.
    ASSERT_TRUE(Resources::Load<GameObject>("Prefabs/Typo"));

    const std::vector<std::string> warnings = log.Warnings();
    // Five unknown names give five warnings: colour, positon, m_valeu, m_spring.m_bogus and
    // Vanish.
    ASSERT_EQ(warnings.size(), 5u);
    const std::string file = "Resources/Prefabs/Typo.prefab.json";
    // Looks a warning up by the quoted name, so the order of the warnings does not matter. When
    // nothing matches it returns a sentence that lacks the expected parts, and the failure message
    // then says which name was missed.
    auto find = [&](const std::string& name)
    {
        for (const std::string& w : warnings)
            if (w.find("\"" + name + "\"") != std::string::npos)
                return w;
        return std::string("no warning names " + name);
    };
    EXPECT_TRUE(ContainsAll(find("m_valeu"),
                            {file, "object \"Root\"", "component \"FieldTest::Everything\"", "field"}));
    // A name inside a record is given with its path from the component, not as m_bogus alone.
    EXPECT_TRUE(ContainsAll(find("m_spring.m_bogus"), {file, "component \"FieldTest::Everything\""}));
    EXPECT_TRUE(ContainsAll(find("positon"), {file, "object \"Root\"", "transform"}));
    EXPECT_TRUE(ContainsAll(find("colour"), {file, "object \"Root\""}));
    EXPECT_TRUE(ContainsAll(find("Vanish"), {file, "field \"m_onPoke[0]\"", "no method"})); // seen at load
}

TEST_F(FieldLoading, AWrongValueFailsTheLoadNamingTheField)
{
    struct Case
    {
        const char* field;
        const char* value;
        const char* shownAs; // the field as the message names it
    };
    // The values are all valid JSON, so the failure comes from fitting them to the field and not
    // from parsing. A number beyond the field's type, such as 300 in 8 bits, is an error and is
    // not clamped. For nested values the last column differs from the first: the bad m_count in
    // the list is reported as m_springs[0].m_count, while a faulty call is reported as a whole, as
    // m_onPoke[0].
    const Case cases[] = {
        {"m_i32", R"("abc")", "m_i32"},
        {"m_u8", "300", "m_u8"},   // out of range
        {"m_u32", "-1", "m_u32"},  // negative for unsigned
        {"m_i16", "2.5", "m_i16"}, // not whole
        {"m_bool", "1", "m_bool"}, // numbers are not booleans
        {"m_float", R"("fast")", "m_float"},
        {"m_string", "5", "m_string"},
        {"m_mood", R"("Furious")", "m_mood"}, // not one of the names
        {"m_raw", R"("One")", "m_raw"},       // an enum without names takes numbers only
        {"m_vec3", "[1, 2]", "m_vec3"},
        {"m_quat", "[0, 0, 0, 1]", "m_quat"}, // Euler angles are three numbers
        {"m_color", R"("#ggg")", "m_color"},
        {"m_root", R"({"ref": "Missing"})", "m_root"},
        {"m_sibling", R"({"ref": "Child/Grandchild"})", "m_sibling"}, // no Everything there
        {"m_markerByShortName", R"({"ref": "Child:Canvas"})", "m_markerByShortName"},
        {"m_tuning", R"({"asset": 3})", "m_tuning"},
        {"m_tuning", R"({"link": "Data/Tuning"})", "m_tuning"},
        {"m_numbers", R"({"a": 1})", "m_numbers"},
        {"m_springs", R"([{"m_count": "x"}])", "m_springs[0].m_count"},
        {"m_onPoke", R"([{"target": null}])", "m_onPoke[0]"},
        {"m_onPoke", R"([{"target": null, "method": "Add", "int": 1, "float": 2}])", "m_onPoke[0]"},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        // A new path for each case, so no load can be answered from an earlier one.
        const std::string path = "Prefabs/Bad" + std::to_string(index++);
        // The other fields are left out, which is allowed, so the one named in the case is what
        // makes the load fail.
        WriteEverything(path, json{{c.field, json::parse(c.value)}});
        // A plain try block and not EXPECT_THROW, because the message is examined as well.
        try
        {
            Resources::Load<GameObject>(path);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.field << " = " << c.value << " loaded";
        }
        catch (const Engine::AssetError& e)
        {
            const std::string message = e.what();
            EXPECT_TRUE(ContainsAll(message, {"Resources/" + path + ".prefab.json", "object \"Root\"",
                                              "component \"FieldTest::Everything\"",
                                              std::string("field \"") + c.shownAs + "\""}))
                << c.field << " = " << c.value;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

TEST_F(FieldLoading, StructureErrorsNameTheObject)
{
    struct Case
    {
        const char* tree;
        const char* problem;
    };
    // The second column is a piece of text the message must hold. A transform has its own key and
    // is refused in the components list, and "transform" and "rectTransform" may not stand on the
    // same object.
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Nobody::Knows"}]})", "Nobody::Knows"},
        {R"({"name": "A", "components": [{"type": "Engine::Behaviour"}]})", "abstract"},
        {R"({"name": "A", "components": [{"type": "Engine::Transform"}]})", "transform"},
        {R"({"name": "A", "components": [{"m_value": 1}]})", "type"},
        {R"({"name": "A", "children": [{"name": "B", "template": "Prefabs/Nowhere"}]})", "Prefabs/Nowhere"},
        {R"({"name": "A", "transform": {}, "rectTransform": {}})", "rectTransform"},
        {R"({"name": "A", "children": [{"name": "B", "active": "yes"}]})", "active"},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        const std::string path = "Prefabs/Broken" + std::to_string(index++);
        // The tree is written as it is, without WriteEverything, since here the mistake lies in
        // the structure around the fields.
        assets.Resource(path + ".prefab.json", c.tree);
        try
        {
            Resources::Load<GameObject>(path);
            ADD_FAILURE() << c.tree << " loaded";
        }
        catch (const Engine::AssetError& e)
        {
            // The quote after A is left open, so the path of a child, such as "A/B", matches as
            // well as "A" alone.
            EXPECT_TRUE(
                ContainsAll(e.what(), {"Resources/" + path + ".prefab.json", "object \"A", c.problem}))
                << c.tree;
        }
    }
}

TEST_F(FieldLoading, DataAssetsReadTheirTypeAndFields)
{
    assets.Resource("Data/Names.asset.json",
                    R"({"type": "FieldTest::Tuning", "m_speed": 2, "m_names": ["a", "b"]})");
    // Three files that must fail: a type that is not registered, a component type where a data
    // asset is needed, and an object where a list of names belongs.
    assets.Resource("Data/Unknown.asset.json", R"({"type": "FieldTest::Nothing"})");
    assets.Resource("Data/NotAsset.asset.json", R"({"type": "FieldTest::Marker"})");
    assets.Resource("Data/Ref.asset.json", R"({"type": "FieldTest::Tuning", "m_names": {"ref": "."}})");

    const Engine::Ref<FieldTest::Tuning> tuning = Resources::Load<FieldTest::Tuning>("Data/Names");
    ASSERT_TRUE(tuning);
    EXPECT_FLOAT_EQ(tuning->m_speed, 2.0f);
    EXPECT_EQ(tuning->m_names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(tuning->loadedCalls, 1);
    // The asset is named after the last part of its path, without the ending.
    EXPECT_EQ(tuning->Name(), "Names");
    // Asking through the base type finds the object already loaded as a Tuning, so the requested
    // type does not lead to a second copy.
    EXPECT_EQ(Resources::Load<Engine::DataAsset>("Data/Names").Get(), tuning.Get()); // loaded once

    EXPECT_THROW(Resources::Load<FieldTest::Tuning>("Data/Unknown"), Engine::AssetError);
    EXPECT_THROW(Resources::Load<Engine::DataAsset>("Data/NotAsset"), Engine::AssetError);
    EXPECT_THROW(Resources::Load<FieldTest::Tuning>("Data/Ref"), Engine::AssetError);
}
} // namespace
