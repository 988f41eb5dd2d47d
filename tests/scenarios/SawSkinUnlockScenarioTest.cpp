/*
 * Plays four whole levels with a scripted finger and follows the saw skins from the unlock pop-up,
 * through the equipped material and the skin button, to the values saved on disk. Each play ends
 * back on the start screen, where the test reads the button and taps it with a simulated finger of
 * its own. The steps build on one another: the saws won earlier decide the count, the next icon
 * and the stored lists later, so they can't be reordered or run alone.
 */
#include "framework/FrameworkTypes.h"
#include "game/Autoplay.h"
#include "game/Chainsaw.h"
#include "game/GameTypes.h"
#include "game/screens/LevelCompleteScreen.h"
#include "game/screens/StartScreen.h"
#include "gameplay/cosmetics/CosmeticButton.h"
#include "gameplay/cosmetics/CosmeticData.h"
#include "gameplay/cosmetics/CosmeticManager.h"
#include "gameplay/cosmetics/PopUpCosmeticUnlock.h"
#include "gameplay/cosmetics/ProgressRewardManager.h"
#include "user_interface/ScreenManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "testing/StoredForm.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// What a player saw of the unlock pop-up in one play.
struct Offer
{
    // Set at the first frame on which the pop-up has its data; the other fields keep their
    // defaults while this is false.
    bool shown = false;
    std::string name;
    // Not owned. The test compares it by address with the sprite of the skin's data, so it must be
    // the same loaded asset, not an equal one.
    const Engine::Sprite* picture = nullptr;
    // Read while the pop-up is still open, which tells an award made on closing from one made on
    // showing.
    bool ownedWhileShown = false;
};

struct SawSkinUnlockScenario : ::testing::Test
{
    // Unlike the registration, the first scene's load is left to the test. Console logging is a
    // global setting, so the destructor turns it on again for the tests that follow in the same
    // process.
    SawSkinUnlockScenario()
    {
        PXCore::RegisterFrameworkTypes();
        RegisterGameTypes();
        Engine::Log::SetConsoleEnabled(false);
    }
    ~SawSkinUnlockScenario() override { Engine::Log::SetConsoleEnabled(true); }

    PXGameplay::CosmeticManager& Catalogue() { return *PXGameplay::CosmeticManager::Instance(); }
    static Engine::Ref<PXGameplay::CosmeticData> Skin(const std::string& id)
    {
        // The id names both the folder and the asset, so "saw_forest" loads
        // "Cosmetics/Saws/saw_forest/saw_forest".
        return Engine::Resources::Load<PXGameplay::CosmeticData>("Cosmetics/Saws/" + id + "/" + id);
    }

    // One whole play by the scripted finger, which closes the unlock pop-up as a player does; then the
    // level-complete button back to the start screen.
    Offer PlayALevel()
    {
        Offer offer;
        // Held by pointer so that it can be destroyed before this method returns; Tap later
        // installs an input simulator of its own.
        auto autoplay = std::make_unique<Autoplay>();
        // There is no frame limit here: the loop ends only when the autoplay reports that it is
        // done.
        while (!autoplay->Done())
        {
            // Looks before the autoplay acts in this frame, so the pop-up is read before the
            // finger can close it. The shown flag keeps the first sighting, and a pop-up that has
            // no unlock data yet is left for a later frame.
            if (auto* popUp = Engine::Object::FindObjectOfType<PXGameplay::PopUpCosmeticUnlock>().Get();
                popUp && !offer.shown && popUp->UnlockData())
            {
                offer.shown = true;
                offer.name = popUp->Transform()
                                 .Find("Panel/Name")
                                 ->GameObject()
                                 .GetComponent<Engine::Text>()
                                 ->GetText();
                offer.picture = popUp->Transform()
                                    .Find("Panel/Picture")
                                    ->GameObject()
                                    .GetComponent<Engine::Image>()
                                    ->GetSprite();
                offer.ownedWhileShown = Catalogue().HasUnlockedCosmetic(popUp->UnlockData()->clientID);
            }
            autoplay->BeforeFrame();
            world.Step();
        }
        // Being done is not enough: the autoplay must also have got as far as the reveal.
        EXPECT_TRUE(autoplay->RevealReached());
        autoplay.reset();
        EXPECT_EQ(Engine::Object::FindObjectOfType<PXGameplay::PopUpCosmeticUnlock>().Get(), nullptr)
            << "the pop-up was closed";
        Engine::Object::FindObjectOfType<LevelCompleteScreen>()->ResetGame();
        StepThroughLoads(10);
        return offer;
    }

