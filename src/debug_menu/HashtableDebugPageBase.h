#pragma once
#include "debug_menu/PellixDebugPage.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace PXDebug
{
// A page that shows a nested table (tables of tables, lists and plain values) as a collapsible tree:
// nested tables and lists are button rows, plain values text rows. Only the top-level entries that
// are tables are shown, ordered by key. A concrete page supplies the table and the row colours.
class HashtableDebugPageBase : public PellixDebugPage
{
    ENGINE_TYPE(PXDebug::HashtableDebugPageBase, PXDebug::PellixDebugPage)

public:
    static constexpr float CEL_SIZE = 90.0f;

    virtual std::optional<nlohmann::json> GetHashtable() = 0;
    virtual Engine::Color GetParentButtonColor() = 0;
    virtual Engine::Color GetChildButtonColor() = 0;
    virtual bool GetDisplayRefreshButton() { return false; }

    void AddTextStringsToList() override;
    void DisplayHashtable();
    void SetupPage();
    void SetupUI(const std::string& topObjectName, const nlohmann::json& hashtable, int32_t level);
    Engine::GameObject& CreateButtonUI(const std::string& topObjectname, const std::string& gameobjectName,
                                       const std::string& showName, Engine::Color buttonColor, int32_t level,
                                       bool isTop);
    Engine::GameObject& CreateTextUI(const std::string& topObjectname, const std::string& gameobjectName,
                                     const std::string& showName, int32_t level);
    void AddGameObjects(const std::string& topObjectName, Engine::GameObject* objectToAdd);
    void AddTopGameObject(const std::string& topObjectName, Engine::GameObject* objectToAdd);
    void ClearGameObjects();
    static std::string ReturnTabs(int32_t level)
    {
        return std::string(static_cast<size_t>(std::max(0, level)), '\t');
    }
    static float ReturnSpace(int32_t level) { return static_cast<float>(level + 1) * 30.0f; }
    void Callback() {}

    // The row named so; none when there is no such row.
    Engine::GameObject* Row(const std::string& name) const;
    const std::map<std::string, Engine::Ref<Engine::GameObject>>& Rows() const { return m_buttonsDictionary; }

protected:
    void Start() override;

private:
    Engine::Routine FitCellWidth();
    static std::string ValueText(const nlohmann::json& value);

    std::map<std::string, Engine::Ref<Engine::GameObject>> m_buttonsDictionary;
    bool m_hasRowMap = false;
};
} // namespace PXDebug
