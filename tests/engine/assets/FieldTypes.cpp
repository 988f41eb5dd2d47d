/*
 * Registers the engine's types and then this header's test types, so that loading can find them by
 * name.
 */
#include "FieldTypes.h"

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistration.h"

namespace FieldTest
{
void RegisterTestTypes()
{
    Engine::RegisterEngineTypes();
    Engine::RegisterType<Tuning>();
    Engine::RegisterType<Marker>();
    Engine::RegisterType<Echo>();
    Engine::RegisterType<Everything>();
    Engine::RegisterType<RangedChild>();
}
} // namespace FieldTest
