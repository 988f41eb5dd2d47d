#pragma once
#include "engine/core/Event.h"

namespace Engine
{
// A scene load or unload that finishes at the end of a later frame. Progress grows from 0 as a load's
// steps are taken, stays below 1 until it is done and is 1 then; `completed` is sent once, when it is done.
class AsyncOperation
{
public:
    bool IsDone() const { return m_done; }
    float Progress() const { return m_done ? 1.0f : m_progress; }
    // False when the operation was dropped (a broken scene file, the last scene cannot be unloaded).
    bool Succeeded() const { return m_succeeded; }

    Event<AsyncOperation&> completed;

    void Internal_Complete(bool succeeded);
    void Internal_SetProgress(float progress) { m_progress = progress < 1.0f ? progress : 0.99f; }

private:
    bool m_done = false;
    bool m_succeeded = false;
    float m_progress = 0.0f;
};
} // namespace Engine
