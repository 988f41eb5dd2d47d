/*
 * Moves lists between vectors and saved text by way of a ListSaveHolder record, whose VisitFields
 * serves both directions: a FieldLoader fills it from parsed JSON, and a FieldWriter fills JSON
 * from it. The store itself handles only the resulting string. A std::exception raised while
 * converting is caught and logged here.
 */
#pragma once
// The list accessors for any element type the engine's record serialiser handles. Heavy
// (nlohmann/json.hpp): include it only in .cpp files that store lists of their own record types.
#include "core/debugging/Debugger.h"
#include "core/save_data/SaveDataLists.h"
#include "core/save_data/SaveDataManager.h"
#include "engine/assets/FieldCodecs.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace PXCore::SaveData
{
template <class T>
std::vector<T> ReadSavedList(const SaveDataManager& store, std::string_view key, std::string_view subKey)
{
    try
    {
        // A missing key and a stored empty text look alike here: both give an empty list with no
        // warning.
        const std::string text = store.GetString(key, subKey, {});
        if (text.empty())
            return {};
        const nlohmann::json json = nlohmann::json::parse(text);
        // A bare array such as [1,2] parses but is no record, so it joins the parse errors in the
        // catch below.
        if (!json.is_object())
            throw std::runtime_error("the text is not a savedList record");
        SaveDataManager::ListSaveHolder<T> holder;
        const Engine::FieldSite site{"save data", std::string(key) + std::string(subKey),
                                     "SaveDataManager::ListSaveHolder"};
        Engine::FieldLoader loader(json, site, nullptr);
        holder.VisitFields(loader);
        return std::move(holder.savedList);
    }
    catch (const std::exception& problem)
    {
        Debugger::Warning("SaveData: the list under \"" + std::string(key) + std::string(subKey) +
                              "\" does not read back (" + problem.what() + "); it reads as empty",
                          SharedSystems::SAVE_DATA);
        return {};
    }
}

template <class T>
void WriteSavedList(SaveDataManager& store, std::string_view key, std::string_view subKey,
                    const std::vector<T>& list)
{
    std::string text;
    try
    {
        SaveDataManager::ListSaveHolder<T> holder;
        holder.savedList = list;
        nlohmann::json json = nlohmann::json::object();
        Engine::FieldWriter writer(json);
        holder.VisitFields(writer);
        text = json.dump();
    }
    catch (const std::exception& problem)
    {
        Debugger::Warning("SaveData: the list under \"" + std::string(key) + std::string(subKey) +
                              "\" cannot be written (" + problem.what() + "); the stored value is kept",
                          SharedSystems::SAVE_DATA);
        return;
    }
    // Reached only with a complete text. json.dump() throws on a string that is not UTF-8, and
    // building the text before touching the store is what keeps the old value.
    store.SetString(key, subKey, text);
}
} // namespace PXCore::SaveData
