/*
 * Checks how the default data folder is chosen and what setting a folder does. The first test runs
 * a table of environments through ResolveDefault, with a guard that rewrites the process
 * environment for one row and restores it before the next. The second works in a real temporary
 * directory on the state that Set, Get and IsSet share, and clears that state before deleting the
 * directory.
 */
#include "engine/prefs/DataFolder.h"

#include "engine/core/Errors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard
{
public:
    void Set(const char* name, const char* value)
    {
        // Only the first Set of a name records the old value; a second one would otherwise save
        // the test's own value as the original.
        if (!m_saved.count(name))
        {
            // The text is copied because a later setenv can invalidate the pointer from getenv. A
            // null pointer becomes nullopt, so the destructor unsets the name instead of leaving
            // it empty.
            const char* old = std::getenv(name);
            m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
        {
            setenv(name, value, 1);
        }
        else
        {
            unsetenv(name);
        }
    }

    ~EnvironmentGuard()
    {
        for (const auto& [name, value] : m_saved)
        {
            if (value)
            {
                setenv(name.c_str(), value->c_str(), 1);
            }
            else
            {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> m_saved;
};
} // namespace

TEST(DataFolder, DefaultFollowsCommandLineThenEnvironmentThenHome)
{
    struct Case
    {
        const char* what;
        const char* commandLine;
        const char* stumpcutDir;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"command line wins", "/cli", "/env", "/xdg", "/home/u", "/cli"},
        {"game variable", "", "/env", "/xdg", "/home/u", "/env"},
        {"data home", "", nullptr, "/xdg", "/home/u", "/xdg/stumpcut"},
        {"empty variables count as unset", "", "", "", "/home/u", "/home/u/.local/share/stumpcut"},
        {"relative data home is ignored", "", nullptr, "rel", "/home/u", "/home/u/.local/share/stumpcut"},
        {"home", "", nullptr, nullptr, "/home/u", "/home/u/.local/share/stumpcut"},
    };
    for (const Case& c : cases)
    {
        EnvironmentGuard environment;
        environment.Set("STUMPCUT_DATA_DIR", c.stumpcutDir);
        environment.Set("XDG_DATA_HOME", c.xdgDataHome);
        environment.Set("HOME", c.home);
        EXPECT_EQ(Engine::DataFolder::ResolveDefault(c.commandLine), fs::path(c.expected)) << c.what;
    }
}

TEST(DataFolder, SetCreatesTheFolderAndGetNeedsOne)
{
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern holds
    // the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "stumpcut-data-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = fs::path(pattern) / "nested" / "data";

    Engine::DataFolder::Set(folder);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Engine::DataFolder::Get(), folder);

    Engine::DataFolder::Set({});
    EXPECT_FALSE(Engine::DataFolder::IsSet());
    EXPECT_THROW(Engine::DataFolder::Get(), Engine::InvalidOperationError);
    fs::remove_all(pattern);
}
