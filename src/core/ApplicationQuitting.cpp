#include "core/ApplicationQuitting.h"

#include "engine/core/Application.h"

namespace PXCore::Utils
{
ApplicationQuitting& ApplicationQuitting::Shared()
{
    static ApplicationQuitting shared;
    return shared;
}

bool ApplicationQuitting::IsQuitting()
{
    ApplicationQuitting& shared = Shared();
    // The engine's quitting state is set before any quit notice goes out and never clears within a
    // run, so it is the authority: a set flag while the engine is not quitting was left by a run that
    // has ended (the engine was shut down and started again in this process).
    shared.quitting = Engine::Application::IsQuitting();
    return shared.quitting;
}
} // namespace PXCore::Utils
