#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Engine
{
enum class LogType
{
    Error,
    Assert,
    Warning,
    Log,
    Exception
};

// The engine console: one line per message on standard output (information) or standard error
// (everything else), and a notification to every listener (the in-game log viewer).
class Log
{
public:
    using Listener =
        std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    static void Info(std::string_view message);
    // Detail only wanted while chasing a problem (a line every frame, say): an information line while
    // the verbose level is on, nothing otherwise. Callers that build the message check
    // VerboseEnabled() first, so a quiet frame costs no text.
    static void Verbose(std::string_view message);
    static void SetVerboseEnabled(bool enabled);
    static bool VerboseEnabled();
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // Logs the exception's message as an exception-type entry; for handlers that stop an operation.
    static void Exception(const std::exception& exception);
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // Returns a token for RemoveListener. Listeners are called in the order they were added. A
    // listener added during a send is first called for the next message; one removed during a send
    // is not called again, not even for the message being sent.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);

    // Whether listeners are being notified on this thread now. A message written meanwhile reaches the
    // console only, so a listener that must not lose its own messages keeps them itself.
    static bool IsNotifying();

    // Tests silence the console; listeners are still notified.
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
};
} // namespace Engine
