/*
 * These tests step a simulated world frame by frame and watch two widgets: a bar that glides
 * towards an experience fraction, and a timer that counts up or down. The bar gets its values
 * either directly from the test or from an experience manager whose gifts and level-ups it
 * follows. The timer writes its time into a text label, calls actions at given whole seconds and
 * calls back at the end of a count-down. The helper functions build each widget on an inactive
 * object and switch it on last, so that it wakes with its parts in place.
 */
#include "gameplay/progress/ExperienceWidget.h"
#include "gameplay/progress/ProgressKit.h"
#include "gameplay/progress/TimerWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistration.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using PXGameplay::ExperienceWidget;
using PXGameplay::TimerWidget;

struct WidgetWorld : ::testing::Test
{
    bool registered = (PXCore::RegisterFrameworkTypes(), true);
    Engine::Testing::World world{0.01};
    std::unique_ptr<PXCore::SaveData::SaveDataManager> store = ProgressKit::Publish();
};

// ---- the experience bar ----

struct Bar
{
    ExperienceWidget* widget;
    Engine::Image* image;
    Engine::Text *level, *nextLevel;
};

// The tests make the experience manager first and the bar second, so the bar finds a manager to
// take its level labels from when it is switched on.
Bar MakeBar()
{
    Engine::GameObject& object = Engine::GameObject::Create("XPBar");
    object.SetActive(false);
    Bar bar{nullptr, &object.AddComponent<Engine::Image>(),
            &Engine::GameObject::Create("Level", &object.Transform()).AddComponent<Engine::Text>(),
            &Engine::GameObject::Create("Next", &object.Transform()).AddComponent<Engine::Text>()};
    bar.widget = &object.AddComponent<ExperienceWidget>();
    bar.widget->SetParts(bar.level, bar.nextLevel, bar.image);
    object.SetActive(true);
    return bar;
}

// The bar's fill each time it changes, over `seconds`.
std::vector<float> FillSteps(Engine::Testing::World& world, const Bar& bar, double seconds)
{
    std::vector<float> steps;
    float last = bar.image->FillAmount();
    // The increment equals the fixture's frame length, so the loop advances about as many frames
    // as the given time holds.
    for (double t = 0.0; t < seconds; t += 0.01)
    {
        world.Step();
        // The exact comparison is deliberate: a frame that leaves the fill untouched adds nothing,
        // so the list holds the moves and not the frames.
        if (bar.image->FillAmount() != last)
            steps.push_back(last = bar.image->FillAmount());
    }
    return steps;
}

TEST_F(WidgetWorld, TheBarRisesByAQuarterOfTheRestAtLeastAStepAndSnapsWhenLessRemains)
{
    auto table = ProgressKit::Table({{100, 0}, {250, 50}});
    ProgressKit::MakeExperience(*table, true, false);
    const Bar bar = MakeBar();
    bar.widget->SetValue(0.2f, false);
    // From 0.2 the rest is 0.7, so the first move is 0.175 to 0.375, and the next is a quarter of
    // 0.525, to about 0.506. Once less than 0.08 remains, a quarter would be below 0.02 and the
    // minimum step takes over.
    bar.widget->SetValue(0.9f, true);
    const std::vector<float> steps = FillSteps(world, bar, 2.0);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_NEAR(steps[0], 0.375f, 1e-6f); // 0.2 + 0.7 / 4
    // The first step has no predecessor, so the limit starts at 1, which is larger than any
    // possible move of the bar.
    float previous = 0.2f, previousStep = 1.0f;
    // The last entry is left out because it is the snap, which may be shorter than the minimum
    // step.
    for (size_t i = 0; i + 1 < steps.size(); ++i)
    {
        const float step = steps[i] - previous;
        EXPECT_GE(step, 0.02f - 1e-6f) << i;
        EXPECT_LE(step, previousStep + 1e-6f) << i; // the steps shrink
        previous = steps[i];
        previousStep = step;
    }
    EXPECT_LT(0.9f - previous, 0.02f + 1e-6f); // the snap comes once less than a step remains
    EXPECT_FLOAT_EQ(steps.back(), 0.9f);

    bar.widget->SetValue(0.1f, true); // falling: no rolling down, it snaps at the next step
    // No frame has run since the new value was set, so the image must still show the old one.
    EXPECT_FLOAT_EQ(bar.image->FillAmount(), 0.9f);
    EXPECT_EQ(FillSteps(world, bar, 0.5), (std::vector<float>{0.1f}));
}

