/*
 * Declares a polled view of the pointer buttons that pop-ups can silence. The three button queries
 * share Answer(), which applies the range and pop-up checks to whichever flag vector it is handed.
 * Initialise sizes those vectors and attaches the pop-up handlers, and OnDestroy detaches them.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace PXCore::Interface
{
class CoreInputInterface;
}
namespace PXCore::UI
{
class PopUpBase;
}

namespace PXCore::Input
{
// The pointer-input filter: mirrors the engine's per-finger button state each frame and answers
// "no" to every query while a pop-up of one of the configured types is open.
class PXInputController : public Engine::Behaviour
{
    ENGINE_TYPE(PXCore::Input::PXInputController, Engine::Behaviour)

public:
    void Initialise(const PXCore::Interface::CoreInputInterface& inputInterface);

    bool GetMouseButtonDown(int32_t fingerIndex) const { return Answer(m_mouseDownThisFrame, fingerIndex); }
    bool GetMouseButtonUp(int32_t fingerIndex) const { return Answer(m_mouseUpThisFrame, fingerIndex); }
    bool GetMouseButton(int32_t fingerIndex) const { return Answer(m_mouseDown, fingerIndex); }

    int32_t MaxFingerCount() const { return m_maxFingerCount; }
    size_t ShowingPopUpCount() const { return m_showingPopUps.size(); }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Answer(const std::vector<bool>& values, int32_t fingerIndex) const;
    void HandlePopupShown(PXCore::UI::PopUpBase& popUp);
    void HandlePopupClosed(PXCore::UI::PopUpBase& popUp);
    Engine::Routine ClearFrameFlagsRoutine();

    // One slot per finger, all three vectors sized together by Initialise. This one stays true
    // while the button is held; the next two last one frame.
    std::vector<bool> m_mouseDown;
    std::vector<bool> m_mouseDownThisFrame;
    std::vector<bool> m_mouseUpThisFrame;
    // Holds blocking pop-ups only, so Answer() needs just an emptiness test.
    std::vector<Engine::Ref<PXCore::UI::PopUpBase>> m_showingPopUps;
    int32_t m_maxFingerCount = 0;
    // Samples whose types, not identities, decide which pop-ups block.
    std::vector<Engine::Ref<PXCore::UI::PopUpBase>> m_popUpsToStopInput;
    // True while the pop-up handlers are attached, so they are neither added twice nor removed
    // without having been added.
    bool m_listening = false;
};
} // namespace PXCore::Input
