/*
 * These tests follow a score from the current run into the best scores and onto the score widgets.
 * Points collect in the score manager until the run is folded in, either by the test or by the
 * game-over widget; that updates a stored best per placement and a session best that lasts only
 * for the app run. The widgets copy the numbers into text labels and switch the record tags, and a
 * fake audio service shows whether the record sound was asked for. Widgets are given a world step
 * before their first labels are read.
 */
#include "gameplay/progress/ProgressKit.h"
#include "gameplay/progress/ScoreManager.h"
#include "gameplay/progress/ScoreWidget.h"

#include "audio/AudioSoundList.h"
#include "core/AudioService.h"
#include "core/Pellix.h"
#include "core/Umbrella.h"
#include "core/save_data/BucketGameplaySubmodule.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using PXGameplay::ScoreManager;
using PXGameplay::ScoreWidget;

// An audio service that notes the clips asked for and plays nothing.
class HeardAudio final : public PXCore::IAudioService
{
public:
    // The clips are compared by address only, so a test can tell which clip was asked for without
    // looking into it.
    std::vector<const Engine::AudioClip*> played;
    // This load runs while the service is being constructed, so the framework types must be
    // registered by then.
    Engine::Ref<PXAudio::AudioSoundList> sounds =
        Engine::Resources::Load<PXAudio::AudioSoundList>("Audio/AudioSoundList");

    void Play(const PXAudio::AudioClipReference& clipRef, int32_t, uint64_t, bool, bool,
              std::function<void()>, float) override
    {
        played.push_back(clipRef.audioClip.Get());
    }
    // Both ways of playing feed the same list, so the tests do not depend on which one a widget
    // uses.
    void PlayOneShot(const PXAudio::AudioClipReference& clip, int32_t, float, float) override
    {
        played.push_back(clip.audioClip.Get());
    }
    void PlayButtonClick(bool) override {}
    void Stop(int32_t) override {}
    void SetChannelVolumeInTime(int32_t, float, float) override {}
    bool MusicEnabled() const override { return true; }
    bool SFXEnabled() const override { return true; }
    void SetMusicEnabled(bool) override {}
    void SetSFXEnabled(bool) override {}
    Engine::Ref<PXAudio::AudioSoundList> AudioSoundList() const override { return sounds; }
};

struct ScoreWorld : ::testing::Test
{
    // The body runs after all the members are built, so the audio service is complete when its
    // address is handed over.
    ScoreWorld() { PXCore::Umbrella::InitialiseAudioUmbrella(&audio); }
    bool registered = (PXCore::RegisterFrameworkTypes(), true); // before the sound list loads
    Engine::Testing::World world{0.01};
    std::unique_ptr<PXCore::SaveData::SaveDataManager> store = ProgressKit::Publish();
    HeardAudio audio;

    // A widget with its three labels and both tags, on a fresh object.
    struct Widget
    {
        ScoreWidget* widget;
        Engine::Text *score, *best, *session;
        Engine::GameObject *bestTag, *dailyBestTag;
    };
    // The object is active from the start and receives its parts after the component is added. The
    // caller must therefore step the world before expecting the labels and tags to be filled.
    static Widget MakeWidget(ScoreWidget::TYPE where, bool useUpdatedRecords = false)
    {
        Engine::GameObject& object = Engine::GameObject::Create("Scores");
        auto label = [&](const char* name)
        { return &Engine::GameObject::Create(name, &object.Transform()).AddComponent<Engine::Text>(); };
        // The widget pointer starts as null because the labels and tags are created first, and the
        // component that uses them is added afterwards.
        Widget w{nullptr,
                 label("Score"),
                 label("Best"),
                 label("Session"),
                 &Engine::GameObject::Create("BestTag", &object.Transform()),
                 &Engine::GameObject::Create("DailyBestTag", &object.Transform())};
        w.widget = &object.AddComponent<ScoreWidget>();
        w.widget->SetWhere(where);
        w.widget->SetLabels(w.score, w.best, w.session);
        w.widget->SetTags(w.bestTag, w.dailyBestTag);
        w.widget->SetUseUpdatedRecords(useUpdatedRecords);
        return w;
    }
};

