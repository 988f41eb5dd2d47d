#pragma once
#include "debug_menu/PellixDebugMenu.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"

#include <string>
#include <vector>

namespace PXDebug
{
class PellixDebugButton;
class PellixDebugGameObjectText;
class PellixDebugInputField;
class PellixDebugText;
class PellixDebugToggle;

// One page of the debug menu: a title and a one-column scrolling grid of elements. A concrete page
// fills the element lists (or creates elements at once) in the list operations; Config turns them
// into UI. A plain instance is a valid page showing the version lines.
class PellixDebugPage : public Engine::Behaviour
{
    ENGINE_TYPE(PXDebug::PellixDebugPage, Engine::Behaviour)

public:
    static constexpr const char* TITLE_NAME = "TitleTextObject";
    static constexpr const char* FPSObject = "FPSTitle";
    // The framework's version, shown on pages that keep the version lines.
    static constexpr const char* APPLICATION_VERSION = "0.0.1.0";

    virtual void Config(const std::string& title);
    virtual void CleanUp() {}
    virtual void AddFunctionButtonsToList() {}
    virtual void AddFunctionTogglesToList() {}
    virtual void AddTextStringsToList();
    virtual void AddInputFieldsToList() {}

    // Each creates its element under the grid (a programming error without one) and applies the record.
    PellixDebugButton& CreateButton(const PellixDebugMenu::DebugButtonConfig& config);
    PellixDebugToggle& CreateToggle(const PellixDebugMenu::DebugToggleConfig& config);
    PellixDebugInputField& CreateInputFields(const PellixDebugMenu::DebugInputFieldConfig& config);
    PellixDebugText& CreateTextStrings(const PellixDebugMenu::DebugTextConfig& config);
    PellixDebugGameObjectText&
    CreateTextGameObjectStrings(const PellixDebugMenu::DebugTextGameObjectConfig& config);

    void AddButtonsToScreen();
    void AddTogglesToScreen();
    void AddInputFieldsToScreen();
    void AddTextToScreen();
    void AddTextGameObjectToScreen();

    void SetTitle(const std::string& title);
    Engine::ScrollRect* GetScrollView();
    Engine::GridLayoutGroup* GetGrid();
    void SetGridXPosition(float xPos);
    void SetGridYPosition(float yPos);
    void SetAutomaticallyGridXSize();
    void SetGridStartCornerType(Engine::GridLayoutGroup::Corner pType);
    void SetGridChildAlignmentType(Engine::TextAnchor pType);
    void SetElasticScrollViewType(Engine::ScrollRect::MovementType pType);
    void SetElasticScrollView(float pNum);

    bool IsInitialized() const { return m_isInitialized; }
    const std::vector<Engine::Ref<PellixDebugToggle>>& ToggleInstances() const { return m_toggleInstances; }
    Engine::RectTransform& PageRect() const;

protected:
    // The grid, or a programming error naming the page when it has none.
    Engine::GridLayoutGroup& RequireGrid() const;

    Engine::Ref<Engine::ScrollRect> m_scrollView;
    Engine::Ref<Engine::GridLayoutGroup> m_grid;
    std::vector<PellixDebugMenu::DebugButtonConfig> m_debugButtons;
    std::vector<PellixDebugMenu::DebugToggleConfig> m_debugToggles;
    std::vector<PellixDebugMenu::DebugTextConfig> m_debugText;
    std::vector<PellixDebugMenu::DebugTextGameObjectConfig> m_debugTextGameObject;
    std::vector<PellixDebugMenu::DebugInputFieldConfig> m_inputFields;
    std::vector<Engine::Ref<PellixDebugToggle>> m_toggleInstances;
    bool m_isInitialized = false;
};
} // namespace PXDebug
