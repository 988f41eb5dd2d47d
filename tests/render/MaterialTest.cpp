/*
 * Checks how a Material stores its properties and keywords, how a renderer moves from a shared
 * material to a copy of its own, and how materials load from JSON files. The renderer tests
 * compare addresses as well as values, since what matters is which object is drawn with and who
 * sees a change to it. The file tests go through Resources with a temporary asset folder that
 * their fixture builds and removes.
 */
#include "engine/render/Material.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Resources.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
using namespace Engine;

TEST(Material, PropertiesReadBackAndUnsetOnesReadZero)
{
    Material m;
    EXPECT_EQ(m.ShaderName(), "Lit");
    EXPECT_EQ(m.Color(), Color::White());
    // An unset property reads as zero, so only HasProperty tells it apart from one that was set to
    // zero.
    EXPECT_FALSE(m.HasProperty("_PlanePosition"));
    EXPECT_EQ(m.GetVector("_PlanePosition"), Vec4(0.0f));
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);

    m.SetVector("_PlanePosition", {0, -100, 0, 1});
    m.SetFloat("_Glossiness", 0.25f);
    m.SetColor("_CrossColor", {1, 0.5f, 0, 1});
    m.SetColor({0.2f, 0.3f, 0.4f, 0.5f});
    EXPECT_EQ(m.GetVector("_PlanePosition"), Vec4(0, -100, 0, 1));
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m.GetColor("_CrossColor"), Color(1, 0.5f, 0, 1));
    // The main colour is the "_Color" property under both names.
    EXPECT_EQ(m.GetColor("_Color"), Color(0.2f, 0.3f, 0.4f, 0.5f));
    EXPECT_TRUE(m.HasProperty("_Glossiness"));
}

TEST(Material, KeywordsSwitchOnceAndChangesBumpTheVersion)
{
    Material m;
    const uint32_t v0 = m.Version();
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.Keywords().size(), 1u);
    // Read after both enables, so this shows that enabling raised the version, not that the
    // repeated call left it alone.
    const uint32_t v1 = m.Version();
    EXPECT_GT(v1, v0);
    m.DisableKeyword("_EMISSION");
    // Disabling a keyword that was never enabled is accepted without an error.
    m.DisableKeyword("_NOT_THERE");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_GT(m.Version(), v1);
}

