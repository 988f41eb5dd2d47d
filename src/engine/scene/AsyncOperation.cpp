/*
 * Keeps the first result only, and stores it before listeners are told.
 */
#include "engine/scene/AsyncOperation.h"

namespace Engine
{
void AsyncOperation::Internal_Complete(bool succeeded)
{
    if (m_done)
        return;
    m_done = true;
    m_succeeded = succeeded;
    completed.Send(*this);
}
} // namespace Engine
