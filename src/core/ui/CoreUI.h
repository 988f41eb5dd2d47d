#pragma once
#include "engine/core/Ref.h"

#include <functional>
#include <optional>
#include <string>

namespace Engine
{
class Canvas;
}

namespace PXCore::UI
{
class PopUpBase;

// The framework's small UI service: knows, through its delegate, the main canvas and the templates
// of the info and connection pop-ups.
class CoreUI
{
public:
    class IDelegate
    {
    public:
        virtual ~IDelegate() = default;
        virtual Engine::Ref<PopUpBase> GetInfoPopUp() const = 0;
        virtual Engine::Ref<PopUpBase> GetForceConnectionPopUp() const = 0;
        virtual Engine::Ref<Engine::Canvas> GetCanvas() const = 0;
    };

    void Initialise(IDelegate* del) { m_delegate = del; }
    IDelegate* GetDelegate() const { return m_delegate; }
    // None without a delegate.
    Engine::Ref<Engine::Canvas> GetCanvas() const;
    // Nothing without a delegate. An override that is empty keeps the template's text.
    void ShowInfoPopUp(std::function<void()> closedCallback,
                       const std::optional<std::string>& overrideBodyText = std::nullopt);

private:
    IDelegate* m_delegate = nullptr;
};
} // namespace PXCore::UI
