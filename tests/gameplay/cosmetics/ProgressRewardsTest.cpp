/*
 * Tests how completed levels fill a cosmetic item's progress until it is offered, claimed or
 * declined, and what is stored and saved along the way. The fixture listens for the
 * level-completed event and starts the unlock flow from there, so one call to CompleteLevel runs
 * the chain from the manager to an open pop-up. What the flow reports collects in two shared
 * lists, results and events, which the tests compare in order. Animations advance when the world
 * is stepped, so a test steps before checking anything that follows a fill or a closing pop-up.
 * The last test covers the key cell apart from that flow.
 */
#include "CosmeticsKit.h"

#include "core/ui/UIAnimator.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/cosmetics/PopUpProgressReward.h"
#include "gameplay/cosmetics/PrizeBoxKeyCell.h"
#include "gameplay/cosmetics/ProgressRewardItem.h"
#include "gameplay/cosmetics/ProgressRewardManager.h"
#include "gameplay/progress/GameProgressManager.h"
#include "testing/StoredForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using PXGameplay::PopUpProgressReward;
using PXGameplay::ProgressRewardItem;
using PXGameplay::ProgressRewardManager;
using Result = ProgressRewardManager::Result;
using Strings = std::vector<std::string>;

// A catalogue A (owned from the start), B, C whose reward order is B then C, and the reward manager;
// the game's part is played by the test: each completed level asks for the flow and records the result.
struct ProgressRewards : CosmeticsKit::CosmeticsTest
{
    // Null until SetUp has built the catalogue.
    PXGameplay::CosmeticManager* catalogue = nullptr;
    // Never cleared, so a test compares the whole history of its flows; events, by contrast, is
    // emptied before a level whose events are checked.
    std::vector<Result> results;
    Strings events;
    // The delegates below take its address in their initialisers, and members are built in
    // declaration order, so it has to stay above them.
    Engine::GameObject& owner = Engine::GameObject::Create("Listener");
    Engine::Delegate<void()> onFillStarted{&owner, [this] { events.push_back("fill started"); }};
    ProgressRewardManager::StringBoolDelegate onFillEnded{
        &owner, [this](const std::string& id, bool unlocked)
        { events.push_back("fill ended " + id + (unlocked ? " unlocked" : " locked")); }};
    ProgressRewardManager::StringDelegate onAtTarget{&owner, [this](const std::string& id)
                                                     { events.push_back("at target " + id); }};
    // The level number is read when the event fires. The result may arrive at once or many frames
    // later, so the inner callback writes to the fixture and not to a local.
    PXGameplay::GameProgressManager::BasicDelegate onLevel{
        &owner, [this]
        {
            Rewards().TryDoUnlockFlow(PXGameplay::GameProgressManager::CurrentLevel(),
                                      [this](Result result) { results.push_back(result); });
        }};

    void SetUp() override
    {
        CosmeticsTest::SetUp();
        catalogue = &Catalogue({"A", "B", "C"});
        // The catalogue keeps the order of the ids given above, so indexes 1 and 2 are B and C; A
        // is left out because there is nothing to earn on it.
        catalogue->SetRewardOrder({catalogue->GetAllCosmetics()[1], catalogue->GetAllCosmetics()[2]});
        ProgressRewardManager::ItemFillStartedEvent.Add(onFillStarted);
        ProgressRewardManager::ItemFillEndedEvent.Add(onFillEnded);
        ProgressRewardManager::ItemAtTargetPercent.Add(onAtTarget);
        PXGameplay::GameProgressManager::AddLevelCompletedListener(onLevel);
    }
    void TearDown() override
    {
        // These events are static and the delegates capture this fixture, so each one added in
        // SetUp has to be removed here, or a later test would call into a destroyed object.
        PXGameplay::GameProgressManager::RemoveLevelCompletedListener(onLevel);
        ProgressRewardManager::ItemFillStartedEvent.Remove(onFillStarted);
        ProgressRewardManager::ItemFillEndedEvent.Remove(onFillEnded);
        ProgressRewardManager::ItemAtTargetPercent.Remove(onAtTarget);
        CosmeticsTest::TearDown();
    }

