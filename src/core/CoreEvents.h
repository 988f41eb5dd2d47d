#pragma once
#include "engine/core/Event.h"

namespace PXCore::UI
{
class PopUpBase;
}

namespace PXCore::Events
{
// The framework-wide notices: the system back control, pop-ups shown and closed, the app's pause and
// quit in two priorities (services run between the two), and a play recorded. Listeners add and
// remove themselves by value; a send with nobody listening does nothing.
class CoreEvents
{
public:
    static inline Engine::Event<> SystemBackPressed;
    static inline Engine::Event<PXCore::UI::PopUpBase&> PopupShown;
    static inline Engine::Event<PXCore::UI::PopUpBase&> PopupClosed;
    static inline Engine::Event<bool> highPriorityOnApplicationPause;
    static inline Engine::Event<bool> lowPriorityOnApplicationPause;
    static inline Engine::Event<> highPriorityOnApplicationQuit;
    static inline Engine::Event<> lowPriorityOnApplicationQuit;
    static inline Engine::Event<> newPlayRecorded;

    static void SendSystemBackPressedEvent() { SystemBackPressed.Send(); }
    static void SendPopupShownEvent(PXCore::UI::PopUpBase& popUp) { PopupShown.Send(popUp); }
    static void SendPopupClosedEvent(PXCore::UI::PopUpBase& popUp) { PopupClosed.Send(popUp); }
    static void SendHighPriorityOnApplicationPauseEvent(bool paused)
    {
        highPriorityOnApplicationPause.Send(paused);
    }
    static void SendLowPriorityOnApplicationPauseEvent(bool paused)
    {
        lowPriorityOnApplicationPause.Send(paused);
    }
    static void SendHighPriorityOnApplicationQuitEvent() { highPriorityOnApplicationQuit.Send(); }
    static void SendLowPriorityOnApplicationQuitEvent() { lowPriorityOnApplicationQuit.Send(); }
    static void SendNewPlayRecordedEvent() { newPlayRecorded.Send(); }
};
} // namespace PXCore::Events
