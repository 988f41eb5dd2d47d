#include "core/PXInputController.h"
#include "core/CoreEvents.h"
#include "core/CoreInputInterface.h"
#include "core/Umbrella.h"
#include "core/ui/PopUpBase.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PXCoreTest
{
class BlockingPopUp : public PXCore::UI::PopUpBase
{
    ENGINE_TYPE(PXCoreTest::BlockingPopUp, PXCore::UI::PopUpBase)
};
class HarmlessPopUp : public PXCore::UI::PopUpBase
{
    ENGINE_TYPE(PXCoreTest::HarmlessPopUp, PXCore::UI::PopUpBase)
};

// Writes down, late in each frame (after every Update), what the core access object answers for
// fingers 0 and 1: "D" down this frame, "H" held, "U" up this frame, "-" nothing.
class PointerReader : public Engine::Behaviour
{
public:
    std::vector<std::string> frames;

protected:
    void LateUpdate() override
    {
        std::string answer;
        for (int32_t finger = 0; finger < 2; ++finger)
        {
            PXCore::CoreAccess& core = *PXCore::Umbrella::Core();
            std::string flags;
            if (core.GetMouseButtonDown(finger))
                flags += 'D';
            if (core.GetMouseButton(finger))
                flags += 'H';
            if (core.GetMouseButtonUp(finger))
                flags += 'U';
            answer += (finger ? " " : "") + (flags.empty() ? std::string("-") : flags);
        }
        frames.push_back(answer);
    }
};
} // namespace PXCoreTest

namespace
{
using Frames = std::vector<std::string>;

struct InputWorld
{
    Engine::Testing::World world;
    Engine::InputSimulator finger;
    PXCoreTest::PointerReader* reader = nullptr;

    // A controller configured for `fingers` fingers, with `blocking` as the templates that stop input.
    InputWorld(bool withController, int32_t fingers = 1,
               std::vector<Engine::Ref<PXCore::UI::PopUpBase>> blocking = {})
    {
        Engine::Ref<PXCore::Input::PXInputController> controller;
        if (withController)
        {
            PXCore::Interface::CoreInputInterface config;
            config.m_maxFingerCount = fingers;
            config.m_popUpsToStopInput = std::move(blocking);
            auto& input =
                Engine::GameObject::Create("Input").AddComponent<PXCore::Input::PXInputController>();
            input.Initialise(config);
            controller = &input;
        }
        PXCore::Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 controller);
        reader = &Engine::GameObject::Create("Reader").AddComponent<PXCoreTest::PointerReader>();
        Engine::Application::SetInputSimulator(&finger);
    }
    ~InputWorld() { Engine::Application::SetInputSimulator(nullptr); }

    Frames Run(int frames)
    {
        reader->frames.clear();
        world.Step(frames);
        return reader->frames;
    }
};
} // namespace

TEST(PXInputController, WithoutAControllerEveryPointerQueryIsFalse)
{
    InputWorld w(false);
    w.finger.Hold(1, 3, 0, {10.0f, 10.0f});
    EXPECT_EQ(w.Run(3), (Frames{"- -", "- -", "- -"}));
}

TEST(PXInputController, MirrorsTheFingersItTracksForOneFrameEach)
{
    InputWorld w(true, 1);
    // Finger 1 is beyond the configured count and never answers.
    w.finger.Hold(1, 3, 0, {10.0f, 10.0f}).Hold(1, 3, 1, {20.0f, 20.0f});
    EXPECT_EQ(w.Run(4), (Frames{"DH -", "H -", "U -", "- -"}));
    const PXCore::CoreAccess& core = *PXCore::Umbrella::Core();

    // Between frames (and so for behaviours that update before the controller) the this-frame answers
    // are already cleared while the held one stays.
    w.finger.Press(5, 0, {10.0f, 10.0f});
    w.Run(1);
    EXPECT_FALSE(core.GetMouseButtonDown(0));
    EXPECT_TRUE(core.GetMouseButton(0));
    EXPECT_FALSE(core.GetMouseButton(-1));
    EXPECT_FALSE(core.GetMouseButtonDown(7));
}

TEST(PXInputController, AListedPopUpBlocksEveryQueryUntilItCloses)
{
    // Templates live outside every scene; only their type matters to the filter.
    std::unique_ptr<Engine::GameObject> blockingTemplate =
        Engine::GameObject::CreateDetached("BlockingPopUp", Engine::GameObject::TransformKind::Rect);
    Engine::Ref<PXCore::UI::PopUpBase> blockingModel =
        &blockingTemplate->AddComponent<PXCoreTest::BlockingPopUp>();
    InputWorld w(true, 2, {blockingModel});
    auto& blocking = Engine::GameObject::Create("Shown").AddComponent<PXCoreTest::BlockingPopUp>();
    auto& harmless = Engine::GameObject::Create("Toast").AddComponent<PXCoreTest::HarmlessPopUp>();

    w.finger.Press(1, 0, {10.0f, 10.0f}).Press(1, 1, {20.0f, 20.0f});
    PXCore::Events::CoreEvents::SendPopupShownEvent(harmless);
    EXPECT_EQ(w.Run(1), (Frames{"DH DH"})); // a type not listed does not block

    PXCore::Events::CoreEvents::SendPopupShownEvent(blocking);
    w.finger.Release(3, 0, {10.0f, 10.0f});
    EXPECT_EQ(w.Run(2), (Frames{"- -", "- -"}));

    PXCore::Events::CoreEvents::SendPopupClosedEvent(blocking);
    w.finger.Release(4, 1, {20.0f, 20.0f});
    EXPECT_EQ(w.Run(1), (Frames{"- U"}));
}