TEST_F(WidgetWorld, TheBarFollowsGiftsOfXPAndALevelUpSnapsItWithNewLevelLabels)
{
    auto table = ProgressKit::Table({{100, 0}, {250, 50}, {500, 100}});
    PXGameplay::ExperienceManager& manager = ProgressKit::MakeExperience(*table, true, false);
    const Bar bar = MakeBar();
    // The labels count from one while the manager counts from zero, and the number has a space on
    // either side.
    EXPECT_EQ(bar.level->GetText(), " 1 ");
    EXPECT_EQ(bar.nextLevel->GetText(), " 2 ");
    manager.GiveXP(50);
    // The target is right as soon as the XP is given, 50 of 100, while the image needs the frames
    // below to catch up.
    EXPECT_FLOAT_EQ(bar.widget->TargetFill(), 0.5f);
    FillSteps(world, bar, 1.0);
    EXPECT_FLOAT_EQ(bar.image->FillAmount(), 0.5f);

    // The image is read without a step in between, so the drop from 0.5 to about 0.033 has to
    // happen within the gift itself.
    manager.GiveXP(55); // level 1, (105 - 100) / 150 along
    EXPECT_EQ(bar.level->GetText(), " 2 ");
    EXPECT_EQ(bar.nextLevel->GetText(), " 3 ");
    EXPECT_NEAR(bar.image->FillAmount(), 5.0f / 150.0f, 1e-6f);
}

// ---- the timer ----

// Notes the whole second at which each time action fired.
class ActionLog : public Engine::Behaviour
{
    ENGINE_TYPE(ActionLog, Engine::Behaviour)

public:
    // Shared by all logs, because the test has no pointer to the component that the timer's helper
    // creates. It must be emptied for each new timer.
    static inline std::vector<int32_t> fired;
    // The action's time is read during the call, which is how the log can tell one action from
    // another although they share this method.
    void Fired() { fired.push_back(TimerWidget::ActionTime()); }
    // The timer's helper refers to this method by its name in a string, so it has to be listed
    // here to be found.
    ENGINE_METHODS(Fired)
};

TimerWidget& MakeTimer(Engine::Text** display, std::vector<int32_t> actionTimes = {},
                       TimerWidget::Format format = TimerWidget::Format::MINUTES_SECONDS)
{
    // The component type is local to this test file, so it is registered here, before an object
    // can be given one.
    Engine::RegisterType<ActionLog>();
    ActionLog::fired.clear();
    Engine::GameObject& object = Engine::GameObject::Create("Timer");
    object.SetActive(false);
    ActionLog& log = object.AddComponent<ActionLog>();
    TimerWidget& timer = object.AddComponent<TimerWidget>();
    std::vector<TimerWidget::TimeAction> actions(actionTimes.size());
    for (size_t i = 0; i < actions.size(); ++i)
    {
        actions[i].time = actionTimes[i];
        actions[i].action.AddPersistentCall(&log, "Fired");
    }
    // The list is handed over in the caller's order, and the timer keeps it sorted with the
    // largest time first.
    timer.SetTimeActions(std::move(actions));
    *display = &object.AddComponent<Engine::Text>();
    timer.SetDisplay(*display);
    timer.SetDisplayFormat(format);
    object.SetActive(true);
    return timer;
}

TEST_F(WidgetWorld, TheTimerShowsItsTimeInEachFormat)
{
    struct Case
    {
        TimerWidget::Format format;
        float time;
        const char* shown;
    };
    // Fractions are cut off and not rounded: 125.7 is 2 minutes and 5 seconds. Minutes may grow
    // past two digits, so 6005 seconds are 100 minutes and 5 seconds, with no hours. The format
    // that adds one shows 5 for 4.2.
    const Case cases[] = {
        {TimerWidget::Format::MINUTES_SECONDS, 125.7f, "02:05"},
        {TimerWidget::Format::MINUTES_SECONDS, 0.0f, "00:00"},
        {TimerWidget::Format::MINUTES_SECONDS, 6005.0f, "100:05"},
        {TimerWidget::Format::SECONDS, 4.2f, "4"},
        {TimerWidget::Format::SECONDS_PLUS_1, 4.2f, "5"},
    };
    for (const Case& c : cases)
    {
        Engine::Text* display = nullptr;
        TimerWidget& timer = MakeTimer(&display, {}, c.format);
        // Starting sets the time to zero, so the time under test can only be added afterwards.
        timer.StartTimer();
        timer.AddTime(c.time);
        world.Step(); // one frame of 0.01 s more
        EXPECT_EQ(display->GetText(), c.shown) << c.time;
        Engine::Object::DestroyImmediate(&timer.GameObject());
    }
}