    ProgressRewardManager& Rewards() { return *ProgressRewardManager::Instance(); }
    // Null when no pop-up is open. The tests look it up afresh each time because the object goes
    // away when the pop-up closes.
    PopUpProgressReward* OpenPopUp() { return Engine::Object::FindObjectOfType<PopUpProgressReward>().Get(); }
    float Stored(const std::string& id) { return Rewards().GetRewardProgressFromClientID(id); }

    // One level played to its end, as the level flow completes it.
    void CompleteLevel() { PXGameplay::GameProgressManager::Instance()->CompleteStage(1, 0); }
    // Frames until the open pop-up's item has finished filling.
    void StepUntilFilled()
    {
        // The pop-up may close while stepping, so it is looked up again before its item is read.
        // The limit of 600 frames makes a fill that never ends fail the expectations after it
        // instead of hanging the run.
        for (int frame = 0; frame < 600 && OpenPopUp() && OpenPopUp()->Item()->Filling(); ++frame)
            m_world.Step();
        // One frame more, so that what follows the end of the fill has had a frame to run.
        m_world.Step();
    }
    Engine::GameObject* PopUpChild(const char* path)
    {
        // The path is relative to the pop-up's own transform, with slashes between levels. A
        // pop-up must be open; a path that matches nothing gives null.
        Engine::Transform* child = OpenPopUp()->Transform().Find(path);
        return child ? &child->GameObject() : nullptr;
    }
    void PressButton(const char* path) { PopUpChild(path)->GetComponent<Engine::Button>()->Press(); }
    // Asks for the state in the hierarchy, so a button under an inactive parent counts as hidden
    // too.
    bool Shown(const char* path) { return PopUpChild(path)->ActiveInHierarchy(); }
};

TEST_F(ProgressRewards, SwitchedOffTheFlowOpensNothingAndTellsTheCallerAtOnce)
{
    EXPECT_FALSE(Rewards().IsEnabled());
    EXPECT_EQ(Rewards().GetRewardIncreaseForLevel(3), 0);
    EXPECT_EQ(Rewards().GetDefaultReward(), 0);

    struct Case
    {
        const char* name;
        bool enabled;
        bool withCallback;
        bool everythingOwned;
    };
    const Case cases[] = {
        {"off, with a callback", false, true, false},
        {"off, without a callback", false, false, false},
        {"on, but the reward order is all owned", true, true, true},
    };
    for (const Case& c : cases)
    {
        // The amount per level is 40 even in the rows that are off, so it is the switch and not a
        // zero amount that stops the flow.
        Rewards().Configure(c.enabled, 40);
        // A is owned from the start, so this order has nothing left to earn. Nothing puts B and C
        // back afterwards, which is why this row comes last.
        if (c.everythingOwned)
            catalogue->SetRewardOrder({catalogue->GetAllCosmetics()[0]});
        int calls = 0;
        // Starts at a result that none of these cases expects, so a match below proves the
        // callback wrote it.
        Result seen = Result::AdRewardShown;
        if (c.withCallback)
            Rewards().TryDoUnlockFlow(1,
                                      [&](Result result)
                                      {
                                          ++calls;
                                          seen = result;
                                      });
        else
            Rewards().TryDoUnlockFlow(1, {});
        // A few frames give a late second callback or a late pop-up the chance to appear before
        // the checks.
        m_world.Step(5);
        EXPECT_EQ(calls, c.withCallback ? 1 : 0) << c.name;
        if (c.withCallback)
            EXPECT_EQ(seen, Result::PopupNotShown) << c.name;
        EXPECT_EQ(OpenPopUp(), nullptr) << c.name;
        EXPECT_FALSE(PopUpProgressReward::IsShowing()) << c.name;
        EXPECT_FLOAT_EQ(Stored("B"), 0.0f) << c.name;
    }
}

