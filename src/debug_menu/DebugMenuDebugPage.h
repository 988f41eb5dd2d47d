#pragma once
#include "debug_menu/PellixDebugPage.h"

namespace PXDebug
{
// Menu and camera tools: the toggle button's visibility, hiding the game's UI, camera background
// colours and a forced crash.
class DebugMenuDebugPage : public PellixDebugPage
{
    ENGINE_TYPE(PXDebug::DebugMenuDebugPage, PXDebug::PellixDebugPage)

public:
    // Whether the menu's toggle button shows; read by the menu at each toggle. Process-wide.
    static inline bool s_buttonVisible = true;

    void AddFunctionButtonsToList() override;
    void AddInputFieldsToList() override;
    void AddTextStringsToList() override {}

    void SetButtonVisible();
    void HideUI();
    void SetCameraBackColour(Engine::Color colour);
    void OnColourEnd(const std::string& value);
    void ForceCrash();

private:
    Engine::Ref<PellixDebugButton> m_buttonVisibleButton;
};
} // namespace PXDebug
