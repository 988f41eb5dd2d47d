#pragma once
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace PXUserInterface
{
class Screen;
}

// The game's screens by identifier, and the resource paths of their templates. Moves between
// screens go through here onto the screen stack.
class GameScreenManager
{
public:
    GameScreenManager() = delete;

    enum class ScreenID : int32_t
    {
        NONE = 0,
        START_SCREEN = 1,
        GAME_SCREEN = 2,
        LEVEL_COMPLETE = 3,
        GAME_OVER = 4,
        LEVEL_SELECT = 5,
    };

    // The template path of the screen; "NONE" for NONE, which names no template. std::out_of_range
    // for a value outside the identifiers.
    static const std::string& GetScreenDir(ScreenID screen);

    static Engine::Ref<PXUserInterface::Screen> PushScreen(ScreenID screen, bool pushBehind = false);
    static Engine::Ref<PXUserInterface::Screen> ReplaceScreen(ScreenID screen, bool pushBehind = false);
    static void PopScreen();
    // Empties the stack and shows `screen` alone.
    static void ReplaceAllScreens(ScreenID screen);
    // Readies the screen's first push over the next frames (ScreenManager::PrewarmScreen).
    static void PrewarmScreen(ScreenID screen);
};
