#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Routine.h"

namespace PXCore::Utils
{
// The shared routine runner, for code that has no behaviour of its own to run a routine on. No scene
// holds it: the first Instance() makes its object, which then lives for the app run.
class CoroutineHelper : public MonoSingleton<CoroutineHelper>
{
    ENGINE_TYPE(PXCore::Utils::CoroutineHelper, PXCore::Utils::MonoSingleton<PXCore::Utils::CoroutineHelper>)

public:
    Engine::RoutineHandle Run(Engine::Routine routine) { return StartCoroutine(std::move(routine)); }
    void Stop(Engine::RoutineHandle handle) { StopCoroutine(handle); }
};
} // namespace PXCore::Utils
