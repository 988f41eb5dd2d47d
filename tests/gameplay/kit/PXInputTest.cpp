/*
 * Runs a simulated finger through the input controller and checks what the static input queries
 * answer in each frame. A reader behaviour notes the answers after the updates, and the test
 * compares the whole sequence. The middle touch falls while a blocking pop-up is open and must
 * leave no trace.
 */
#include "gameplay/kit/PXInput.h"

#include "core/CoreEvents.h"
#include "core/CoreInputInterface.h"
#include "core/PXInputController.h"
#include "core/Umbrella.h"
#include "core/ui/PopUpBase.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PXGameplayTest
{
// One object of this type serves as the configured template and another as the pop-up shown, so
// blocking has to match them by type rather than by address.
class StopInputPopUp : public PXCore::UI::PopUpBase
{
    ENGINE_TYPE(PXGameplayTest::StopInputPopUp, PXCore::UI::PopUpBase)
};

// Writes down, after every Update, what PXInput answers for finger 0: "D" down this frame, "H" held,
// "U" up this frame, "-" nothing.
class PXInputReader : public Engine::Behaviour
{
public:
    std::vector<std::string> frames;

protected:
    void LateUpdate() override
    {
        std::string flags;
        if (PXInput::GetMouseButtonDown(0))
            flags += 'D';
        if (PXInput::GetMouseButton(0))
            flags += 'H';
        if (PXInput::GetMouseButtonUp(0))
            flags += 'U';
        // A quiet frame is stored as well, so that entry k always belongs to frame k + 1.
        frames.push_back(flags.empty() ? "-" : flags);
    }
};
} // namespace PXGameplayTest

namespace
{
using Frames = std::vector<std::string>;

TEST(PXInput, ReadsTheFingerStateAndFalseWhileAnInputBlockingPopUpIsOpen)
{
    // Declared before the world, so it is destroyed after it; the configuration keeps a pointer to
    // its component.
    std::unique_ptr<Engine::GameObject> popUpTemplate =
        Engine::GameObject::CreateDetached("StopInputPopUp", Engine::GameObject::TransformKind::Rect);
    Engine::Testing::World world;
    EXPECT_FALSE(PXInput::GetMouseButton(0)) << "no controller before start-up";

    PXCore::Interface::CoreInputInterface config;
    config.m_maxFingerCount = 1;
    config.m_popUpsToStopInput = {&popUpTemplate->AddComponent<PXGameplayTest::StopInputPopUp>()};
    auto& controller = Engine::GameObject::Create("Input").AddComponent<PXCore::Input::PXInputController>();
    controller.Initialise(config);
    // Until the controller is registered here the queries answer false, as checked above.
    PXCore::Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             &controller);
    auto& reader = Engine::GameObject::Create("Reader").AddComponent<PXGameplayTest::PXInputReader>();
    auto& shown = Engine::GameObject::Create("Shown").AddComponent<PXGameplayTest::StopInputPopUp>();

    Engine::InputSimulator finger;
    Engine::Application::SetInputSimulator(&finger);
    // A hold from 1 to 3 presses in frame 1 and releases in frame 3, giving DH, H, U. The hold
    // from 4 to 6 falls entirely within the blocked frames.
    finger.Hold(1, 3, 0, {10.0f, 10.0f}).Hold(4, 6, 0, {10.0f, 10.0f});
    world.Step(3);
    PXCore::Events::CoreEvents::SendPopupShownEvent(shown);
    world.Step(3);
    PXCore::Events::CoreEvents::SendPopupClosedEvent(shown);
    finger.Hold(7, 9, 0, {10.0f, 10.0f});
    world.Step(3);
    // The simulator is a local object, so the application must let go of it before the test
    // returns.
    Engine::Application::SetInputSimulator(nullptr);

    EXPECT_EQ(reader.frames, (Frames{"DH", "H", "U", "-", "-", "-", "DH", "H", "U"}));
}
} // namespace