    // Steps `frames` frames, then on until the scene loads they asked for are done (loads are spread
    // over frames), then one more so the loaded scene's Start calls have run.
    void StepThroughLoads(int32_t frames)
    {
        // The fixed frames come first because the loop below ends at once if no load has begun
        // yet.
        world.Step(frames);
        for (int32_t i = 0; i < 60 && Engine::SceneManager::IsLoading(); ++i)
            world.Step();
        // On failure this returns before the last step, and the caller still carries on.
        ASSERT_FALSE(Engine::SceneManager::IsLoading()) << "the scene loads finish within 60 frames";
        world.Step();
    }

    // The reference belongs to the start screen current at the time of the call. A play leaves
    // that screen and comes back to one, so the button has to be fetched again after each play.
    Engine::GameObject& SkinButton()
    {
        Engine::Ref<PXUserInterface::Screen> start =
            PXUserInterface::ScreenManager::Instance()->GetCurrentScreen();
        EXPECT_TRUE(start.As<StartScreen>());
        return start->Transform().Find("SkinButton")->GameObject();
    }

    // A finger's tap on the middle of a control.
    void Tap(Engine::GameObject& control)
    {
        Engine::Vec3 corners[4];
        static_cast<Engine::RectTransform&>(control.Transform()).GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        const Engine::Vec2 at{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        Engine::InputSimulator finger;
        // The simulator is a local object, so it must be taken out again before this method
        // returns, or the application would keep a pointer to a dead one.
        Engine::Application::SetInputSimulator(&finger);
        finger.Press(Engine::Time::FrameCount(), 0, at);
        // Frames pass between press and release, so the two reach the button as separate events,
        // and again after the release so that the click has taken effect before the caller checks.
        world.Step(2);
        finger.Release(Engine::Time::FrameCount(), 0, at);
        world.Step(2);
        Engine::Application::SetInputSimulator(nullptr);
    }

    // The material the saw in the game scene wears on its body.
    const Engine::Material* SawBody()
    {
        Chainsaw* saw = Engine::Object::FindObjectOfType<Chainsaw>().Get();
        // Parts are matched by object name. With no part called "Body" the result is null, which
        // fails the comparison with a loaded skin material.
        for (Engine::MeshRenderer* part : saw->GameObject().GetComponentsInChildren<Engine::MeshRenderer>())
            if (part->GameObject().Name() == "Body")
                return part->GetSharedMaterial().Get();
        return nullptr;
    }
    // Comparing this pointer with the one from SawBody relies on both sides sharing one loaded
    // material; a per-saw copy would not match.
    const Engine::Material* SkinBody(const std::string& id)
    {
        return Engine::Resources::Load<Engine::Material>("Cosmetics/Saws/" + id + "/Body").Get();
    }

    // Reads the file on disk rather than the manager's memory, so it shows only what has really
    // been saved by the time of the call.
    nlohmann::json StoredSkins()
    {
        return StoredForm::BucketOnDisk(world.DataFolder(), "BUCKET_GAMEPLAYSUBMODULE");
    }

    Engine::Testing::World world;
};
} // namespace

