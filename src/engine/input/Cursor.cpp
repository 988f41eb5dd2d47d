/*
 * Remembers the last requested pointer visibility and passes changes to the platform.
 */
#include "engine/input/Cursor.h"

#include "engine/core/Application.h"
#include "engine/platform/Platform.h"

namespace Engine
{
namespace
{
bool g_visible = true;
} // namespace

bool Cursor::Visible()
{
    return g_visible;
}

void Cursor::SetVisible(bool visible)
{
    if (visible == g_visible)
        return;
    g_visible = visible;
    // Before the application is initialised, only the flag changes.
    if (Application::IsInitialised())
        Application::GetPlatform().SetCursorVisible(visible);
}
} // namespace Engine
