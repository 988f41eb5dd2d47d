/*
 * Checks how Resources turns a path without extension into an asset: which spellings it accepts,
 * which folder wins, what it keeps between calls and how failures are reported. The tests write
 * files into a temporary asset folder that the fixture's world is built on, then call Load and
 * look at the returned reference, the log or the exception. Loaded assets stay cached until
 * UnloadAll, so the order of writing and loading matters: a file changed after a successful load
 * is not read again, whereas one that was missing or broken is.
 */
#include "AssetTestKit.h"
#include "FieldTypes.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Object.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using AssetTestKit::ContainsAll;
using Engine::GameObject;
using Engine::Resources;

class ResourcesTest : public ::testing::Test
{
protected:
    ResourcesTest() { FieldTest::RegisterTestTypes(); }

    // Must be declared before world: members are constructed in order, and world takes its path
    // from here. Destruction runs in reverse, so the folder is removed only after the world is
    // gone.
    AssetTestKit::AssetFolder assets;
    Engine::Testing::World world{1.0 / 60.0, {720.0f, 1280.0f}, assets.Path()};
};

TEST_F(ResourcesTest, AMissingPathGivesNoneAndLogsNothing)
{
    assets.Resource("Prefabs/Box.prefab.json", R"({"name": "Box"})");
    AssetTestKit::LogRecorder log;
    EXPECT_FALSE(Resources::Load<GameObject>("Prefabs/Nothing"));
    EXPECT_FALSE(Resources::Load<GameObject>("prefabs/box"));             // paths are case-sensitive
    EXPECT_FALSE(Resources::Load<GameObject>("Prefabs/Box.prefab.json")); // and carry no extension
    EXPECT_FALSE(Resources::Load<FieldTest::Marker>("Prefabs/Box"));      // the root has no Marker
    EXPECT_FALSE(Resources::Load<Engine::TextAsset>("Prefabs/Box"));      // not a text asset
    EXPECT_EQ(log.Count(), 0u);
    // Shows that the file was loadable all along, so the empty results above come from the path or
    // the type asked for.
    EXPECT_TRUE(Resources::Load<GameObject>("Prefabs/Box"));
}

TEST_F(ResourcesTest, AFileWrittenIntoAFolderAlreadyLookedAtIsFoundWithItsExactSpelling)
{
    assets.Resource("Prefabs/Box.prefab.json", R"({"name": "Box"})");
    ASSERT_TRUE(Resources::Load<GameObject>("Prefabs/Box"));
    // This miss comes after the folder was already looked at, so a list of names remembered from
    // then would lack the file written next.
    EXPECT_FALSE(Resources::Load<GameObject>("Prefabs/Crate"));
    assets.Resource("Prefabs/Crate.prefab.json", R"({"name": "Crate"})");
    // Asked before the right spelling, so that reading the folder again is shown not to loosen the
    // match.
    EXPECT_FALSE(Resources::Load<GameObject>("Prefabs/crate")) << "still case-sensitive";
    const auto crate = Resources::Load<GameObject>("Prefabs/Crate");
    ASSERT_TRUE(crate) << "the folder's names are read again for a name they lack";
    EXPECT_EQ(crate->Name(), "Crate");
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheFolderAreRefusedWithAWarning)
{
    // Real files outside Resources/, so a refused path is not merely a missing one.
    assets.Write("Secret.prefab.json", R"({"name": "Secret"})");
    assets.Write("Scenes/Hidden.prefab.json", R"({"name": "Hidden"})");
    assets.Resource("Prefabs/Box.prefab.json", R"({"name": "Box"})");
    // Leaves out ".prefab.json" as a normal path does, so it points at the real file written
    // above.
    const std::string absolute = (assets.Path() / "Secret").string();
    // "Prefabs/../../Secret" climbs from Prefabs to Resources and on to the asset folder, where
    // Secret lies. "./Prefabs/Box" and "Prefabs//Box" stay inside and lead to an existing file,
    // yet are refused too: an asset has one accepted spelling.
    const char* paths[] = {"../Secret", "Prefabs/../../Secret", "../Scenes/Hidden", "Prefabs\\Box",
                           "C:/Secret", "./Prefabs/Box",        "Prefabs//Box",     ""};
    for (const char* path : paths)
    {
        // A new recorder for each path, so the count below is one warning per refused load and not
        // a running total.
        AssetTestKit::LogRecorder log;
        EXPECT_FALSE(Resources::Load<GameObject>(path)) << path;
        // Fatal on purpose, since the next line indexes the first warning.
        ASSERT_EQ(log.Warnings().size(), 1u) << path;
        EXPECT_TRUE(ContainsAll(log.Warnings()[0], {"Resources", "\"" + std::string(path) + "\""}));
    }
    AssetTestKit::LogRecorder log;
    EXPECT_FALSE(Resources::Load<GameObject>(absolute));
    EXPECT_EQ(log.Warnings().size(), 1u);
}

