/*
 * Keeps the list of scheduled notices, at most one per cancel key, each stamped with an absolute
 * due time from the engine clock.
 */
#include "core/LocalPushNotification.h"

#include "engine/core/Application.h"
#include "engine/time/Clock.h"

#include <algorithm>

namespace PXCore::Notifications
{
void LocalPushNotification::CreateLocalPushNotification(int64_t inMilliseconds, const std::string& title,
                                                        const std::string& messageBody,
                                                        const std::string& cancelKey)
{
    // Dropping the old notice first keeps the key unique; an empty key is matched like any other.
    CancelLocalPushNotification(cancelKey);
    const int64_t now = Engine::Application::GetClock().EpochMilliseconds();
    // A delay of 500 at clock 1000 is stored as 1500.
    m_scheduled.push_back({now + inMilliseconds, title, messageBody, cancelKey});
}

void LocalPushNotification::CancelLocalPushNotification(const std::string& cancelKey)
{
    std::erase_if(m_scheduled, [&](const Scheduled& s) { return s.cancelKey == cancelKey; });
}
} // namespace PXCore::Notifications
