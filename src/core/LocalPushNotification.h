#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace PXCore::Notifications
{
// Local notifications scheduled by the game. The platforms this build runs on have no notification
// service, so scheduled notices are kept here (one per cancel key) and never delivered.
class LocalPushNotification
{
public:
    struct Scheduled
    {
        int64_t dueEpochMilliseconds = 0;
        std::string title;
        std::string messageBody;
        std::string cancelKey;
    };

    // Start-up readies the service; notices can be scheduled before, as nothing is delivered anyway.
    void Initialise() { m_initialised = true; }
    bool IsInitialised() const { return m_initialised; }

    // A notice due inMilliseconds from now; one with the same cancel key replaces the earlier one.
    void CreateLocalPushNotification(int64_t inMilliseconds, const std::string& title,
                                     const std::string& messageBody, const std::string& cancelKey);
    void CancelLocalPushNotification(const std::string& cancelKey);
    const std::vector<Scheduled>& GetScheduled() const { return m_scheduled; }
    // Nothing to hand to an operating system on these platforms; the notice is only remembered.
    void DoOnApplicationPause(bool paused) { m_pauseNotices.push_back(paused); }
    const std::vector<bool>& PauseNotices() const { return m_pauseNotices; }

private:
    std::vector<Scheduled> m_scheduled;
    std::vector<bool> m_pauseNotices;
    bool m_initialised = false;
};
} // namespace PXCore::Notifications
