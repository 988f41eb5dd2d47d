#pragma once
#include "core/ui/PopUpBase.h"
#include "engine/core/Ref.h"

#include <optional>
#include <string>

namespace Engine
{
class Text;
}

namespace PXCore::UI
{
// A message with a close button; its body text may be replaced when shown.
class PopUpInfo : public PopUpBase
{
    ENGINE_TYPE(PXCore::UI::PopUpInfo, PXCore::UI::PopUpBase)

public:
    // A missing or empty override keeps the template's text.
    void Init(const std::optional<std::string>& bodyTextOverride);

private:
    Engine::Ref<Engine::Text> m_bodyText; // designer-set
    ENGINE_FIELDS(m_bodyText)
};
} // namespace PXCore::UI
