#include "game/ProjectDebugPage.h"

#include "core/CoreAccess.h"
#include "core/Umbrella.h"
#include "core/save_data/SaveDataManager.h"
#include "debug_menu/PellixDebugElements.h"
#include "debug_menu/PellixDebugMenu.h"
#include "debug_menu/SaveStoreDebugPage.h"
#include "engine/core/ForcedCrash.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

void ProjectDebugPage::AddFunctionButtonsToList()
{
    const Engine::Color white = Engine::Color::White();
    m_debugButtons.emplace_back(
        "Force Crash", [this] { ForceCrash(); }, Engine::Color::Red(), white);
    m_debugButtons.emplace_back(
        "Clear Player Prefs", [this] { ClearPlayerPrefs(); }, Engine::Color::Green(), white);
}

void ProjectDebugPage::AddTextStringsToList()
{
    // The status line reports what the last button did; the version lines follow it.
    m_statusText = Engine::Ref<PXDebug::PellixDebugText>(
        CreateTextStrings({"", Engine::Color::Black(), 14, Engine::TextAnchor::MiddleCenter}));
    PellixDebugPage::AddTextStringsToList();
}

void ProjectDebugPage::ClearPlayerPrefs()
{
    PXCore::CoreAccess* core = PXCore::Umbrella::Core();
    if (PXCore::SaveData::SaveDataManager* store = core ? core->GetSaveDataManager() : nullptr)
        store->DeleteAll();
    Engine::Prefs::DeleteAll();
    Engine::Prefs::Save();
    Engine::Log::Info(PREFS_CLEARED);
    if (m_statusText)
        m_statusText->SetText(PREFS_CLEARED);
}

void ProjectDebugPage::ForceCrash()
{
    Engine::ForceCrash(Engine::ForcedCrashCategory::FatalError);
}

void ProjectDebugPageCreator::Start()
{
    if (PXDebug::PellixDebugMenu* menu = GetComponent<PXDebug::PellixDebugMenu>())
    {
        menu->AddPage<ProjectDebugPage>(ProjectDebugPage::PRODUCT_NAME);
        // The inspector of the save store, so what "Clear Player Prefs" clears can be seen.
        menu->AddPage<PXDebug::SaveStoreDebugPage>(PXDebug::SaveStoreDebugPage::TITLE);
    }
}