TEST_F(ResourcesTest, ABrokenFileThrowsAnAssetErrorNamingIt)
{
    assets.Resource("Prefabs/Broken.prefab.json", "{\"name\": \"Broken\",\n  \"children\": [\n");
    try
    {
        Resources::Load<GameObject>("Prefabs/Broken");
        FAIL() << "a broken file loaded";
    }
    catch (const Engine::AssetError& e)
    {
        const std::string message = e.what();
        EXPECT_TRUE(
            ContainsAll(message, {"Resources/Prefabs/Broken.prefab.json", "does not parse", "line 3"}));
        // The message has to stay on one line, even though the broken text spans several.
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
    // Nothing half-made is kept: fixing the file makes it load.
    assets.Resource("Prefabs/Broken.prefab.json", R"({"name": "Fixed"})");
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Broken")->Name(), "Fixed");
}

TEST_F(ResourcesTest, TemplatesAreParsedOnceAndNeverWake)
{
    assets.Resource("Prefabs/Box.prefab.json",
                    R"({"name": "Box", "components": [{"type": "FieldTest::Marker", "m_value": 1}]})");
    const Engine::Ref<GameObject> first = Resources::Load<GameObject>("Prefabs/Box");
    // Rewritten after the first load, so a second parse would give itself away by the name
    // "Changed".
    assets.Resource("Prefabs/Box.prefab.json", R"({"name": "Changed"})");
    const Engine::Ref<GameObject> second = Resources::Load<GameObject>("Prefabs/Box");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(second->Name(), "Box");

    const Engine::Ref<FieldTest::Marker> marker = Resources::Load<FieldTest::Marker>("Prefabs/Box");
    ASSERT_TRUE(marker);
    EXPECT_EQ(&marker->GameObject(), first.Get()); // a component type gives the root's component
    // Gives the world three frames in which a live object would have been woken.
    world.Step(3);
    EXPECT_EQ(marker->awakeCalls, 0);
    EXPECT_FALSE(first->ActiveInHierarchy());
    EXPECT_FALSE(Engine::Object::FindObjectOfType<FieldTest::Marker>());

    // The references do not keep the templates alive: once these are unloaded, both test false.
    Resources::UnloadAll();
    EXPECT_FALSE(first);
    EXPECT_FALSE(marker);
}

TEST_F(ResourcesTest, BytesFilesAreTextAssets)
{
    // The length is given because the text holds a NUL, at which a plain C string would end after
    // 17 bytes. The 20 are those 17, the NUL, the '!' and the literal's own terminator.
    assets.Resource("Text/Credits.bytes", std::string("line one\nline two\0!", 20));
    const Engine::Ref<Engine::TextAsset> text = Resources::Load<Engine::TextAsset>("Text/Credits");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Bytes().size(), 20u);
    EXPECT_EQ(text->Text().substr(0, 17), "line one\nline two");
    EXPECT_EQ(text->Name(), "Credits");
    EXPECT_EQ(Resources::PathOf(*text), "Text/Credits");
}

TEST_F(ResourcesTest, FilesTheGameSavedAreFoundAfterTheBuiltInOnes)
{
    const auto save = [&](const std::string& relative, const std::string& text)
    {
        const std::filesystem::path file = world.DataFolder() / "Resources" / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before anything loads it.
        std::ofstream(file, std::ios::binary) << text;
    };
    // The same path exists in both folders with different text, so the text that comes back tells
    // which was searched first.
    assets.Resource("Saved/Both.bytes", "built in");
    save("Saved/Both.bytes", "saved");
    save("Saved/Mine.bytes", "saved later");
    const Engine::Ref<Engine::TextAsset> both = Resources::Load<Engine::TextAsset>("Saved/Both");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->Text(), "built in") << "the built-in assets come first";
    const Engine::Ref<Engine::TextAsset> mine = Resources::Load<Engine::TextAsset>("Saved/Mine");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->Text(), "saved later");
    EXPECT_FALSE(Resources::Load<Engine::TextAsset>("Saved/Missing"));
}

TEST_F(ResourcesTest, RegisteredLoadersAddFormats)
{
    int loads = 0;
    // The extension may itself contain a dot. The loader receives the path without it, and a label
    // with folder and extension for use in messages.
    Resources::RegisterLoader("note.txt", Engine::TextAsset::StaticType(),
                              [&](const Engine::AssetRequest& request)
                              {
                                  ++loads;
                                  EXPECT_EQ(request.path, "Notes/First");
                                  EXPECT_EQ(request.label, "Resources/Notes/First.note.txt");
                                  return std::make_unique<Engine::TextAsset>(std::vector<uint8_t>{'o', 'k'});
                              });
    assets.Resource("Notes/First.note.txt", "ignored");
    EXPECT_EQ(Resources::Load<Engine::TextAsset>("Notes/First")->Text(), "ok");
    // Asking for the base type finds the same asset, and the count below shows that it came from
    // the cache without a second call of the loader.
    EXPECT_TRUE(Resources::Load<Engine::Object>("Notes/First"));
    EXPECT_EQ(loads, 1);

    // Registering the same extension and type again puts this loader in place of the first. A new
    // file is needed to reach it, because Notes/First is already cached.
    Resources::RegisterLoader("note.txt", Engine::TextAsset::StaticType(),
                              [](const Engine::AssetRequest&) -> std::unique_ptr<Engine::Object>
                              { throw std::runtime_error("bad note"); });
    assets.Resource("Notes/Second.note.txt", "");
    try
    {
        Resources::Load<Engine::TextAsset>("Notes/Second");
        FAIL() << "a failing loader gave an asset";
    }
    catch (const Engine::AssetError& e)
    {
        // Whatever standard exception type the loader threw here, the caller sees an AssetError
        // that adds the file's label and keeps the original text.
        EXPECT_TRUE(ContainsAll(e.what(), {"Resources/Notes/Second.note.txt", "bad note"}));
    }
}
} // namespace