TEST(Renderer, GetMaterialMakesTheRenderersOwnCopyOnce)
{
    Testing::World world;
    Material shared("CrossSection");
    shared.SetVector("_PlanePosition", {0, 1, 0, 1});
    MeshRenderer& a = GameObject::Create("A").AddComponent<MeshRenderer>();
    MeshRenderer& b = GameObject::Create("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(&shared);
    b.SetSharedMaterial(&shared);

    Material& own = a.GetMaterial();
    EXPECT_NE(&own, &shared);
    EXPECT_EQ(&a.GetMaterial(), &own); // made on first use only
    EXPECT_EQ(own.ShaderName(), "CrossSection");
    EXPECT_EQ(own.GetVector("_PlanePosition"), Vec4(0, 1, 0, 1));
    // Writes to the copy alone: the shared plane stays at height 1 while the copy's goes to 5, so
    // other renderers using the shared material don't change.
    own.SetVector("_PlanePosition", {0, 5, 0, 1});
    EXPECT_EQ(shared.GetVector("_PlanePosition"), Vec4(0, 1, 0, 1));
    EXPECT_EQ(a.GetSharedMaterial().Get(), &own);    // what a now draws with
    EXPECT_EQ(b.GetSharedMaterial().Get(), &shared); // b is untouched

    // Assigning a material drops the copy; the next GetMaterial copies the new one.
    Material other("Unlit");
    // The reference own belongs to the copy dropped here, so nothing below may read it.
    a.SetMaterial(&other);
    EXPECT_FALSE(a.HasMaterialInstance());
    EXPECT_EQ(a.GetMaterial().ShaderName(), "Unlit");
}

TEST(Renderer, AnInstanceMadeAheadIsTheOneGetMaterialGivesUntilAMaterialIsAssigned)
{
    Testing::World world;
    Material shared("CrossSection");
    MeshRenderer& r = GameObject::Create("Ring").AddComponent<MeshRenderer>();
    r.SetSharedMaterial(&shared);
    auto ahead = shared.Clone();
    // The address is taken before the move, because the unique_ptr is null afterwards and the
    // renderer owns the material.
    Material* made = ahead.get();
    r.SetMaterialInstance(std::move(ahead));
    EXPECT_EQ(&r.GetMaterial(), made);
    EXPECT_EQ(r.GetSharedMaterial().Get(), made);
    // Assigning the very material the instance was cloned from still drops the instance.
    r.SetSharedMaterial(&shared);
    EXPECT_FALSE(r.HasMaterialInstance());
    // A null instance is refused with an exception rather than taken as a way to clear the
    // material.
    EXPECT_THROW(r.SetMaterialInstance(nullptr), ArgumentError);
}

TEST(Renderer, GetMaterialWithoutAnyMaterialGivesADefaultLitOne)
{
    Testing::World world;
    MeshRenderer& r = GameObject::Create("A").AddComponent<MeshRenderer>();
    EXPECT_FALSE(r.GetSharedMaterial());
    // GetMaterial changes the renderer here: it had no material before the call, and the default
    // one stays assigned after it.
    EXPECT_EQ(r.GetMaterial().ShaderName(), "Lit");
    EXPECT_TRUE(r.GetSharedMaterial());
}

// Gives each test its own world over a fresh asset folder. The process id in the folder's name
// keeps test processes running at the same time from sharing files.
class MaterialFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_assets = std::filesystem::temp_directory_path() / ("stumpcut-mat-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_assets / "Resources/Materials");
        std::filesystem::create_directories(m_assets / "Scenes");
        std::ofstream(m_assets / "Scenes/scenes.json") << R"({"scenes": []})";
        // The folders and the scene list are on disk before the world is given their path.
        m_world = std::make_unique<Testing::World>(1.0 / 60.0, Vec2(720, 1280), m_assets);
        RegisterEngineTypes();
    }
    void TearDown() override
    {
        // The world goes first, so it is never left running over a folder that has been deleted.
        m_world.reset();
        std::filesystem::remove_all(m_assets);
    }
    void Write(const char* name, const char* text)
    {
        // The temporary stream closes at the end of this statement, so the text is fully written
        // before a test loads the file.
        std::ofstream(m_assets / "Resources/Materials" / name) << text;
    }

    std::filesystem::path m_assets;
    std::unique_ptr<Testing::World> m_world;
};

TEST_F(MaterialFiles, LoadShaderColourPropertiesAndKeywords)
{
    // The colour has three numbers on purpose: the missing alpha must come back as 1.
    Write("Cut.mat.json", R"({"shader": "CrossSection", "color": [0.5, 0.4, 0.3],
        "vectors": {"_PlanePosition": [0, -100, 0, 1]}, "floats": {"_Glossiness": 0.1},
        "colors": {"_CrossColor": [1, 0.9, 0.7, 1]}, "keywords": ["_CUT"]})");
    // The path is relative to Resources and leaves out ".mat.json"; the material's name is its
    // last part, "Cut".
    Ref<Material> m = Resources::Load<Material>("Materials/Cut");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Name(), "Cut");
    EXPECT_EQ(m->ShaderName(), "CrossSection");
    EXPECT_EQ(m->Color(), Color(0.5f, 0.4f, 0.3f, 1.0f));
    EXPECT_EQ(m->GetVector("_PlanePosition"), Vec4(0, -100, 0, 1));
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.1f);
    EXPECT_EQ(m->GetColor("_CrossColor"), Color(1, 0.9f, 0.7f, 1));
    EXPECT_TRUE(m->IsKeywordEnabled("_CUT"));
    EXPECT_FALSE(m->IsTransparent());
}

TEST_F(MaterialFiles, ABrokenFileIsAnAssetErrorNamingTheFile)
{
    // The JSON itself parses; what breaks the load is a string where the colour's second number
    // belongs.
    Write("Bad.mat.json", R"({"color": [1, "x", 0]})");
    // Caught by hand because the message is checked too; an exception of another type is not
    // caught here and fails the test.
    try
    {
        Resources::Load<Material>("Materials/Bad");
        FAIL() << "no error";
    }
    catch (const AssetError& e)
    {
        EXPECT_NE(std::string(e.what()).find("Bad.mat.json"), std::string::npos) << e.what();
    }
}
} // namespace
