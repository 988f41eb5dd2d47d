/*
 * Covers the cosmetic catalogue and the flow around interstitial ads. The catalogue tests build a
 * manager from a list of ids, unlock or skip items and compare the manager's answers with the
 * store's lists. The interstitial tests count callbacks while stepping time over the delay before
 * the pop-up opens and the frames in which it closes. Both kinds run on the shared fixture, which
 * supplies the store, the canvas and the world.
 */
#include "CosmeticsKit.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/cosmetics/CosmeticButton.h"
#include "gameplay/cosmetics/InterstitialManager.h"
#include "gameplay/cosmetics/PopupClearInterstitial.h"

#include <gtest/gtest.h>

namespace
{
using Strings = std::vector<std::string>;
using CosmeticsKit::CosmeticsTest;

TEST_F(CosmeticsTest, CyclingWrapsOverTheOwnedItems)
{
    // The first id is the default and is owned from the start, so A needs no unlock.
    PXGameplay::CosmeticManager& catalogue = Catalogue({"A", "B", "C", "D", "E"});
    catalogue.UnlockItemWithClientID("C", false);
    // The second argument decides whether the item is also equipped: C is only owned, while E
    // becomes the current one.
    catalogue.UnlockItemWithClientID("E", true);
    // Owned in catalogue order: A, C, E; E (the third) equipped.
    EXPECT_EQ(catalogue.GetNextCosmeticID(), "A");
    EXPECT_EQ(catalogue.GetNextSkippableCosmetic()->clientID, "A");
    catalogue.CycleForwardsThroughCosmetics();
    EXPECT_EQ(catalogue.GetClientIDOfCurrentCosmetic(), "A");
    EXPECT_EQ(catalogue.GetPreviousCosmeticID(), "E");
    catalogue.CycleBackwardThroughCosmetics();
    EXPECT_EQ(catalogue.GetClientIDOfCurrentCosmetic(), "E");
    // Not the size of the catalogue, which lists five items, nor the number owned, which is three.
    EXPECT_EQ(catalogue.NumberOfCosmetics(), 4);
}

TEST_F(CosmeticsTest, InvalidIdsAreRefusedAndLogged)
{
    PXGameplay::CosmeticManager& catalogue = Catalogue({"A", "B"});
    catalogue.UnlockItemWithClientID("Z", true);
    catalogue.SkipItemWithClientID("");
    EXPECT_EQ(ErrorsContaining("Z  is not a valid unlock id"), 1);
    // The message puts two spaces after the id, so for an empty id it begins with those spaces.
    EXPECT_EQ(ErrorsContaining("  is not a valid client id to skip"), 1);
    EXPECT_EQ(catalogue.Store().GetUnlockedItems(), Strings{"A"});
    EXPECT_EQ(catalogue.GetClientIDOfCurrentCosmetic(), "A");
    EXPECT_EQ(catalogue.GetCosmeticFromClientID("Z")->clientID, "A"); // the default stands in
}

TEST_F(CosmeticsTest, SeenResetsOnceEveryItemWasMet)
{
    PXGameplay::CosmeticManager& catalogue = Catalogue({"A", "B", "C"});
    // Skipping counts as having met an item, so with the owned A only C is still unmet.
    catalogue.SkipItemWithClientID("B");
    EXPECT_EQ(catalogue.Store().GetSkippedItems(), Strings{"B"});
    catalogue.UnlockItemWithClientID("C", false); // A, B, C all met
    EXPECT_EQ(catalogue.Store().GetSkippedItems(), Strings{});
    // After the reset the seen list falls back to the owned items; B, which was only skipped, can
    // be met anew.
    EXPECT_EQ(catalogue.Store().GetSeenCosmetics(), (Strings{"A", "C"}));
    EXPECT_EQ(StoredList(BucketGameplaySubmodule::SKIPPED_ITEMS), Strings{});
}

TEST_F(CosmeticsTest, TheCyclingButtonShowsFromTwoOwned)
{
    struct Case
    {
        bool unlockSecond;
        bool shown;
        const char* count;
    };
    // Each case has its own sub-key because both use the same store; otherwise the second could
    // begin with what the first had saved.
    for (const Case& c : {Case{false, false, "1/5"}, Case{true, true, "2/5"}})
    {
        PXGameplay::CosmeticManager& catalogue =
            Catalogue({"A", "B", "C", "D", "E"}, c.unlockSecond ? "two" : "one");
        if (c.unlockSecond)
            catalogue.UnlockItemWithClientID("B", false);
        Engine::GameObject& button =
            Engine::GameObject::Create("Button", nullptr, Engine::GameObject::TransformKind::Rect);
        // Kept inactive until the displays are set, so the component does not start without them.
        button.SetActive(false);
        Engine::GameObject& icon =
            Engine::GameObject::Create("Icon", &button.Transform(), Engine::GameObject::TransformKind::Rect);
        Engine::GameObject& count =
            Engine::GameObject::Create("Count", &button.Transform(), Engine::GameObject::TransformKind::Rect);
        auto& cycling = button.AddComponent<PXGameplay::CosmeticButton>();
        cycling.SetDisplays(&icon.AddComponent<Engine::Image>(), &count.AddComponent<Engine::Text>());
        button.SetActive(true);
        m_world.Step();
        // The button was switched on above, so with a single owned item it must have switched
        // itself off.
        EXPECT_EQ(button.ActiveSelf(), c.shown) << c.count;
        EXPECT_EQ(count.GetComponent<Engine::Text>()->GetText(), c.count);
        if (c.unlockSecond)
        {
            cycling.OnCosmticButtonPressed();
            EXPECT_EQ(catalogue.GetClientIDOfCurrentCosmetic(), "B");
        }
        // Button and catalogue are removed before the next case. The button is never handed a
        // catalogue, so one left behind could be taken for the new one.
        Engine::Object::DestroyImmediate(&button);
        Engine::Object::DestroyImmediate(&catalogue.GameObject());
    }
}

struct Interstitials : CosmeticsTest
{
    PXGameplay::InterstitialManager& Manager() { return *PXGameplay::InterstitialManager::Instance(); }
};

TEST_F(Interstitials, ClosingTheClearPopUpEndsTheFlowOnce)
{
    int called = 0;
    Manager().TryShowAd("level_end", [&] { ++called; });
    // The delay before the pop-up ends somewhere between 0.2 and 0.6 seconds: this wait goes past
    // it, and the next test's first wait stays inside it.
    m_world.StepSeconds(0.6);
    ASSERT_TRUE(PXGameplay::PopupClearInterstitial::Current());
    EXPECT_EQ(called, 0);
    PXGameplay::PopupClearInterstitial::Current()->OnClosePressed();
    // Closing takes some frames; the count afterwards shows that they did not bring a second
    // callback.
    m_world.Step(30);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(PXGameplay::PopupClearInterstitial::Current());
}

TEST_F(Interstitials, FinishingDuringTheDelayOpensNothing)
{
    int called = 0;
    Manager().TryShowAd("level_end", [&] { ++called; });
    m_world.StepSeconds(0.2);
    // The callback runs inside this call, as no step comes before the check.
    Manager().ShowInterstitialAdFinished();
    EXPECT_EQ(called, 1);
    // By now 1.2 seconds have passed since the request, so a pop-up still pending would have
    // opened.
    m_world.StepSeconds(1.0);
    EXPECT_FALSE(PXGameplay::PopupClearInterstitial::Current());
    EXPECT_EQ(called, 1);
}

TEST_F(Interstitials, EveryPendingRequestIsToldOnce)
{
    int first = 0, second = 0;
    Manager().TryShowAd("a", [&] { ++first; });
    // The second request arrives while the first is still waiting. One pop-up serves both, and
    // closing it calls each callback.
    Manager().TryShowAd("b", [&] { ++second; });
    m_world.StepSeconds(0.6);
    ASSERT_TRUE(PXGameplay::PopupClearInterstitial::Current());
    PXGameplay::PopupClearInterstitial::ClosePopUp();
    m_world.Step(30);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(Interstitials, ASecondClearPopUpClosesTheFirst)
{
    auto first = PXCore::UI::PopUpBase::ShowPopup<PXGameplay::PopupClearInterstitial>(
        PXGameplay::PopupClearInterstitial::PREFAB_NAME);
    auto second = PXCore::UI::PopUpBase::ShowPopup<PXGameplay::PopupClearInterstitial>(
        PXGameplay::PopupClearInterstitial::PREFAB_NAME);
    m_world.Step(30);
    // The reference turns false once its pop-up is destroyed, so this shows that the first is gone
    // and not just hidden.
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(PXGameplay::PopupClearInterstitial::Current().Get(), second.Get());
}
} // namespace
