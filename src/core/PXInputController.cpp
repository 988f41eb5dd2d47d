/*
 * Copies the engine's button state into per-finger slots each Update and answers queries from
 * those copies, unless a blocking pop-up is open. Pop-up events maintain the list of open
 * blockers, and an end-of-frame routine wipes the press and release flags. Initialise has to run
 * first to size the slots; until then every query answers false and Update has nothing to copy.
 */
#include "core/PXInputController.h"

#include "core/CoreEvents.h"
#include "core/CoreInputInterface.h"
#include "core/ui/PopUpBase.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace PXCore::Input
{
void PXInputController::Initialise(const PXCore::Interface::CoreInputInterface& inputInterface)
{
    // A negative count would turn into a huge size_t below, so it is clamped to zero.
    m_maxFingerCount = std::max<int32_t>(0, inputInterface.m_maxFingerCount);
    m_popUpsToStopInput = inputInterface.m_popUpsToStopInput;
    const size_t count = static_cast<size_t>(m_maxFingerCount);
    m_mouseDown.assign(count, false);
    m_mouseDownThisFrame.assign(count, false);
    m_mouseUpThisFrame.assign(count, false);
    m_showingPopUps.clear();
    // A second Initialise resets the state but keeps the existing subscription, so the handlers
    // are added just once.
    if (!m_listening)
    {
        PXCore::Events::CoreEvents::PopupShown.Add({this, &PXInputController::HandlePopupShown});
        PXCore::Events::CoreEvents::PopupClosed.Add({this, &PXInputController::HandlePopupClosed});
        m_listening = true;
    }
}

void PXInputController::OnEnable()
{
    // The this-frame flags must hold through every behaviour's Update and LateUpdate, whatever the
    // order the behaviours run in, so they are cleared after rendering rather than in LateUpdate.
    StartCoroutine(ClearFrameFlagsRoutine());
}

void PXInputController::Update()
{
    // Recording goes on while a pop-up blocks, so a button still held when the last blocker closes
    // reads as down at once.
    for (int32_t i = 0; i < m_maxFingerCount; ++i)
    {
        const size_t slot = static_cast<size_t>(i);
        m_mouseDownThisFrame[slot] = Engine::Input::GetMouseButtonDown(i);
        m_mouseDown[slot] = Engine::Input::GetMouseButton(i);
        m_mouseUpThisFrame[slot] = Engine::Input::GetMouseButtonUp(i);
    }
}

void PXInputController::OnDestroy()
{
    if (m_listening)
    {
        // Remove is given the same object and method pair as Add; a handler left behind would be
        // called on a destroyed controller.
        PXCore::Events::CoreEvents::PopupShown.Remove({this, &PXInputController::HandlePopupShown});
        PXCore::Events::CoreEvents::PopupClosed.Remove({this, &PXInputController::HandlePopupClosed});
        m_listening = false;
    }
}

bool PXInputController::Answer(const std::vector<bool>& values, int32_t fingerIndex) const
{
    // Covers the time before Initialise too, when the vectors are empty. With two slots, fingers 0
    // and 1 are valid and 2 answers false.
    if (fingerIndex < 0 || static_cast<size_t>(fingerIndex) >= values.size())
        return false;
    return values[static_cast<size_t>(fingerIndex)] && m_showingPopUps.empty();
}

void PXInputController::HandlePopupShown(PXCore::UI::PopUpBase& popUp)
{
    const Engine::TypeInfo& type = popUp.GetType();
    const bool blocks = std::any_of(m_popUpsToStopInput.begin(), m_popUpsToStopInput.end(),
                                    [&](const Engine::Ref<PXCore::UI::PopUpBase>& entry)
                                    {
                                        const PXCore::UI::PopUpBase* blocking = entry.Get();
                                        // Type objects are compared by address, so a pop-up with a
                                        // type of its own does not block merely by deriving from a
                                        // listed one. Listed entries that are gone match nothing.
                                        return blocking && &blocking->GetType() == &type;
                                    });
    if (blocks)
        m_showingPopUps.emplace_back(&popUp);
}

void PXInputController::HandlePopupClosed(PXCore::UI::PopUpBase& popUp)
{
    auto found =
        std::find_if(m_showingPopUps.begin(), m_showingPopUps.end(),
                     [&](const Engine::Ref<PXCore::UI::PopUpBase>& shown) { return shown == &popUp; });
    // Pop-ups that never blocked are not in the list. One close removes one entry, so a pop-up
    // shown twice needs two closes.
    if (found != m_showingPopUps.end())
        m_showingPopUps.erase(found);
}

Engine::Routine PXInputController::ClearFrameFlagsRoutine()
{
    for (;;)
    {
        // Update sets the flags again next frame; m_mouseDown is left alone because it describes a
        // held button, not an event.
        co_await Engine::WaitForEndOfFrame{};
        std::fill(m_mouseDownThisFrame.begin(), m_mouseDownThisFrame.end(), false);
        std::fill(m_mouseUpThisFrame.begin(), m_mouseUpThisFrame.end(), false);
    }
}
} // namespace PXCore::Input
