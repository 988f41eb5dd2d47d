#include "core/Pellix.h"

#include "core/Umbrella.h"
#include "engine/core/Errors.h"

#include <string>

namespace
{
PXCore::CoreAccess& RequireCore(const char* operation)
{
    PXCore::CoreAccess* core = PXCore::Umbrella::Core();
    if (!core)
        throw Engine::NullReferenceError(std::string("Pellix.") + operation +
                                         ": the core access object has not been initialised");
    return *core;
}
} // namespace

bool Pellix::CheckCanPlay(const std::function<void()>& closeCallback)
{
    return RequireCore("CheckCanPlay").CheckForConnectionToPlay(closeCallback);
}

bool Pellix::IsInAirplaneMode()
{
    return RequireCore("IsInAirplaneMode").IsAirplaneMode();
}

void Pellix::ShowRewardAd(const std::string& location, const std::function<void()>& success,
                          const std::function<void()>& fail)
{
    if (success)
        success();
}

void Pellix::ShowInterstitialAd(const std::string& location, const std::function<void()>& finished)
{
    if (finished)
        finished();
}
