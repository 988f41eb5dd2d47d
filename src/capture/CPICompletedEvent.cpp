/*
 * Both methods end in one send of the static event.
 */
#include "capture/CPICompletedEvent.h"

void CPICompletedEvent::SendLevelCompleteEvent()
{
    CPILevelComplete.Send();
}

void CPICompletedEvent::TriggerCompleteEvent()
{
    SendLevelCompleteEvent();
}
