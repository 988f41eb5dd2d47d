/*
 * Passes log collection and menu building on to the debug menu framework, adding the project
 * page's creator to the menu's own object and asking for a start page only when a title is given.
 */
#include "game/GameDebugMenu.h"

#include "debug_menu/DebugMenuCreatorTool.h"
#include "debug_menu/LogsCollector.h"
#include "debug_menu/PellixDebugMenu.h"
#include "engine/core/GameObject.h"
#include "game/ProjectDebugPage.h"

namespace GameDebugMenu
{
void StartCollectingLogs()
{
    PXDebug::LogsCollector::StartCollecting();
}

void Create(const std::string& pageTitle)
{
    PXDebug::PellixDebugMenu& menu = PXDebug::DebugMenuCreatorTool::CreateDebugMenu();
    menu.GameObject().AddComponent<ProjectDebugPageCreator>();
    if (!pageTitle.empty())
        menu.OpenPageOnceBuilt(pageTitle);
}
} // namespace GameDebugMenu
