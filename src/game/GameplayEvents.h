#pragma once
#include "engine/core/Event.h"

#include <cstdint>

// The hub the moving parts of a play talk through. Listeners add themselves by value when their
// object is created and remove themselves when it is destroyed; a send with nobody listening does
// nothing.
class GameplayEvents
{
public:
    GameplayEvents() = delete;

    static inline Engine::Event<> GameStarted;
    static inline Engine::Event<> RestartedGame;
    static inline Engine::Event<> GameOver;
    static inline Engine::Event<> LevelComplete;
    static inline Engine::Event<> StageComplete;
    // The index of the camera view to go to: 0 tree, 1 stump, 2 reveal, 3 the initial view.
    static inline Engine::Event<int32_t> UpdateCameraView;

    static void SendGameStartedEvent() { GameStarted.Send(); }
    static void SendRestartGameEvent() { RestartedGame.Send(); }
    static void SendGameOverEvent() { GameOver.Send(); }
    static void SendLevelCompleteEvent() { LevelComplete.Send(); }
    static void SendStageCompleteEvent() { StageComplete.Send(); }
    static void SendUpdateCameraViewEvent(int32_t index) { UpdateCameraView.Send(index); }
};
