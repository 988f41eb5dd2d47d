#pragma once
#include "debug_menu/PellixDebugPage.h"

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <string>

// The game's own page of the debug menu, titled with the product name. The cosmetics button ("Unlock
// All Cosmetics") joins it once the cosmetics exist.
class ProjectDebugPage : public PXDebug::PellixDebugPage
{
    ENGINE_TYPE(ProjectDebugPage, PXDebug::PellixDebugPage)

public:
    static constexpr const char* PRODUCT_NAME = "Stumpcut";
    static constexpr const char* PREFS_CLEARED =
        "Player prefs cleared: the save store and the preference file";
    static constexpr int64_t DEBUG_MONEY = 10000;

    void AddFunctionButtonsToList() override;
    void AddTextStringsToList() override;

    // Empties the save store's buckets (which would otherwise write everything back at the next
    // save), then every preference entry, and writes the empty store to disk.
    void ClearPlayerPrefs();
    void ForceCrash();
    // Pays DEBUG_MONEY coins into the bank.
    void GiveMoney();
    // Opens the offline-earnings pop-up as after the longest time away that counts, at the current
    // level of the offline-earnings upgrade; its continue button pays as a real return would.
    void ShowOfflineEarnings();

private:
    void Report(const std::string& status);

    Engine::Ref<PXDebug::PellixDebugText> m_statusText;
};

// Adds the project page to the PellixDebugMenu on its object when that object starts.
class ProjectDebugPageCreator : public Engine::Behaviour
{
    ENGINE_TYPE(ProjectDebugPageCreator, Engine::Behaviour)

protected:
    void Start() override;
};
