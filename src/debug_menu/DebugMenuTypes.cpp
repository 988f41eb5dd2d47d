/*
 * Registers the debug menu's component types with the engine, once per process however often it is
 * called. A static flag turns every later call into an early return, so callers need not
 * coordinate.
 */
#include "debug_menu/DebugMenuTypes.h"

#include "debug_menu/DebugLogger.h"
#include "debug_menu/DebugLoggerDebugPage.h"
#include "debug_menu/DebugLoggerScrollButton.h"
#include "debug_menu/DebugMenuDebugPage.h"
#include "debug_menu/DebugPageCreator.h"
#include "debug_menu/DebuggerSettingsDebugPage.h"
#include "debug_menu/DeviceInfoDebugPage.h"
#include "debug_menu/GraphicsDebugPage.h"
#include "debug_menu/HashtableDebugButtonBehaviour.h"
#include "debug_menu/LogsCollector.h"
#include "debug_menu/OnScreenDebugConsole.h"
#include "debug_menu/PellixDebugElements.h"
#include "debug_menu/PellixDebugMenu.h"
#include "debug_menu/PellixDebugPage.h"
#include "debug_menu/SaveStoreDebugPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistration.h"

namespace PXDebug
{
void RegisterDebugMenuTypes()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the first registration, so a call that arrives while the list is being worked
    // through returns at once instead of registering types twice.
    registered = true;
    Engine::RegisterType<PellixDebugMenu>();
    // The page base class comes ahead of pages such as DebugMenuDebugPage that name it as their
    // parent type; keep that order when adding a page.
    Engine::RegisterType<PellixDebugPage>();
    Engine::RegisterType<PellixDebugButton>();
    Engine::RegisterType<PellixDebugToggle>();
    Engine::RegisterType<PellixDebugText>();
    Engine::RegisterType<PellixDebugGameObjectText>();
    Engine::RegisterType<PellixDebugInputField>();
    Engine::RegisterType<DebugPageCreator>();
    Engine::RegisterType<DebugMenuDebugPage>();
    Engine::RegisterType<DebuggerSettingsDebugPage>();
    Engine::RegisterType<GraphicsDebugPage>();
    Engine::RegisterType<DeviceInfoDebugPage>();
    Engine::RegisterType<VessaDebugPage>();
    Engine::RegisterType<DebugLogger>();
    Engine::RegisterType<DebugLoggerDebugPage>();
    Engine::RegisterType<DebugLoggerScrollButton>();
    Engine::RegisterType<LogsCollector>();
    Engine::RegisterType<OnScreenDebugConsole>();
    Engine::RegisterType<HashtableDebugButtonBehaviour>();
    Engine::RegisterType<SaveStoreDebugPage>();
}
} // namespace PXDebug
