#pragma once
#include "debug_menu/DebugMenuCreatorTool.h"
#include "debug_menu/PellixDebugMenu.h"
#include "debug_menu/PellixDebugPage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/World.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"
#include "framework/FrameworkTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace DebugMenuKit
{
// A running engine with the framework's types and a silent console.
class DebugMenuWorld : public ::testing::Test
{
protected:
    DebugMenuWorld() { PXCore::RegisterFrameworkTypes(); }
    void SetUp() override { Engine::Log::SetConsoleEnabled(false); }
    void TearDown() override { Engine::Log::SetConsoleEnabled(true); }

    // The whole menu, settled: closed, its pages made.
    PXDebug::PellixDebugMenu& SettledMenu()
    {
        PXDebug::PellixDebugMenu& menu = PXDebug::DebugMenuCreatorTool::CreateDebugMenu();
        world.Step(4);
        return menu;
    }

    Engine::Testing::World world;
};

// The display settings of the logger page's text: the built-in font at size 25.
inline Engine::TextGenerationSettings LoggerSettings()
{
    Engine::TextGenerationSettings settings;
    settings.font = Engine::Font::GetBuiltin("Arial.ttf");
    settings.fontSize = 25;
    settings.horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
    settings.verticalOverflow = Engine::VerticalWrapMode::Overflow;
    return settings;
}
} // namespace DebugMenuKit
