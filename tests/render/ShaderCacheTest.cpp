// Linked programs kept in the data folder: a later start links from them, and a stale or broken file
// is compiled again and replaced.
#include "RenderWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ProceduralMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using RenderTesting::RenderWorld;
namespace fs = std::filesystem;

std::string Read(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<fs::path> CachedFiles(const fs::path& dataFolder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dataFolder / "shader-cache", error))
        files.push_back(entry.path());
    return files;
}

std::vector<ino_t> Inodes(const fs::path& folder)
{
    std::vector<ino_t> inodes;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        struct stat info
        {
        };
        ::stat(entry.path().c_str(), &info);
        inodes.push_back(info.st_ino);
    }
    std::sort(inodes.begin(), inodes.end());
    return inodes;
}

// A lit sphere on black; the colour at its middle.
Engine::Color DrawSphere(RenderWorld& world)
{
    world.AddCamera({0, 0, -5}, {0, 0, 0});
    world.AddLight({-1, -1, 1});
    world.AddMesh(Engine::ProceduralMesh::Sphere(1.0f, 32, 24), {0, 0, 0});
    world.Step();
    return world.Pixel(100, 100);
}

void ExpectSameColour(Engine::Color a, Engine::Color b)
{
    EXPECT_NEAR(a.r, b.r, 1e-3f);
    EXPECT_NEAR(a.g, b.g, 1e-3f);
    EXPECT_NEAR(a.b, b.b, 1e-3f);
}

TEST(ShaderCache, ALaterStartLinksFromTheStoredBinariesAndABrokenOneIsMadeAgain)
{
    const fs::path kept = fs::temp_directory_path() / ("stumpcut-shader-cache-" + std::to_string(::getpid()));
    fs::remove_all(kept);
    Engine::Color first;
    {
        RenderWorld world;
        first = DrawSphere(world);
        ASSERT_FALSE(CachedFiles(world.DataFolder()).empty());
        fs::copy(world.DataFolder() / "shader-cache", kept);
    }
    {
        // The same binaries in a new data folder: linked from them, so no file is written again (a
        // write replaces the file, and with it its inode).
        const std::vector<ino_t> inodes = Inodes(kept);
        RenderWorld world(200, 200, false, kept);
        ExpectSameColour(DrawSphere(world), first);
        EXPECT_EQ(Inodes(kept), inodes);
    }
    {
        // Every file broken: each program is compiled again and its file replaced by a good one.
        for (const auto& entry : fs::directory_iterator(kept))
            std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << "not a program";
        RenderWorld world(200, 200, false, kept);
        ExpectSameColour(DrawSphere(world), first);
        for (const fs::path& file : CachedFiles(world.DataFolder()))
            if (Read(file) != "not a program") // programs this scene did not use stay as they were
                EXPECT_EQ(Read(file).substr(0, 4), "PXPB") << file;
        int rewritten = 0;
        for (const fs::path& file : CachedFiles(world.DataFolder()))
            rewritten += Read(file) != "not a program";
        EXPECT_GT(rewritten, 0);
    }
    fs::remove_all(kept);
}
} // namespace
