/*
 * Gathers the progress of a run by polling and prints it as one JSON object. Observe samples the
 * stump, its slices and the offline-earnings pop-up into the members, while the score arrives
 * through an event instead. Summary combines those members with values it asks the managers, the
 * progress store and the scene manager for at the moment of the call. A moment that falls between
 * two Observe calls is missed, so Observe has to run every frame.
 */
#include "game/PlayReport.h"

#include "core/save_data/BucketGameplaySubmodule.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/GameManager.h"
#include "game/Sliceable.h"
#include "game/Stump.h"
#include "gameplay/cosmetics/CosmeticManager.h"
#include "gameplay/economy/OfflineEarningsPopUp.h"
#include "gameplay/economy/SimpleBank.h"
#include "gameplay/levels/SceneHandler.h"
#include "gameplay/progress/ExperienceManager.h"
#include "gameplay/progress/ProgressStore.h"
#include "gameplay/progress/ScoreManager.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
// Makes a JSON string: quotes and backslashes get a backslash in front, control characters are
// dropped. For example, a"b becomes "a\"b".
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        // Without the cast, bytes of multi-byte UTF-8 characters would be negative where char is
        // signed, and would be dropped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    }
    return out + "\"";
}

std::string QuotedList(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i > 0 ? ", " : "") + Quoted(items[i]);
    return out + "]";
}

// Reads as 0 while there is no bank.
int64_t BankMoney()
{
    const Engine::Ref<PXGameplay::SimpleBank> bank = PXGameplay::SimpleBank::Instance();
    return bank ? bank->Money() : 0;
}
} // namespace

PlayReport::PlayReport()
{
    PXGameplay::ScoreManager::ScoreChanged.Add({this, &PlayReport::OnScoreChanged});
}

// The event holds this object's address, so the same pair added in the constructor must come off
// before the object dies.
PlayReport::~PlayReport()
{
    PXGameplay::ScoreManager::ScoreChanged.Remove({this, &PlayReport::OnScoreChanged});
}

void PlayReport::Observe()
{
    ObserveOfflineEarnings();
    // With no stump loaded, the figures of the last one seen stay as they are.
    Stump* stump = Engine::Object::FindObjectOfType<Stump>().Get();
    if (!stump)
        return;
    m_slices = stump->SliceCount();
    // Kept as a maximum, so a fresh stump that starts again at index 0 does not lower it.
    m_slicesCut = std::max(m_slicesCut, stump->SliceIndex());
    int32_t released = 0;
    for (int32_t s = 0; s < stump->SliceCount(); ++s)
        if (Sliceable* slice = stump->GetSlice(s).Get())
            released += slice->ReleasedCount();
    m_piecesReleased = std::max(m_piecesReleased, released);
    // Still -1 until the reveal is first seen; after that the frame is never overwritten.
    // "TreeReveal" is the state Stump::CutFinished plays.
    if (m_revealFrame < 0)
        if (Engine::Animator* animator = stump->GameObject().GetComponent<Engine::Animator>())
            if (animator->LayerCount() > 0 && animator->GetCurrentAnimatorStateInfo(0).IsName("TreeReveal"))
                m_revealFrame = Engine::Time::FrameCount();
}

// Counted as paid once the pop-up has gone and the bank holds at least its amount more than when it
// opened (a pop-up destroyed with its scene pays nothing).
void PlayReport::ObserveOfflineEarnings()
{
    if (PXGameplay::OfflineEarningsPopUp::IsShowing())
    {
        // An offer of 0 means nothing is recorded yet, so amount and balance are taken once, when
        // the pop-up is first seen, and not after it has paid.
        if (m_offlineEarningsOffered == 0)
            if (auto* popUp = Engine::Object::FindObjectOfType<PXGameplay::OfflineEarningsPopUp>().Get())
            {
                m_offlineEarningsOffered = popUp->Amount();
                m_moneyWhenOffered = BankMoney();
            }
        return;
    }
    // With 500 offered at a balance of 1200, a balance of 1700 or more after closing counts 500 as
    // paid; 1200 counts nothing.
    if (m_offlineEarningsOffered > 0 && BankMoney() - m_moneyWhenOffered >= m_offlineEarningsOffered)
        m_offlineEarningsPaid += m_offlineEarningsOffered;
    // Cleared whether paid or not, so the next frame cannot count the same offer twice and the
    // next pop-up is recorded afresh.
    m_offlineEarningsOffered = 0;
}

std::string PlayReport::Summary() const
{
    // These zeros are what the line shows for a manager that does not exist.
    int32_t bestScore = 0, xp = 0, xpLevel = 0;
    if (Engine::Ref<PXGameplay::ScoreManager> scores = PXGameplay::ScoreManager::Instance())
        bestScore = scores->BestScore();
    if (Engine::Ref<PXGameplay::ExperienceManager> experience = PXGameplay::ExperienceManager::Instance())
    {
        xp = experience->CurrentXP();
        xpLevel = experience->Level();
    }
    // As stored, so the line shows what the next run starts from.
    const int32_t levelsCompleted =
        PXGameplay::ProgressStore::GetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_LEVEL);
    int32_t skinsOwned = 0;
    std::string skinEquipped;
    // Without a configured catalogue the line shows 0 skins and an empty id.
    if (Engine::Ref<PXGameplay::CosmeticManager> catalogue = PXGameplay::CosmeticManager::Instance();
        catalogue && catalogue->Configured())
    {
        skinsOwned = catalogue->NumberOfUnlocks();
        skinEquipped = catalogue->GetClientIDOfCurrentCosmetic();
    }
    // Holds only the keys and numbers. Names of unknown length are appended to the string
    // afterwards, where this size cannot cut them off.
    char line[512];
    std::snprintf(
        line, sizeof(line),
        "{\"slices\": %d, \"slicesCut\": %d, \"piecesReleased\": %d, \"revealFrame\": %d, \"frames\": %d, "
        "\"coins\": %lld, \"offlineEarningsPaid\": %lld, \"score\": %d, \"bestScore\": %d, \"xp\": %d, "
        "\"xpLevel\": %d, \"levelsCompleted\": %d, \"skinsOwned\": %d, \"skinEquipped\": ",
        m_slices, m_slicesCut, m_piecesReleased, m_revealFrame, Engine::Time::FrameCount(),
        static_cast<long long>(BankMoney()), static_cast<long long>(m_offlineEarningsPaid), m_score,
        bestScore, xp, xpLevel, levelsCompleted, skinsOwned);
    std::string out = line;
    out += Quoted(skinEquipped);
    // The level whose stage is loaded, that stage's scenes in load order, and every scene loaded now.
    int32_t level = -1;
    std::vector<std::string> stage;
    // With no stage loaded, level stays -1 and the stage list empty.
    if (Engine::Ref<GameManager> manager = GameManager::Instance(); manager && manager->StageLevel() >= 0)
    {
        level = manager->StageLevel();
        if (Engine::Ref<PXGameplay::SceneHandler> handler = PXGameplay::SceneHandler::Instance())
            if (const auto it = handler->LoadedSceneNames().find(level);
                it != handler->LoadedSceneNames().end())
                stage = it->second;
    }
    std::vector<std::string> loaded;
    for (int32_t i = 0; i < Engine::SceneManager::SceneCount(); ++i)
        loaded.push_back(Engine::SceneManager::GetSceneAt(i).Name());
    out += ", \"level\": " + std::to_string(level) + ", \"stage\": " + QuotedList(stage) +
           ", \"scenesLoaded\": " + QuotedList(loaded) + "}";
    return out;
}
