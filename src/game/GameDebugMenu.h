#pragma once
#include <string>

// The developer menu of the game: the framework's menu with the standard pages, the project page and
// the save-store inspector.
namespace GameDebugMenu
{
// Starts keeping log lines now, so a menu created later shows the start-up's lines too.
void StartCollectingLogs();
// Builds the menu; with a page title, the menu opens on that page once it has settled.
void Create(const std::string& pageTitle = {});
} // namespace GameDebugMenu
