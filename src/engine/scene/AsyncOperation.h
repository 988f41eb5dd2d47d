#pragma once
#include "engine/core/Event.h"

namespace Engine
{
// A scene load or unload that finishes at the end of a later frame. Progress is 0 until it is done,
// then 1; `completed` is sent once, when it is done.
class AsyncOperation
{
public:
    bool IsDone() const { return m_done; }
    float Progress() const { return m_done ? 1.0f : 0.0f; }
    // False when the operation was dropped (a broken scene file, the last scene cannot be unloaded).
    bool Succeeded() const { return m_succeeded; }

    Event<AsyncOperation&> completed;

    void Internal_Complete(bool succeeded);

private:
    bool m_done = false;
    bool m_succeeded = false;
};
} // namespace Engine