TEST_F(ScoreWorld, TheGameOverWidgetTagsRecordsShowsTheNumbersReadOnEntryAndFoldsTheRunIn)
{
    struct Case
    {
        int32_t run;
        bool bestTag, dailyBestTag, sound;
        int32_t bestAfter, sessionAfter;
    };
    // Best 50 stored, session best 30 from an earlier run of this app run.
    const Case cases[] = {
        {40, false, true, false, 50, 40},  // beats only this app run's best
        {60, true, false, true, 60, 60},   // a new best
        {50, false, true, false, 50, 50},  // equal to the best is no new best
        {20, false, false, false, 50, 30}, // beats nothing
    };
    for (const Case& c : cases)
    {
        // The stored best is written before the manager initialises, so that it starts from 50
        // whatever the previous case left behind.
        Pellix::SetInt(BucketGameplaySubmodule::SCORE_MANAGER_BEST_SCORE, 50, ScoreManager::DEFAULT);
        Engine::Ref<ScoreManager> manager = ScoreManager::Instance();
        manager->Init();
        manager->AddScore(30);
        // Folding in the 30 sets the session best, leaves the best at 50 and returns the run to
        // zero, so the next points start a run of their own.
        manager->UpdateScores();
        audio.played.clear();

        manager->AddScore(c.run);
        const Widget w = MakeWidget(ScoreWidget::TYPE::GAMEOVER);
        world.Step();
        EXPECT_EQ(w.bestTag->ActiveSelf(), c.bestTag) << c.run;
        EXPECT_EQ(w.dailyBestTag->ActiveSelf(), c.dailyBestTag) << c.run;
        EXPECT_EQ(w.score->GetText(), std::to_string(c.run)) << c.run;
        // The labels keep the old records even for a run of 60, so the player can compare the new
        // score with what it had to beat.
        EXPECT_EQ(w.best->GetText(), "50") << c.run;
        EXPECT_EQ(w.session->GetText(), "30") << c.run;
        EXPECT_EQ(audio.played,
                  c.sound ? std::vector<const Engine::AudioClip*>{audio.sounds->NewRecord.audioClip.Get()}
                          : std::vector<const Engine::AudioClip*>{})
            << c.run;
        // Nothing in the test folds the second run in. The widget did it during the step, which is
        // also why the run's score is back at zero.
        EXPECT_EQ(manager->BestScore(), c.bestAfter) << c.run;
        EXPECT_EQ(manager->BestSessionScore(), c.sessionAfter) << c.run;
        EXPECT_EQ(manager->Score(), 0) << c.run;
        // The placement is written out as text here, so a change to the text under which the
        // default best is stored would make this read miss the value.
        EXPECT_EQ(Pellix::GetInt(BucketGameplaySubmodule::SCORE_MANAGER_BEST_SCORE, 0, "Detaulf"),
                  c.bestAfter);
        Engine::Object::DestroyImmediate(&w.widget->GameObject());
        // Without this, the session best of 60 from the second case would still stand in the
        // third, which expects to find 30.
        Engine::Object::DestroyImmediate(&manager->GameObject()); // a fresh app run's session
    }
}
TEST_F(ScoreWorld, FoldingTheRecordsInFirstStillShowsTheNumbersReadOnEntry)
{
    Engine::Ref<ScoreManager> manager = ScoreManager::Instance();
    manager->AddScore(70);
    // Here the records are folded in before the widget shows them. The tag must still be judged
    // against the old best of 0, since comparing 70 with the updated 70 would be no new best.
    const Widget w = MakeWidget(ScoreWidget::TYPE::GAMEOVER, true);
    world.Step();
    EXPECT_EQ(w.score->GetText(), "70");
    EXPECT_EQ(w.best->GetText(), "0");
    EXPECT_EQ(w.session->GetText(), "0");
    EXPECT_TRUE(w.bestTag->ActiveSelf());
    EXPECT_EQ(manager->BestScore(), 70);
}

TEST_F(ScoreWorld, TheGameWidgetFollowsTheRunAndEveryWidgetRefreshesOnANewPlacement)
{
    Engine::Ref<ScoreManager> manager = ScoreManager::Instance();
    manager->AddScore(25);
    manager->UpdateScores(); // best 25, session 25 in the default placement
    const Widget game = MakeWidget(ScoreWidget::TYPE::GAME);
    const Widget start = MakeWidget(ScoreWidget::TYPE::START);
    world.Step();
    // Folding the 25 in has already ended that run, so the game widget starts at zero.
    EXPECT_EQ(game.score->GetText(), "0");
    EXPECT_EQ(start.best->GetText(), "25");
    manager->AddScore(4);
    manager->AddScore(5);
    // The label follows each added amount without a world step in between: 4 and then 5 make 9.
    EXPECT_EQ(game.score->GetText(), "9");
    EXPECT_EQ(start.score->GetText(), "0"); // the start screen does not follow the run

    // A new placement has its own best and session best, both zero at first. The run of 9 is
    // dropped as well, so the score label returns to zero.
    manager->ChangePlacement("Daily");
    EXPECT_EQ(manager->BestScore(), 0);
    EXPECT_EQ(manager->BestSessionScore(), 0);
    for (const Widget* w : {&game, &start})
    {
        EXPECT_EQ(w->score->GetText(), "0");
        EXPECT_EQ(w->best->GetText(), "0");
        EXPECT_EQ(w->session->GetText(), "0");
    }
    // Another placement's best can be read without switching to it, and the switch to a different
    // one has left it untouched.
    EXPECT_EQ(manager->GetBestScore(ScoreManager::DEFAULT), 25);
    manager->ChangePlacement(ScoreManager::DEFAULT); // back: the session best of this app run is kept
    EXPECT_EQ(start.session->GetText(), "25");
}

TEST_F(ScoreWorld, BestsPerPlacementReadBackAfterARestartAndSessionBestsStartAtZero)
{
    // 12 goes to the default placement and 8 to the other one, so reading either value back from
    // the wrong key would show.
    Engine::Ref<ScoreManager> manager = ScoreManager::Instance();
    manager->AddScore(12);
    manager->UpdateScores();
    manager->ChangePlacement("Daily");
    manager->AddScore(8);
    manager->UpdateScores();
    store->Save();
    store.reset();
    world.Restart();
    store = ProgressKit::Publish();
    // The manager is fetched again because the restart ended the app run that the earlier one
    // belonged to.
    manager = ScoreManager::Instance();
    // The chosen placement is not carried over: the last run ended in the other one, but the new
    // run begins in the default.
    EXPECT_EQ(manager->ScorePlacement(), ScoreManager::DEFAULT);
    EXPECT_EQ(manager->BestScore(), 12);
    EXPECT_EQ(manager->BestSessionScore(), 0);
    EXPECT_EQ(manager->GetBestScore("Daily"), 8);
}
} // namespace
