#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace StartupTest
{
// An asset folder of its own for start-up tests: a scene list, scene files, the debugger settings and
// an input interface. Removed at the end.
class StartupAssets
{
public:
    StartupAssets()
    {
        static int counter = 0;
        m_folder =
            std::filesystem::temp_directory_path() /
            ("stumpcut-startup-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_folder / "Scenes");
        Write("Resources/DebuggerSettings/DebuggerSettings.asset.json",
              {{"type", "DebuggerSettingsScriptable"},
               {"m_debuggerSettings",
                {{{"m_debugSystem", "CORE"}, {"m_isEnabled", true}},
                 {{"m_debugSystem", "OS_MESSAGES"}, {"m_isEnabled", true}}}}});
        Write("Resources/Interfaces/CoreInputInterface.asset.json",
              {{"type", "PXCore::Interface::CoreInputInterface"}, {"m_maxFingerCount", 2}});
    }
    ~StartupAssets()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    StartupAssets(const StartupAssets&) = delete;
    StartupAssets& operator=(const StartupAssets&) = delete;

    // A scene of these root objects; the first scene added is the app's first scene.
    void AddScene(const std::string& name, const std::vector<nlohmann::json>& objects)
    {
        m_scenes.push_back(name);
        Write("Scenes/scenes.json", {{"scenes", m_scenes}});
        Write("Scenes/" + name + ".scene.json", {{"name", name}, {"objects", nlohmann::json(objects)}});
    }

    void Write(const std::string& relative, const nlohmann::json& content) const
    {
        const std::filesystem::path path = m_folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << content.dump(2);
    }

    const std::filesystem::path& Folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    nlohmann::json m_scenes = nlohmann::json::array();
};

// A bootstrap object with the core UI interface next to it; `listed` names the root objects to switch
// on (null for an empty entry).
inline nlohmann::json BootstrapObject(const std::vector<nlohmann::json>& listed, bool withInput = true)
{
    nlohmann::json order = nlohmann::json::array();
    for (const auto& name : listed)
        order.push_back(name.is_null() ? nlohmann::json(nullptr) : nlohmann::json{{"ref", name}});
    nlohmann::json bootstrap = {
        {"type", "PXCore::Bootstrap"},
        {"m_coreUIInterface", {{"ref", "Bootstrap:PXCore::Interface::CoreUIInterface"}}},
        {"m_sceneExecutionOrder", order}};
    if (withInput)
        bootstrap["m_inputInterface"] = {{"asset", "Interfaces/CoreInputInterface"}};
    return {{"name", "Bootstrap"},
            {"components", {bootstrap, {{"type", "PXCore::Interface::CoreUIInterface"}}}}};
}

// An inactive root object carrying a start-up probe.
inline nlohmann::json ProbeObject(const std::string& name)
{
    return {{"name", name}, {"active", false}, {"components", {{{"type", "StartupTest::StartupProbe"}}}}};
}
} // namespace StartupTest
