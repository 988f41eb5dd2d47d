/*
 * Gives the debug menu a page of buttons that act on the running game: crash it, pay coins, open
 * the offline-earnings pop-up or empty what is stored. Each button calls a method of the page
 * through a lambda, and all but the crash end in Report, which writes to the status line made by
 * AddTextStringsToList. The creator at the end adds the page and the save store's inspector to the
 * menu on its own object.
 */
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
#include "gameplay/economy/OfflineEarningsPopUp.h"
#include "gameplay/economy/ProjectUpgrades.h"
#include "gameplay/economy/SimpleBank.h"
#include "gameplay/economy/UpgradeManager.h"

#include <stdexcept>
#include <string>

void ProjectDebugPage::AddFunctionButtonsToList()
{
    const Engine::Color white = Engine::Color::White();
    // The lambdas hold a plain pointer to the page, so a button must not be pressed after the page
    // is gone.
    m_debugButtons.emplace_back(
        "Force Crash", [this] { ForceCrash(); }, Engine::Color::Red(), white);
    m_debugButtons.emplace_back(
        "Give Money", [this] { GiveMoney(); }, Engine::Color::Green(), white);
    m_debugButtons.emplace_back(
        "Offline Earnings", [this] { ShowOfflineEarnings(); }, Engine::Color::Green(), white);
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
    // With no core or no save store the preferences below are still cleared.
    PXCore::CoreAccess* core = PXCore::Umbrella::Core();
    if (PXCore::SaveData::SaveDataManager* store = core ? core->GetSaveDataManager() : nullptr)
        store->DeleteAll();
    Engine::Prefs::DeleteAll();
    // Written at once, so the old entries do not come back if the app ends abruptly, for instance
    // through the Force Crash button.
    Engine::Prefs::Save();
    Engine::Log::Info(PREFS_CLEARED);
    Report(PREFS_CLEARED);
}

void ProjectDebugPage::GiveMoney()
{
    PXGameplay::SimpleBank::Instance()->AddMoney(DEBUG_MONEY, "debug");
    Report("Gave " + std::to_string(DEBUG_MONEY) + " coins");
}

void ProjectDebugPage::ShowOfflineEarnings()
{
    float perMinute = 0.0f;
    try
    {
        // Asked before the pop-up opens, so an unregistered upgrade ends in a warning and a status
        // line and never leaves an unconfigured pop-up on the screen.
        perMinute =
            PXGameplay::UpgradeManager::Instance()->GetValue(PXGameplay::ProjectUpgrades::OFFLINE_EARNINGS);
    }
    catch (const std::out_of_range&)
    {
        const std::string status =
            "Offline Earnings: the offline-earnings upgrade is not registered; no pop-up";
        Engine::Log::Warning(status);
        Report(status);
        return;
    }
    Engine::Ref<PXGameplay::OfflineEarningsPopUp> popUp =
        PXCore::UI::PopUpBase::ShowPopup<PXGameplay::OfflineEarningsPopUp>(
            PXGameplay::OfflineEarningsPopUp::PREFAB_NAME);
    if (!popUp)
    {
        Report("Offline Earnings: the pop-up could not be shown (no main canvas)");
        return;
    }
    // The pop-up must have its time away and rate before Amount is read for the status line.
    popUp->Configure(static_cast<int64_t>(PXGameplay::UpgradeManager::MAX_TIME_AWAY), perMinute);
    Report("Offline Earnings: " + std::to_string(popUp->Amount()) + " coins offered");
}

void ProjectDebugPage::Report(const std::string& status)
{
    // The text exists only after AddTextStringsToList has run; a report made earlier is dropped.
    if (m_statusText)
        m_statusText->SetText(status);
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
