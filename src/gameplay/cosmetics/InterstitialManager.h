#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace PXGameplay
{
class PopupClearInterstitial;

// The framework's side of an interstitial: a short delay, then a blank pop-up that covers the screen
// until the ad flow ends. Every request's callback is called exactly once, when the flow ends.
class InterstitialManager : public PXCore::Utils::MonoSingleton<InterstitialManager>
{
    ENGINE_TYPE(PXGameplay::InterstitialManager,
                PXCore::Utils::MonoSingleton<PXGameplay::InterstitialManager>)

public:
    static constexpr float AD_POP_UP_WAIT_TIME = 0.5f;

    void Init() override {}
    // `location` names the placement for the advertising service; it is not used here.
    void TryShowAd(const std::string& location, std::function<void()> callBack);
    void OnInterstitialShown();
    void ShowInterstitialAdFinished();

    bool DelayPending() const;
    Engine::Ref<PopupClearInterstitial> InitPopup() const { return m_initPopup; }

private:
    Engine::Routine DelayRoutine();
    void StartDelay();

    std::optional<Engine::RoutineHandle> m_pendingDelay;
    // A request made while another is pending joins the flow: each caller is told once it ends.
    std::vector<std::function<void()>> m_closed;
    Engine::Ref<PopupClearInterstitial> m_initPopup;
};
} // namespace PXGameplay
