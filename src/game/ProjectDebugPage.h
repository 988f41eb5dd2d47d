#pragma once
#include "debug_menu/PellixDebugPage.h"

#include "engine/core/Behaviour.h"

// The game's own page of the debug menu, titled with the product name. The economy and cosmetics
// buttons ("Give Money", "Offline Earnings", "Unlock All Cosmetics") join it once those modules exist.
class ProjectDebugPage : public PXDebug::PellixDebugPage
{
    ENGINE_TYPE(ProjectDebugPage, PXDebug::PellixDebugPage)

public:
    static constexpr const char* PRODUCT_NAME = "Stumpcut";
    static constexpr const char* PREFS_CLEARED =
        "Player prefs cleared: the save store and the preference file";

    void AddFunctionButtonsToList() override;
    void AddTextStringsToList() override;

    // Empties the save store's buckets (which would otherwise write everything back at the next
    // save), then every preference entry, and writes the empty store to disk.
    void ClearPlayerPrefs();
    void ForceCrash();

private:
    Engine::Ref<PXDebug::PellixDebugText> m_statusText;
};

// Adds the project page to the PellixDebugMenu on its object when that object starts.
class ProjectDebugPageCreator : public Engine::Behaviour
{
    ENGINE_TYPE(ProjectDebugPageCreator, Engine::Behaviour)

protected:
    void Start() override;
};
