#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

#include <deque>
#include <string>

namespace PXDebug
{
// Keeps every engine message from its activation on, so a log viewer built later replays what came
// before it. The viewer destroys it once it has taken them.
class LogsCollector : public Engine::Behaviour
{
    ENGINE_TYPE(PXDebug::LogsCollector, Engine::Behaviour)

public:
    struct Log
    {
        std::string LogString;
        std::string StackTrace;
        Engine::LogType Type;
    };
    // Past this many the oldest are let go; the viewer has its own cap anyway.
    static constexpr size_t MAX_LOGS = 50000;

    // A collector on an object of its own, kept across scene loads, already listening.
    static LogsCollector& StartCollecting();

    void Activate();
    void Deactivate();
    const std::deque<Log>& GetLogs() const { return m_logs; }

protected:
    void OnDestroy() override { Deactivate(); }

private:
    std::deque<Log> m_logs;
    int m_listenerToken = 0;
};
} // namespace PXDebug
