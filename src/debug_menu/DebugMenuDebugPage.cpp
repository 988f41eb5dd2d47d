/*
 * Fills a debug page with buttons and one input field whose callbacks act on the running game at
 * once. The callbacks capture the page itself, so they must not be called after it is gone. Those
 * that need a canvas or a camera look it up at each press and do nothing when there is none.
 */
#include "debug_menu/DebugMenuDebugPage.h"

#include "debug_menu/PellixDebugElements.h"

#include "core/CoreAccess.h"
#include "core/Umbrella.h"
#include "engine/core/ForcedCrash.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace PXDebug
{
void DebugMenuDebugPage::AddFunctionButtonsToList()
{
    const Engine::Color white = Engine::Color::White(), black = Engine::Color::Black();
    // Kept because SetButtonVisible rewrites its label; the other buttons' labels stay as created.
    m_buttonVisibleButton = Engine::Ref<PellixDebugButton>(
        CreateButton({"Button is visible", [this] { SetButtonVisible(); }, white, black}));
    CreateButton({"Toggle All UI", [this] { HideUI(); }, white, black});
    CreateButton({"Camera Back Red", [this] { SetCameraBackColour(Engine::Color::Red()); }, black,
                  Engine::Color::Red()});
    CreateButton({"Camera Back Green", [this] { SetCameraBackColour(Engine::Color::Green()); }, black,
                  Engine::Color::Green()});
    CreateButton({"Camera Back Blue", [this] { SetCameraBackColour(Engine::Color::Blue()); }, black,
                  Engine::Color::Blue()});
    CreateButton({"Force Crash", [this] { ForceCrash(); }, Engine::Color::Red(), black});
}

void DebugMenuDebugPage::AddInputFieldsToList()
{
    CreateInputFields({"Camera Custom Colour", Engine::InputField::ContentType::Standard,
                       [this](const std::string& value) { OnColourEnd(value); }});
}

void DebugMenuDebugPage::SetButtonVisible()
{
    // Only the flag and the label change here; the menu picks the flag up at its next toggle.
    s_buttonVisible = !s_buttonVisible;
    if (m_buttonVisibleButton)
        m_buttonVisibleButton->SetButtonText(s_buttonVisible ? "Button visible" : "Button invisible");
}

void DebugMenuDebugPage::HideUI()
{
    PXCore::CoreAccess* core = PXCore::Umbrella::Core();
    Engine::Canvas* canvas = core ? core->GetCanvas().Get() : nullptr;
    if (!canvas)
        return;
    Engine::CanvasGroup* group = canvas->GetComponent<Engine::CanvasGroup>();
    if (!group)
        group = &canvas->GameObject().AddComponent<Engine::CanvasGroup>();
    // Anything but exactly 1 goes back to 1, so a half-faded 0.5 becomes fully visible first. The
    // canvas stays active; only its alpha changes.
    group->SetAlpha(group->Alpha() == 1.0f ? 0.0f : 1.0f);
}

void DebugMenuDebugPage::SetCameraBackColour(Engine::Color colour)
{
    if (Engine::Camera* camera = Engine::Camera::Main().Get())
        camera->SetBackgroundColor(colour);
}

void DebugMenuDebugPage::OnColourEnd(const std::string& value)
{
    // Text that does not parse as a hex colour leaves the background as it was.
    if (const std::optional<Engine::Color> colour = Engine::Color::FromHex(value))
        SetCameraBackColour(*colour);
}

void DebugMenuDebugPage::ForceCrash()
{
    Engine::ForceCrash(Engine::ForcedCrashCategory::FatalError);
}
} // namespace PXDebug
