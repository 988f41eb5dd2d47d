#pragma once
#include "core/ui/CoreUI.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Canvas;
}

namespace PXCore::Interface
{
// Designer-set answers of the core UI: the info and connection pop-up templates and the main canvas.
// A behaviour of the boot scene, since the canvas is a scene object.
class CoreUIInterface : public Engine::Behaviour, public PXCore::UI::CoreUI::IDelegate
{
    ENGINE_TYPE(PXCore::Interface::CoreUIInterface, Engine::Behaviour)

public:
    Engine::Ref<PXCore::UI::PopUpBase> GetInfoPopUp() const override { return m_infoPopUp; }
    Engine::Ref<PXCore::UI::PopUpBase> GetForceConnectionPopUp() const override
    {
        return m_forceConnectionPopUp;
    }
    Engine::Ref<Engine::Canvas> GetCanvas() const override { return m_canvas; }

private:
    Engine::Ref<PXCore::UI::PopUpBase> m_infoPopUp;            // designer-set
    Engine::Ref<PXCore::UI::PopUpBase> m_forceConnectionPopUp; // designer-set
    Engine::Ref<Engine::Canvas> m_canvas;                      // designer-set
    ENGINE_FIELDS(m_infoPopUp, m_forceConnectionPopUp, m_canvas)
};
} // namespace PXCore::Interface