TEST_F(ProgressRewards, ProgressIsKeptPerItemAndWinsAtTheTarget)
{
    struct Case
    {
        float progress;
        bool enough;
    };
    // The target is 100 and reaching it is enough: 99.9 falls short, 100 passes, and so does a
    // value beyond it.
    for (const Case& c : {Case{0.0f, false}, Case{99.9f, false}, Case{100.0f, true}, Case{130.0f, true}})
    {
        Rewards().SetNewProgressForClientID("B", c.progress);
        EXPECT_EQ(Rewards().HasProgressedEnoughToUnlock("B"), c.enough) << c.progress;
    }
    // B sits just short and C exactly at the target, so one value shared by both items could not
    // give the two answers below.
    Rewards().SetNewProgressForClientID("B", 99.9f);
    Rewards().SetNewProgressForClientID("C", 100.0f);
    EXPECT_FALSE(Rewards().HasProgressedEnoughToUnlock("B"));
    EXPECT_TRUE(Rewards().HasProgressedEnoughToUnlock("C"));
    Rewards().UserSkippedReward("C");
    EXPECT_FLOAT_EQ(Stored("C"), 0.0f);
    EXPECT_FLOAT_EQ(Stored("B"), 99.9f) << "each item keeps its own progress";
    // NaN is refused before anything is written, so B still reads 99.9 afterwards.
    EXPECT_THROW(Rewards().SetNewProgressForClientID("B", std::numeric_limits<float>::quiet_NaN()),
                 Engine::ArgumentError);
    EXPECT_FLOAT_EQ(Stored("B"), 99.9f);
}

TEST_F(ProgressRewards, TheItemShowsTheRoundedPercentTheBarAndTheUncoveredPicture)
{
    Engine::GameObject& object =
        Engine::GameObject::Create("Item", nullptr, Engine::GameObject::TransformKind::Rect);
    auto& item = object.AddComponent<ProgressRewardItem>();
    auto make = [&](const char* name) -> Engine::GameObject& {
        return Engine::GameObject::Create(name, &object.Transform(), Engine::GameObject::TransformKind::Rect);
    };
    auto& cover = make("Cover").AddComponent<Engine::Image>();
    auto& bar = make("Bar").AddComponent<Engine::Image>();
    auto& label = make("Label").AddComponent<Engine::Text>();
    item.SetDisplays({}, &cover, &bar, &label);
    struct Case
    {
        float percent;
        const char* label;
        float bar;
    };
    // The label is rounded but the bar is not: 99.6 reads "100%" while the bar stands at 0.996 and
    // the cover at 0.004.
    const Case cases[] = {
        {42.5f, "42%", 0.425f}, // halves go to the even neighbour
        {43.5f, "44%", 0.435f}, {0.0f, "0%", 0.0f}, {99.6f, "100%", 0.996f}, {100.0f, "100%", 1.0f},
    };
    for (const Case& c : cases)
    {
        item.UpdateDisplay(c.percent);
        EXPECT_EQ(label.GetText(), c.label) << c.percent;
        EXPECT_NEAR(bar.FillAmount(), c.bar, 1e-6f) << c.percent;
        EXPECT_NEAR(cover.FillAmount(), 1.0f - c.bar, 1e-6f) << c.percent;
    }
}

