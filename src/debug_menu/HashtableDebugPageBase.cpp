/*
 * Turns a JSON object into a flat list of grid rows, with the tree carried by path names and by
 * links between row components. DisplayHashtable clears the grid, adds the refresh button if
 * wanted and makes a row for each top-level object; SetupUI then recurses into nested objects and
 * into objects inside lists. Button rows are filed in m_buttonsDictionary under names such as
 * a_b_0, and children look their parent up there, so a parent has to be created before its
 * children. SetupPage must have run before clearing has any effect.
 */
#include "debug_menu/HashtableDebugPageBase.h"

#include "debug_menu/HashtableDebugButtonBehaviour.h"
#include "debug_menu/PellixDebugElements.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <exception>

namespace PXDebug
{
void HashtableDebugPageBase::AddTextStringsToList()
{
    SetupPage();
}

void HashtableDebugPageBase::SetupPage()
{
    SetGridYPosition(CEL_SIZE);
    SetGridStartCornerType(Engine::GridLayoutGroup::Corner::UpperLeft);
    SetGridChildAlignmentType(Engine::TextAnchor::UpperLeft);
    m_buttonsDictionary.clear();
    m_hasRowMap = true;
    StartCoroutine(FitCellWidth());
}

Engine::Routine HashtableDebugPageBase::FitCellWidth()
{
    co_await Engine::WaitForSeconds{0.0f};
    SetAutomaticallyGridXSize();
}

void HashtableDebugPageBase::Start()
{
    DisplayHashtable();
}

// Does nothing until SetupPage has raised m_hasRowMap. It empties the whole grid, the refresh
// button included, which is why DisplayHashtable makes that button again each time.
void HashtableDebugPageBase::ClearGameObjects()
{
    if (!m_hasRowMap || !m_grid)
        return;
    Engine::Transform& grid = m_grid->Transform();
    // Taken off the grid at once, so the rebuilt rows are laid out alone.
    while (grid.ChildCount() > 0)
    {
        // Taking the last child keeps the index valid, and detaching it is what lowers ChildCount
        // and ends the loop.
        Engine::GameObject& child = grid.GetChild(grid.ChildCount() - 1).GameObject();
        child.Transform().SetParent(nullptr);
        Engine::Object::Destroy(&child);
    }
    m_buttonsDictionary.clear();
}

void HashtableDebugPageBase::DisplayHashtable()
{
    ClearGameObjects();
    if (GetDisplayRefreshButton())
        CreateButton({"Refresh",
                      [this] { DisplayHashtable(); },
                      {0.0f, 193.0f / 255.0f, 221.0f / 255.0f, 1.0f},
                      Engine::Color::Black()});
    const std::optional<nlohmann::json> table = GetHashtable();
    // Without a table, or with one whose root is not an object, the page keeps only its refresh
    // button, if it has one.
    if (!table || !table->is_object())
        return;
    try
    {
        // nlohmann::json keeps an object's keys sorted, which is the order the top rows want.
        for (const auto& [key, value] : table->items())
        {
            if (!value.is_object())
                continue;
            // A top row is named by its key alone, so the same key then serves SetupUI as the
            // parent name.
            CreateButtonUI(key, key, key, Engine::Color::Green(), 0, true);
            SetupUI(key, value, 1);
        }
    }
    catch (const std::exception& problem)
    {
        // Rows made before the failure stay on the page. A name clash thrown by CreateButtonUI
        // ends up here too.
        Engine::Log::Error("HashtableDebugPageBase \"" + GameObject().Name() + "\": " + problem.what() +
                           "; the rest of the table is not shown");
    }
}

std::string HashtableDebugPageBase::ValueText(const nlohmann::json& value)
{
    // dump would put quotes round a string, so strings are taken raw: "abc" shows as abc, while 5
    // shows as 5 and a list [1,2] as [1,2].
    return value.is_string() ? value.get<std::string>() : value.dump();
}

void HashtableDebugPageBase::SetupUI(const std::string& topObjectName, const nlohmann::json& hashtable,
                                     int32_t level)
{
    for (const auto& [key, value] : hashtable.items())
    {
        if (value.is_null())
            continue;
        if (!value.is_object() && !value.is_array())
        {
            CreateTextUI(topObjectName, key, "<b>" + key + "</b> : " + ValueText(value), level);
            continue;
        }
        CreateButtonUI(topObjectName, key, key, Engine::Color::Red(), level, false);
        // Must equal the name CreateButtonUI files the row under: "shop" and "items" give
        // "shop_items". If the two differed, AddGameObjects would find no parent and leave the
        // children unlinked without an error.
        const std::string rowName = topObjectName + "_" + key;
        if (value.is_object())
        {
            SetupUI(rowName, value, level + 1);
            continue;
        }
        // Counts only the objects in the list, not positions: [5, {...}, null, {...}] gives button
        // rows 0 and 1. Plain items become text rows, a list inside the list becomes one text row
        // of its JSON, and nulls are skipped.
        int32_t counter = 0;
        for (const nlohmann::json& item : value)
        {
            if (item.is_object())
            {
                const std::string index = std::to_string(counter);
                CreateButtonUI(rowName, index, index, Engine::Color::Red(), level + 1, false);
                // Two levels down, because the index row sits between the list and the fields: a
                // list at level 1 has index rows at 2 and their fields at 3.
                SetupUI(rowName + "_" + index, item, level + 2);
                ++counter;
            }
            else if (!item.is_null())
                CreateTextUI(rowName, ValueText(item), ValueText(item), level + 1);
        }
    }
}

Engine::GameObject& HashtableDebugPageBase::CreateButtonUI(const std::string& topObjectname,
                                                           const std::string& gameobjectName,
                                                           const std::string& showName,
                                                           Engine::Color buttonColor, int32_t level,
                                                           bool isTop)
{
    // Callback is empty but has to be passed, since PellixDebugButton::OnButtonClicked throws when
    // a record has no callback.
    PellixDebugButton& button =
        CreateButton({ReturnTabs(level) + " " + showName, [this] { Callback(); }, buttonColor,
                      Engine::Color::Black(), Engine::TextAnchor::MiddleLeft});
    Engine::GameObject& row = button.GameObject();
    const std::string name = isTop ? gameobjectName : topObjectname + "_" + gameobjectName;
    // Different paths can give one name: key "b_c" under "a", and "c" under "b" under "a", are
    // both "a_b_c". The map holds one row per name, so children of the second would be hung on the
    // first.
    if (m_buttonsDictionary.count(name))
        throw Engine::InvalidOperationError("two rows are named \"" + name + "\"");
    row.SetName(name);
    // Only top rows start visible; nested ones wait for their parent to be expanded.
    row.SetActive(isTop);
    HashtableDebugButtonBehaviour& behaviour = row.AddComponent<HashtableDebugButtonBehaviour>();
    behaviour.SetLevel(level);
    behaviour.SetParentButtonColor(GetParentButtonColor());
    behaviour.SetChildButtonColor(GetChildButtonColor());
    m_buttonsDictionary.emplace(name, Engine::Ref<Engine::GameObject>(&row));
    if (!isTop)
    {
        // Links both ways: the parent's component receives this row, and this row receives its
        // parent as top object.
        AddGameObjects(topObjectname, &row);
        AddTopGameObject(topObjectname, &row);
    }
    return row;
}

// Makes a hidden row that is linked to its parent but not filed in the map, so Row cannot find it
// and equal names do no harm: the list [5, 5] gives two rows of the same name.
Engine::GameObject& HashtableDebugPageBase::CreateTextUI(const std::string& topObjectname,
                                                         const std::string& gameobjectName,
                                                         const std::string& showName, int32_t level)
{
    PellixDebugGameObjectText& text =
        CreateTextGameObjectStrings({showName, Engine::Color::Black(), 60, Engine::TextAnchor::MiddleLeft});
    if (Engine::RectTransform* inner = text.GetTextTransform())
    {
        // Only the left edge follows the level, so level 2 starts at 90; the vertical offsets are
        // kept as they were.
        inner->SetOffsetMin({ReturnSpace(level), inner->OffsetMin().y});
        inner->SetOffsetMax({-30.0f, inner->OffsetMax().y});
    }
    Engine::GameObject& row = text.GameObject();
    row.SetName(topObjectname + "_" + gameobjectName);
    row.SetActive(false);
    AddGameObjects(topObjectname, &row);
    return row;
}

void HashtableDebugPageBase::AddGameObjects(const std::string& topObjectName, Engine::GameObject* objectToAdd)
{
    const auto found = m_buttonsDictionary.find(topObjectName);
    // An unknown parent is ignored rather than reported, leaving the row on the grid without a
    // link.
    if (found == m_buttonsDictionary.end() || !found->second)
        return;
    if (auto* behaviour = found->second->GetComponent<HashtableDebugButtonBehaviour>())
        behaviour->AddGameObjects(objectToAdd, found->second.Get());
}

void HashtableDebugPageBase::AddTopGameObject(const std::string& topObjectName,
                                              Engine::GameObject* objectToAdd)
{
    const auto found = m_buttonsDictionary.find(topObjectName);
    if (found == m_buttonsDictionary.end() || !found->second || !objectToAdd)
        return;
    if (auto* behaviour = objectToAdd->GetComponent<HashtableDebugButtonBehaviour>())
        behaviour->SetTopObject(found->second.Get());
}

Engine::GameObject* HashtableDebugPageBase::Row(const std::string& name) const
{
    const auto found = m_buttonsDictionary.find(name);
    return found == m_buttonsDictionary.end() ? nullptr : found->second.Get();
}
} // namespace PXDebug