TEST_F(SawSkinUnlockScenario, TheSecondAndFourthLevelsWinTheNextSawsWhichTheSkinButtonEquips)
{
    Engine::SceneManager::LoadSceneNow(Engine::SceneManager::FirstSceneName(), Engine::LoadSceneMode::Single);
    StepThroughLoads(3);
    EXPECT_FALSE(PXGameplay::ProgressRewardManager::Instance()->IsEnabled())
        << "no progress rewards in this game";
    EXPECT_FALSE(SkinButton().ActiveSelf()) << "hidden with one saw owned";
    EXPECT_EQ(SawBody(), SkinBody("saw_classic"));

    EXPECT_FALSE(PlayALevel().shown) << "the first level wins nothing";

    const Offer forest = PlayALevel();
    ASSERT_TRUE(forest.shown) << "the second level wins a saw";
    EXPECT_EQ(forest.name, "Forest");
    EXPECT_EQ(forest.picture, Skin("saw_forest")->displayImage.Get());
    EXPECT_FALSE(forest.ownedWhileShown) << "awarded when the pop-up closes";
    EXPECT_TRUE(Catalogue().HasUnlockedCosmetic("saw_forest"));
    EXPECT_EQ(Catalogue().GetClientIDOfCurrentCosmetic(), "saw_forest");
    EXPECT_EQ(SawBody(), SkinBody("saw_forest")) << "the saw behind the start screen wears the new skin";

    // The skin button shows the next owned saw (back to the first) and equips it when tapped.
    Engine::GameObject& button = SkinButton();
    // The button, hidden while one saw was owned, appears with the second. Its first number
    // follows the saws owned: 2 here, 3 after the next win.
    ASSERT_TRUE(button.ActiveSelf());
    EXPECT_EQ(button.Transform().Find("Count")->GameObject().GetComponent<Engine::Text>()->GetText(), "2/6");
    EXPECT_EQ(button.Transform().Find("Icon")->GameObject().GetComponent<Engine::Image>()->GetSprite(),
              Skin("saw_classic")->displayImage.Get());
    Tap(button);
    EXPECT_EQ(Catalogue().GetClientIDOfCurrentCosmetic(), "saw_classic");
    EXPECT_EQ(SawBody(), SkinBody("saw_classic"));
    // Checked right after the tap, with no scene change or shutdown in between that could have
    // caused the save instead.
    EXPECT_EQ(StoredSkins().at("current_cosmeticsaw"), "saw_classic") << "saved at the tap";

    EXPECT_FALSE(PlayALevel().shown) << "the third level wins nothing";
    const Offer midnight = PlayALevel();
    ASSERT_TRUE(midnight.shown) << "the fourth level wins the next saw";
    EXPECT_EQ(midnight.name, "Midnight");
    EXPECT_EQ(midnight.picture, Skin("saw_midnight")->displayImage.Get());
    // A newly won saw is equipped at once, replacing the classic one chosen by the tap above.
    EXPECT_EQ(Catalogue().GetClientIDOfCurrentCosmetic(), "saw_midnight");

    Engine::GameObject& again = SkinButton();
    EXPECT_EQ(again.Transform().Find("Count")->GameObject().GetComponent<Engine::Text>()->GetText(), "3/6");
    EXPECT_EQ(again.Transform().Find("Icon")->GameObject().GetComponent<Engine::Image>()->GetSprite(),
              Skin("saw_classic")->displayImage.Get())
        << "after the last owned saw comes the first";
    // The saws are owned in the order classic, forest, midnight. With midnight equipped the next
    // is classic; once the tap equips classic, the icon moves on to forest.
    Tap(again);
    EXPECT_EQ(Catalogue().GetClientIDOfCurrentCosmetic(), "saw_classic");
    EXPECT_EQ(again.Transform().Find("Icon")->GameObject().GetComponent<Engine::Image>()->GetSprite(),
              Skin("saw_forest")->displayImage.Get());

    // The stored form: the lists as savedList records under the catalogue's sub-key, the equipped id.
    const nlohmann::json stored = StoredSkins();
    // Each list is stored as a string that itself holds JSON, so the comparison is on exact text:
    // spacing and the order in which the saws were won both count.
    EXPECT_EQ(stored.at("unlocked_itemssaw"), R"({"savedList":["saw_classic","saw_forest","saw_midnight"]})");
    EXPECT_EQ(stored.at("seen_cosmeticssaw"), R"({"savedList":["saw_classic","saw_forest","saw_midnight"]})");
    EXPECT_EQ(stored.at("skipped_itemssaw"), R"({"savedList":[]})");
    EXPECT_EQ(stored.at("current_cosmeticsaw"), "saw_classic");
}
