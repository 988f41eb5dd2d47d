#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Engine
{
class GameObject;
}

// Queues asserts and shows them one at a time in a dialog ("ASSERT", the message, "CLOSE" and
// "IGNORE"). Game time stands still while the dialog is open; an ignored assert is never shown again.
// Debugger::Init creates the one instance, on an object that survives scene loads.
class AssertManager : public Engine::Behaviour
{
    ENGINE_TYPE(AssertManager, Engine::Behaviour)

public:
    // Queues the channel's name, a line break and the message, unless it was ignored before; shows it
    // at once when no dialog is open.
    void HandleError(int32_t system, std::string_view message);

    // The CLOSE and IGNORE buttons: close the dialog (IGNORE also keeps the assert from coming back),
    // give time back its old scale and show the next queued assert.
    void Close();
    void Ignore();

    bool IsShowing() const { return m_showing; }
    // The text of the open dialog; empty when none is open.
    const std::string& ShownMessage() const { return m_shownMessage; }
    size_t QueuedCount() const { return m_queue.size(); }
    bool IsIgnored(const std::string& key) const { return m_ignored.count(key) != 0; }
    // The dialog's object tree; none when no dialog is open.
    Engine::Ref<Engine::GameObject> Dialog() const { return m_dialog; }

    // The key an assert is known by: the MD5 of the text HandleError builds.
    static std::string KeyFor(int32_t system, std::string_view message);

protected:
    void OnDestroy() override;

private:
    struct Entry
    {
        std::string message;
        std::string key;
    };

    static std::string TextFor(int32_t system, std::string_view message);
    void ShowNext();
    void Finish(bool ignore);
    void BuildDialog(const std::string& message);

    std::deque<Entry> m_queue;
    std::unordered_set<std::string> m_ignored;
    bool m_showing = false;
    std::string m_shownMessage;
    std::string m_shownKey;
    float m_previousTimeScale = 1.0f;
    Engine::Ref<Engine::GameObject> m_dialog;
    ENGINE_METHODS(Close, Ignore)
};