TEST_F(WidgetWorld, ACountDownFiresItsActionsInTimeOrderAndItsCallbackAtZero)
{
    Engine::Text* display = nullptr;
    TimerWidget& timer = MakeTimer(&display, {3, 5}); // listed smallest first: sorting puts 5 first
    EXPECT_EQ(timer.TimeActions().front().time, 5);
    int32_t finished = 0;
    // A copy taken inside the callback shows which actions had fired by then, and so that the
    // callback comes after them.
    std::vector<int32_t> firedAtFinish;
    timer.StartCountDown(10.0f,
                         [&]
                         {
                             ++finished;
                             firedAtFinish = ActionLog::fired;
                         });
    // The waits stop 0.1 s to either side of a whole second, so a small rounding error in the
    // summed frames cannot change the result.
    world.StepSeconds(3.9); // 6.1 s left: the shown second is 6
    EXPECT_EQ(ActionLog::fired, (std::vector<int32_t>{}));
    world.StepSeconds(0.2); // 5.9 s left
    EXPECT_EQ(ActionLog::fired, (std::vector<int32_t>{5}));
    // The shown second changes from 5 to 4 here; the action for 5 must not fire again during the
    // many frames that share its second.
    world.StepSeconds(1.8); // 4.1 s left
    EXPECT_EQ(ActionLog::fired, (std::vector<int32_t>{5}));
    world.StepSeconds(0.2); // 3.9 s left
    EXPECT_EQ(ActionLog::fired, (std::vector<int32_t>{5, 3}));
    EXPECT_EQ(finished, 0);
    // Four seconds are more than the 3.9 left, so the time would pass below zero. It must stop at
    // exactly 0 and call back once.
    world.StepSeconds(4.0);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(firedAtFinish, (std::vector<int32_t>{5, 3}));
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(timer.GetTime(), 0.0f);
    EXPECT_EQ(display->GetText(), "00:00");
}

TEST_F(WidgetWorld, CountingUpFiresEachActionWhenItsSecondIsReached)
{
    Engine::Text* display = nullptr;
    TimerWidget& timer = MakeTimer(&display, {5, 3});
    timer.StartTimer();
    world.StepSeconds(2.5);
    EXPECT_EQ(ActionLog::fired, (std::vector<int32_t>{})); // nothing at 0 s
    world.StepSeconds(1.0);
    // After 3.5 s only the action at 3 is due. Counting up meets the smaller time first, the
    // reverse of the count-down order.
    EXPECT_EQ(ActionLog::fired, (std::vector<int32_t>{3}));
    world.StepSeconds(2.0);
    EXPECT_EQ(ActionLog::fired, (std::vector<int32_t>{3, 5}));
}

TEST_F(WidgetWorld, AResetStartsACountDownAgainFromItsLengthAndACountUpFromZero)
{
    Engine::Text* display = nullptr;
    TimerWidget& timer = MakeTimer(&display);
    timer.StartCountDown(10.0f);
    world.StepSeconds(3.0);
    timer.Reset();
    // A reset is complete at once: the exact length is back and the label is rewritten without
    // waiting for a frame.
    EXPECT_EQ(timer.GetTime(), 10.0f);
    EXPECT_EQ(display->GetText(), "00:10");

    timer.StartTimer();
    world.StepSeconds(2.0);
    timer.PauseTimer();
    world.StepSeconds(1.0);
    // The tolerance allows two frames, far less than the paused second that would show if it were
    // counted.
    EXPECT_NEAR(timer.GetTime(), 2.0f, 0.02f); // paused time does not count
    timer.Reset();
    EXPECT_EQ(timer.GetTime(), 0.0f);
    timer.ResumeTimer();
    world.Step();
    // One frame after resuming, the time is one frame long, so counting goes on from zero and not
    // from the 2 s reached before.
    EXPECT_NEAR(timer.GetTime(), 0.01f, 1e-4f);
}
} // namespace