TEST_F(ProgressRewards, LevelsFillTheItemUntilItIsOfferedAndTheVideoClaimsIt)
{
    // Each level adds 40, so B goes from 0 to 40, then 80, then its target.
    Rewards().Configure(true, 40);
    const struct
    {
        float stored;
        const char* label;
    } levels[] = {{40.0f, "40%"}, {80.0f, "80%"}};
    for (const auto& level : levels)
    {
        SCOPED_TRACE(level.label);
        events.clear();
        // The pop-up opens inside this call, through the level listener, so it can be checked
        // before any frame is stepped.
        CompleteLevel();
        ASSERT_NE(OpenPopUp(), nullptr);
        EXPECT_TRUE(PopUpProgressReward::IsShowing());
        EXPECT_EQ(OpenPopUp()->Item()->UnlockData()->clientID, "B");
        EXPECT_EQ(OpenPopUp()->UnlockClientID(), "B");
        EXPECT_FALSE(Shown("Panel/RewardVideoButton"));
        EXPECT_FALSE(Shown("Panel/NoThanksButton"));
        EXPECT_FLOAT_EQ(Stored("B"), level.stored) << "stored before the fill is shown";
        StepUntilFilled();
        EXPECT_EQ(PopUpChild("Panel/Item/Percent")->GetComponent<Engine::Text>()->GetText(), level.label);
        EXPECT_EQ(events, (Strings{"fill started", "fill ended B locked"}));
        EXPECT_FALSE(Shown("Panel/RewardVideoButton")) << "nothing to claim yet";
        // The extra second leaves time for the closing to play after the delay.
        m_world.StepSeconds(PopUpProgressReward::CONTINUE_DELAY + 1.0);
        EXPECT_EQ(OpenPopUp(), nullptr) << "the pop-up closes by itself";
        EXPECT_FALSE(PopUpProgressReward::IsShowing());
    }
    EXPECT_EQ(results, (std::vector<Result>{Result::RewardInProgress, Result::RewardInProgress}));

    // The third level reaches the target (80 + 40 is held at 100): the item is offered.
    events.clear();
    CompleteLevel();
    StepUntilFilled();
    ASSERT_NE(OpenPopUp(), nullptr);
    EXPECT_EQ(events, (Strings{"fill started", "fill ended B unlocked", "at target B"}));
    EXPECT_FLOAT_EQ(Stored("B"), 100.0f);
    EXPECT_TRUE(Shown("Panel/RewardVideoButton"));
    EXPECT_TRUE(Shown("Panel/NoThanksButton"));
    // The same wait that closed the two earlier pop-ups.
    m_world.StepSeconds(PopUpProgressReward::CONTINUE_DELAY + 1.0);
    ASSERT_NE(OpenPopUp(), nullptr) << "an offer waits for the player";

    // Another request while the offer is open is told at once and opens nothing more.
    Rewards().TryDoUnlockFlow(9, [this](Result result) { results.push_back(result); });
    EXPECT_EQ(results.back(), Result::PopupNotShown);
    EXPECT_EQ(Engine::Object::FindObjectsOfType<PopUpProgressReward>().size(), 1u);

    // The reward video completes at once here; the item is awarded and equipped, the caller told once.
    PressButton("Panel/RewardVideoButton");
    EXPECT_TRUE(catalogue->HasUnlockedCosmetic("B"));
    EXPECT_EQ(catalogue->GetClientIDOfCurrentCosmetic(), "B");
    // Late calls while the outro plays change nothing.
    OpenPopUp()->OnRewardVideoComplete();
    OpenPopUp()->OnNoThanksPressed();
    // Had the late decline counted, B would be marked as skipped and its progress reset to 0.
    EXPECT_FALSE(catalogue->HasSkippedCosmetic("B"));
    EXPECT_FLOAT_EQ(Stored("B"), 100.0f);
    m_world.StepSeconds(1.0);
    EXPECT_EQ(OpenPopUp(), nullptr);
    EXPECT_EQ(results, (std::vector<Result>{Result::RewardInProgress, Result::RewardInProgress,
                                            Result::PopupNotShown, Result::AdRewardShown}));

    // What the award saved, as prefs.json holds it.
    Store().Save();
    // Read back from disk, which is why the store is saved first. The two lists are stored as JSON
    // text inside a string and compared as text, while the progress is a plain number under a key
    // ending in the item's id.
    const nlohmann::json stored =
        StoredForm::BucketOnDisk(m_world.DataFolder(), BucketGameplaySubmodule::BUCKET_KEY);
    EXPECT_EQ(stored.at("unlocked_itemssaw"), R"({"savedList":["A","B"]})");
    EXPECT_EQ(stored.at("seen_cosmeticssaw"), R"({"savedList":["A","B"]})");
    EXPECT_EQ(stored.at("current_cosmeticsaw"), "B");
    EXPECT_EQ(stored.at("progress_reward_current_progressB").get<double>(), 100.0);

    // The next level works on the next item of the order, from nothing.
    CompleteLevel();
    ASSERT_NE(OpenPopUp(), nullptr);
    EXPECT_EQ(OpenPopUp()->UnlockClientID(), "C");
    StepUntilFilled();
    EXPECT_FLOAT_EQ(Stored("C"), 40.0f);
}

