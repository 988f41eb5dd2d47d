/*
 * Sends each message to the console first and then, on the calling thread, to the registered
 * listeners. The level methods all end in Write, which copies the pointer to the current listener
 * list under listMutex and calls the listeners with the lock released, so a listener may itself
 * add or remove listeners without a deadlock. A per-thread depth counter marks the time spent
 * inside listeners.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace Engine
{
namespace
{
struct Entry
{
    int token;
    Log::Listener listener;
    // Atomic because Write reads it without holding listMutex, while RemoveListener may clear it
    // from another thread.
    std::atomic<bool> active{true};
};

using EntryList = std::vector<std::shared_ptr<Entry>>;

struct State
{
    std::mutex listMutex;
    // Copy-on-write: a send iterates the snapshot it took, so listeners may be added or removed
    // from inside a listener without invalidating the iteration.
    std::shared_ptr<const EntryList> listeners = std::make_shared<EntryList>();
    int nextToken = 1;
    // Separate from listMutex, so slow console output does not hold up a change to the listener
    // list.
    std::mutex consoleMutex;
    std::atomic<bool> consoleEnabled{true};
    std::atomic<bool> verboseEnabled{false};
};

State& GetState()
{
    static State state;
    return state;
}

// Depth of listener notification on this thread. A message logged from inside a listener goes to
// the console only; notifying again could recurse without end (a viewer that logs what it shows).
thread_local int t_sendDepth = 0;

void WriteConsole(LogType type, std::string_view message)
{
    State& state = GetState();
    if (!state.consoleEnabled.load(std::memory_order_relaxed))
    {
        return;
    }
    // The newline is joined on before the lock is taken, so one fwrite puts out the whole line and
    // lines from several threads do not mix.
    std::string line(message);
    line += '\n';
    std::FILE* stream = type == LogType::Log ? stdout : stderr;
    std::lock_guard lock(state.consoleMutex);
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

// typeid on a reference gives the dynamic type, so a derived exception is logged under its own
// name. The demangled text is allocated with malloc and must be freed here; if demangling fails,
// the mangled name is used and free receives null, which does nothing.
std::string TypeName(const std::exception& exception)
{
    const char* mangled = typeid(exception).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}
} // namespace

void Log::Info(std::string_view message)
{
    Write(LogType::Log, message);
}

void Log::Verbose(std::string_view message)
{
    if (VerboseEnabled())
        Write(LogType::Log, message);
}

void Log::SetVerboseEnabled(bool enabled)
{
    GetState().verboseEnabled.store(enabled);
}

bool Log::VerboseEnabled()
{
    return GetState().verboseEnabled.load(std::memory_order_relaxed);
}

void Log::Warning(std::string_view message)
{
    Write(LogType::Warning, message);
}

void Log::Error(std::string_view message)
{
    Write(LogType::Error, message);
}

void Log::Exception(const std::exception& exception)
{
    Write(LogType::Exception, TypeName(exception) + ": " + exception.what());
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace)
{
    WriteConsole(type, message);
    if (t_sendDepth > 0)
    {
        return;
    }

    State& state = GetState();
    std::shared_ptr<const EntryList> snapshot;
    {
        std::lock_guard lock(state.listMutex);
        snapshot = state.listeners;
    }
    if (snapshot->empty())
    {
        return;
    }

    // Listeners take std::string references, so the text is copied once for all of them, and only
    // when there is someone to notify.
    const std::string messageText(message);
    const std::string traceText(stackTrace);
    ++t_sendDepth;
    for (const std::shared_ptr<Entry>& entry : *snapshot)
    {
        if (!entry->active.load())
        {
            continue;
        }
        // Nothing may escape this loop: the decrement after it would be skipped, and this thread
        // would stay at a depth above zero and never notify listeners again.
        try
        {
            entry->listener(messageText, traceText, type);
        }
        catch (const std::exception& e)
        {
            WriteConsole(LogType::Error,
                         std::string("Log: a listener threw (") + e.what() + "); it stays registered");
        }
        catch (...)
        {
            WriteConsole(LogType::Error, "Log: a listener threw an unknown exception; it stays registered");
        }
    }
    --t_sendDepth;
}

int Log::AddListener(Listener listener)
{
    State& state = GetState();
    std::lock_guard lock(state.listMutex);
    const int token = state.nextToken++;
    auto entry = std::make_shared<Entry>();
    entry->token = token;
    entry->listener = std::move(listener);
    auto next = std::make_shared<EntryList>(*state.listeners);
    next->push_back(std::move(entry));
    state.listeners = std::move(next);
    return token;
}

// Does not wait for a call to the listener that is already under way on another thread. An unknown
// token leaves the same listeners registered.
void Log::RemoveListener(int token)
{
    State& state = GetState();
    std::lock_guard lock(state.listMutex);
    auto next = std::make_shared<EntryList>();
    next->reserve(state.listeners->size());
    for (const std::shared_ptr<Entry>& entry : *state.listeners)
    {
        if (entry->token == token)
        {
            // A send in progress holds the old snapshot; the flag keeps it from calling this one.
            entry->active.store(false);
        }
        else
        {
            next->push_back(entry);
        }
    }
    state.listeners = std::move(next);
}

bool Log::IsNotifying()
{
    return t_sendDepth > 0;
}

void Log::SetConsoleEnabled(bool enabled)
{
    GetState().consoleEnabled.store(enabled);
}

bool Log::ConsoleEnabled()
{
    return GetState().consoleEnabled.load();
}
} // namespace Engine
