#pragma once
#include "engine/core/Event.h"

#include <cstdint>

namespace PXCore::Events
{
// Pop-up count changes, with the number of pop-ups open after the change.
class UIEvents
{
public:
    static inline Engine::Event<int32_t> PopUpShown;
    static inline Engine::Event<int32_t> PopUpClosed;

    static void SendPopUpShownEvent(int32_t totalActivePopUps) { PopUpShown.Send(totalActivePopUps); }
    static void SendPopUpClosedEvent(int32_t totalActivePopUps) { PopUpClosed.Send(totalActivePopUps); }
};
} // namespace PXCore::Events