TEST_F(ProgressRewards, DecliningAnOfferSkipsTheItemAndStartsItAgainFromNothing)
{
    // 80 + 25 passes the target, so a single level brings B to its offer.
    Rewards().Configure(true, 25);
    Rewards().SetNewProgressForClientID("B", 80.0f);
    CompleteLevel();
    StepUntilFilled();
    ASSERT_TRUE(Shown("Panel/NoThanksButton"));
    PressButton("Panel/NoThanksButton");
    // A refusal is reported on the press itself, with no frame stepped in between.
    EXPECT_EQ(results, std::vector<Result>{Result::RewardRejected});
    EXPECT_FALSE(catalogue->HasUnlockedCosmetic("B"));
    EXPECT_TRUE(catalogue->HasSkippedCosmetic("B"));
    EXPECT_FLOAT_EQ(Stored("B"), 0.0f);
    // Lets the pop-up finish closing; while one is open, the next level's flow would be answered
    // with PopupNotShown.
    m_world.StepSeconds(1.0);

    // The declined item gives way to the next one of the order.
    CompleteLevel();
    ASSERT_NE(OpenPopUp(), nullptr);
    EXPECT_EQ(OpenPopUp()->UnlockClientID(), "C");
}

TEST_F(ProgressRewards, AnOfferLeftUnclaimedCountsAsDeclinedAtTheNextFlow)
{
    // The app closed on B's offer: B is at its target and not owned.
    Rewards().Configure(true, 10);
    Rewards().SetNewProgressForClientID("B", 100.0f);
    // The flow first settles B, marking it skipped and resetting it to 0, and then gives this
    // level's 10 to C.
    CompleteLevel();
    ASSERT_NE(OpenPopUp(), nullptr);
    EXPECT_TRUE(catalogue->HasSkippedCosmetic("B"));
    EXPECT_FLOAT_EQ(Stored("B"), 0.0f);
    EXPECT_EQ(OpenPopUp()->UnlockClientID(), "C");
    StepUntilFilled();
    EXPECT_FLOAT_EQ(Stored("C"), 10.0f);
}

TEST_F(ProgressRewards, TheItemRefusesAFlowWithNothingLeftToEarn)
{
    catalogue->SetRewardOrder({});
    Engine::GameObject& object =
        Engine::GameObject::Create("Item", nullptr, Engine::GameObject::TransformKind::Rect);
    // The manager answers an order with nothing to earn through its callback, but the item itself
    // throws when configured without one.
    EXPECT_THROW(object.AddComponent<ProgressRewardItem>().Config(1, {}), Engine::InvalidOperationError);
}

TEST_F(ProgressRewards, TheKeyCellPlaysItsStatesAndCallsBackWhenTheAwardEnds)
{
    Engine::Ref<Engine::GameObject> model =
        Engine::Resources::Load<Engine::GameObject>("Prefabs/UI/PrizeBoxKeyCell");
    ASSERT_TRUE(model);
    Engine::GameObject& cell = Engine::Instantiate(*model, &m_canvasDelegate.canvas->Transform(), false);
    auto& key = *cell.GetComponent<PXGameplay::PrizeBoxKeyCell>();
    auto& animator = *cell.GetComponent<PXCore::UI::UIAnimator>();
    // Frames are stepped after creating the cell and after each play call, so the animator has
    // entered the state before it is read.
    m_world.Step(2);
    key.PlayLockedAnim();
    m_world.Step(2);
    EXPECT_EQ(animator.GetCurrentAnim(), PXGameplay::PrizeBoxKeyCell::ANIM_PRIZECHEST_KEYLOCKED);
    int calls = 0;
    key.PlayRewardedAnim([&] { ++calls; });
    m_world.Step(2);
    EXPECT_EQ(calls, 0) << "only when the award has played";
    EXPECT_EQ(animator.GetCurrentAnim(), PXGameplay::PrizeBoxKeyCell::ANIM_PRIZECHEST_KEYAWARDED);
    // One second outlasts the award animation, and the count of 1 shows that the callback ran
    // once, not on every frame after the end.
    m_world.StepSeconds(1.0);
    EXPECT_EQ(calls, 1);
    // Using the key hides the whole cell by deactivating its object, and showing it reverses that;
    // both take effect without a step.
    key.UseKey();
    EXPECT_FALSE(cell.ActiveSelf());
    key.ShowKey();
    EXPECT_TRUE(cell.ActiveSelf());
}
} // namespace
