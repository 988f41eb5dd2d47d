/*
 * Writes the override into the body text, provided there is a text element to take it.
 */
#include "core/ui/PopUpInfo.h"

#include "engine/ui/Text.h"

namespace PXCore::UI
{
void PopUpInfo::Init(const std::optional<std::string>& bodyTextOverride)
{
    if (bodyTextOverride && !bodyTextOverride->empty() && m_bodyText)
        m_bodyText->SetText(*bodyTextOverride);
}
} // namespace PXCore::UI
