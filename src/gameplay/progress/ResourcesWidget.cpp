/*
 * Shows one resource's amount as a rolling number. Awake subscribes to the manager's change event
 * and starts rolling from the current amount, so the resource name must be set by then; later
 * events pass through a name check into SetValue.
 */
#include "gameplay/progress/ResourcesWidget.h"

#include "engine/core/Format.h"
#include "engine/ui/Text.h"
#include "gameplay/economy/ResourcesManager.h"

#include <utility>

namespace PXGameplay
{
void ResourcesWidget::SetResource(std::string resource, Engine::Ref<Engine::Text> currentValue)
{
    m_resource = std::move(resource);
    m_currentValue = currentValue;
}

void ResourcesWidget::Awake()
{
    ResourcesManager::ResourceValueChanged.Add({this, &ResourcesWidget::HandleResourceChanged});
    m_listening = true;
    BeginRolling(ResourcesManager::Instance()->GetResource(m_resource));
}

void ResourcesWidget::OnDestroy()
{
    if (m_listening)
        ResourcesManager::ResourceValueChanged.Remove({this, &ResourcesWidget::HandleResourceChanged});
    m_listening = false;
}

void ResourcesWidget::HandleResourceChanged(const std::string& resource, int64_t newAmmount)
{
    // The event carries changes of other resources too, told apart by name alone.
    if (resource == m_resource)
        SetValue(newAmmount, true);
}

void ResourcesWidget::RefreshLabel()
{
    Engine::Text* label = m_currentValue.Get();
    if (!label)
        return;
    // The separator is looked up at each refresh. With "," as separator, 1234567 reads 1,234,567
    // between the prefix and suffix.
    m_text.Clear()
        .Append(m_resourcePrefix)
        .AppendGrouped(ShownValue(), Engine::Culture::Current().groupSeparator)
        .Append(m_resourceSuffix);
    m_text.WriteTo(*label);
}
} // namespace PXGameplay
