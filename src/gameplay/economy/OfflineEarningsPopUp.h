#pragma once
#include "core/ui/PopUpBase.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace Engine
{
class Text;
}

namespace PXGameplay
{
// Shows the coins earned while away; its continue button pays them and restarts the away clock.
class OfflineEarningsPopUp : public PXCore::UI::PopUpBase
{
    ENGINE_TYPE(PXGameplay::OfflineEarningsPopUp, PXCore::UI::PopUpBase)

public:
    static constexpr const char* PREFAB_NAME = "Prefabs/Popups/OfflineEarningsPopUp";

    // An offline-earnings pop-up is open.
    static bool IsShowing() { return s_isShowing; }
    // `time`: seconds paid for; pays round(earningsPerMinute) for each whole minute, never less than 0.
    void Configure(int64_t time, float earningsPerMinute);
    // Pays once, however often it is pressed while the pop-up closes.
    void OnContinueButtonPressed();
    int64_t Amount() const { return m_amount; }

    void SendCoreAnalyticEvent(const std::string& buttonType, int64_t amount) {}
    void SendHaldenEvent(const std::string& buttonType, int64_t amount) {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline bool s_isShowing = false;

    Engine::Ref<Engine::Text> m_amountUI;       // designer-set
    std::string m_earnedAmountFormat = "#,##0"; // designer-set
    std::string m_symbol = "$";                 // designer-set
    int64_t m_amount = 0;
    bool m_paid = false;
    ENGINE_FIELDS(m_amountUI, m_earnedAmountFormat, m_symbol)
    ENGINE_METHODS(OnContinueButtonPressed)
};
} // namespace PXGameplay
