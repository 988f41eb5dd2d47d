#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"

// The scripted capture content reports that its level is done. The content's animation or timeline
// key calls TriggerCompleteEvent; everything else listens to the static event.
class CPICompletedEvent : public Engine::Behaviour
{
    ENGINE_TYPE(CPICompletedEvent, Engine::Behaviour)

public:
    using BasicDelegate = Engine::BasicDelegate;

    static inline Engine::Event<> CPILevelComplete;

    static void SendLevelCompleteEvent();

    void TriggerCompleteEvent();

private:
    ENGINE_METHODS(TriggerCompleteEvent)
};
