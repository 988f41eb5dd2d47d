/*
 * Fills the menu component on the same object with its pages, and does nothing when there is no
 * such component. The pages are added first and the menu's delayed activation is started last, so
 * they exist by the time it runs.
 */
#include "debug_menu/DebugPageCreator.h"

#include "debug_menu/DebugLoggerDebugPage.h"
#include "debug_menu/DebugMenuDebugPage.h"
#include "debug_menu/DebuggerSettingsDebugPage.h"
#include "debug_menu/DeviceInfoDebugPage.h"
#include "debug_menu/GraphicsDebugPage.h"
#include "debug_menu/PellixDebugMenu.h"
#include "debug_menu/PellixDebugPage.h"

namespace PXDebug
{
void DebugPageCreator::Start()
{
    PellixDebugMenu* menu = GetComponent<PellixDebugMenu>();
    if (!menu)
        return;
    menu->AddPage<PellixDebugPage>("Core");
    menu->AddPage<DebugMenuDebugPage>("Debug Menu");
    menu->AddPage<DebuggerSettingsDebugPage>("Debugger Settings");
    menu->AddPage<DebugLoggerDebugPage>("Logger");
    menu->AddPage<GraphicsDebugPage>("Graphics");
    menu->AddPage<DeviceInfoDebugPage>("Device Info");
    menu->StartCoroutine(menu->SetActivePageDelayed(2));
}
} // namespace PXDebug
