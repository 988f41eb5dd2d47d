#pragma once
// Shared by the asset and scene tests: a throw-away asset folder and a log recorder.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace AssetTestKit
{
// A fresh assets/ folder (with Resources/ and Scenes/) under the temporary folder, removed again at
// the end of the test.
class AssetFolder
{
public:
    AssetFolder()
    {
        static std::atomic<int> counter{0};
        const auto base = std::filesystem::temp_directory_path();
        do
            m_path =
                base / ("stumpcut-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        while (!std::filesystem::create_directory(m_path));
        std::filesystem::create_directories(m_path / "Resources");
        std::filesystem::create_directories(m_path / "Scenes");
    }
    ~AssetFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    // `relative` to the asset folder: "Resources/Prefabs/Box.prefab.json", "Scenes/Boot.scene.json".
    void Write(const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
    // A file under Resources/.
    void Resource(const std::string& relative, const std::string& text) const
    {
        Write("Resources/" + relative, text);
    }

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Records what is logged (and keeps it off the console) while it lives.
class LogRecorder
{
public:
    LogRecorder()
    {
        Engine::Log::SetConsoleEnabled(false);
        m_token = Engine::Log::AddListener(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                m_entries.push_back({type, message});
            });
    }
    ~LogRecorder()
    {
        Engine::Log::RemoveListener(m_token);
        Engine::Log::SetConsoleEnabled(true);
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<std::string> Messages(Engine::LogType type) const
    {
        std::vector<std::string> out;
        for (const auto& entry : m_entries)
            if (entry.first == type)
                out.push_back(entry.second);
        return out;
    }
    std::vector<std::string> Warnings() const { return Messages(Engine::LogType::Warning); }
    std::vector<std::string> Errors() const { return Messages(Engine::LogType::Error); }
    size_t Count() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }

private:
    int m_token = 0;
    std::vector<std::pair<Engine::LogType, std::string>> m_entries;
};

// Whether `text` contains every one of the parts.
inline ::testing::AssertionResult ContainsAll(const std::string& text,
                                              std::initializer_list<std::string> parts)
{
    for (const std::string& part : parts)
        if (text.find(part) == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << text << "\" lacks \"" << part << "\"";
    return ::testing::AssertionSuccess();
}
} // namespace AssetTestKit
