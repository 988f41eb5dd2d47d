/*
 * Gathers log messages into a bounded queue through an Engine::Log listener, held from Activate
 * until Deactivate or destruction.
 */
#include "debug_menu/LogsCollector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace PXDebug
{
LogsCollector& LogsCollector::StartCollecting()
{
    Engine::GameObject& object = Engine::GameObject::Create("LogsCollector");
    Engine::Object::DontDestroyOnLoad(&object);
    LogsCollector& collector = object.AddComponent<LogsCollector>();
    collector.Activate();
    return collector;
}

void LogsCollector::Activate()
{
    // Token 0 means not listening; a second call must not record each message twice.
    if (m_listenerToken != 0)
        return;
    // The listener captures this, so it has to be removed before the collector is gone.
    m_listenerToken = Engine::Log::AddListener(
        [this](const std::string& message, const std::string& stackTrace, Engine::LogType type)
        {
            m_logs.push_back({message, stackTrace, type});
            if (m_logs.size() > MAX_LOGS)
                m_logs.pop_front();
        });
}

void LogsCollector::Deactivate()
{
    if (m_listenerToken != 0)
        Engine::Log::RemoveListener(m_listenerToken);
    m_listenerToken = 0;
}
} // namespace PXDebug
