/*
 * Counts pending requests and switches the spinner's own object and its companion objects
 * together. Each AddRequest needs a matching RemoveRequest, while Clear drops them all at once.
 */
#include "core/ui/LoadingSpinnerWidget.h"

#include "engine/core/GameObject.h"

namespace PXCore::UI
{
void LoadingSpinnerWidget::Awake()
{
    ActivateSpinner(false);
}

void LoadingSpinnerWidget::AddRequest()
{
    ++m_numPendingRequests;
    ActivateSpinner(true);
}

void LoadingSpinnerWidget::RemoveRequest()
{
    --m_numPendingRequests;
    if (m_numPendingRequests <= 0)
    {
        // Clamping keeps a surplus remove from cancelling a later add: at 0, a remove gives -1,
        // which is reset, so the next add yields 1.
        m_numPendingRequests = 0;
        ActivateSpinner(false);
    }
}

void LoadingSpinnerWidget::Clear()
{
    m_numPendingRequests = 0;
    ActivateSpinner(false);
}

void LoadingSpinnerWidget::ActivateSpinner(bool active)
{
    ActivateTurnOnObjects(active);
    GameObject().SetActive(active);
}

void LoadingSpinnerWidget::ActivateTurnOnObjects(bool active)
{
    for (const Engine::Ref<Engine::GameObject>& object : m_turnOnObjects)
        if (Engine::GameObject* live = object.Get())
            live->SetActive(active);
}
} // namespace PXCore::UI
