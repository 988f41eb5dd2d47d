/*
 * Registers this folder's data asset, managers and widgets with the engine's type system, once per
 * run however often it is called. The widget and manager headers are included because each
 * registration names its complete type.
 */
#include "gameplay/progress/ProgressTypes.h"

#include "engine/core/TypeRegistration.h"
#include "engine/ui/Image.h" // complete field types for the registration
#include "engine/ui/Text.h"
#include "gameplay/progress/CoinWidget.h"
#include "gameplay/progress/ExpData.h"
#include "gameplay/progress/Experience.h"
#include "gameplay/progress/ExperienceManager.h"
#include "gameplay/progress/ExperienceWidget.h"
#include "gameplay/progress/GameProgressManager.h"
#include "gameplay/progress/ResourcesWidget.h"
#include "gameplay/progress/RollingCounter.h"
#include "gameplay/progress/ScoreManager.h"
#include "gameplay/progress/ScoreWidget.h"
#include "gameplay/progress/TimerWidget.h"

namespace PXGameplay
{
void RegisterProgressTypes()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the registrations, so a call made again while they run would return at once.
    registered = true;
    Engine::RegisterType<ExpData>();
    Engine::RegisterType<Experience>();
    Engine::RegisterType<ExperienceManager>();
    Engine::RegisterType<GameProgressManager>();
    Engine::RegisterType<ScoreManager>();
    Engine::RegisterType<ScoreWidget>();
    Engine::RegisterType<ExperienceWidget>();
    Engine::RegisterType<TimerWidget>();
    // RollingCounter leaves RefreshLabel pure virtual, so no instance of it can be made; only the
    // counters derived from it are creatable.
    Engine::RegisterType<RollingCounter>(Engine::Creatable::No);
    Engine::RegisterType<CoinWidget>();
    Engine::RegisterType<ResourcesWidget>();
}
} // namespace PXGameplay
