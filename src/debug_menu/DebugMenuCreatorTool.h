#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"

#include <string>

namespace Engine
{
class RectTransform;
class Text;
} // namespace Engine

namespace PXDebug
{
class PellixDebugButton;
class PellixDebugGameObjectText;
class PellixDebugInputField;
class PellixDebugMenu;
class PellixDebugText;
class PellixDebugToggle;

// Builds the debug menu in code: the root overlay canvas, the panel with its page container, paging
// buttons and frame-time readout, the toggle button; and the page elements the pages are made of.
// Sizes are in the canvas's reference units (1242 x 2208).
class DebugMenuCreatorTool
{
public:
    DebugMenuCreatorTool() = delete;

    static constexpr int32_t SORTING_ORDER = 20000;
    static constexpr const char* ROOT_NAME = "DebugMenu";
    static constexpr const char* BUILT_IN_FONT = "Arial.ttf";

    // Builds the whole menu, kept across scene loads, and initialises its PellixDebugMenu, which it
    // returns. Its DebugPageCreator adds the standard pages when the root starts.
    static PellixDebugMenu& CreateDebugMenu();

    static Engine::GameObject& CreateDebugPage(Engine::Transform& parent);
    static PellixDebugText& CreateDebugText(Engine::Transform& parent);
    static PellixDebugGameObjectText& CreateDebugGameObjectText(Engine::Transform& parent);
    static PellixDebugButton& CreateDebugButton(Engine::Transform& parent);
    static PellixDebugToggle& CreateDebugToggle(Engine::Transform& parent);
    static PellixDebugInputField& CreateDebugInputField(Engine::Transform& parent);
    static Engine::Text& CreateFillParentText(Engine::Transform& parent, const std::string& name,
                                              const std::string& textValue, Engine::Color color,
                                              int32_t maxSize = 100);

    // The builder's two primitives: a UI rectangle set in the order size delta, anchors, local
    // position, anchored position, pivot; and a best-fit text in the built-in font.
    static Engine::RectTransform& AddRectTransform(Engine::GameObject& obj, float sizeDeltaX = 0,
                                                   float sizeDeltaY = 0, float anchorMinX = 0,
                                                   float anchorMinY = 0, float anchorMaxX = 1,
                                                   float anchorMaxY = 1, float localPositionX = 0,
                                                   float localPositionY = 0, float localPositionZ = 0,
                                                   float anchoredPositionX = 0, float anchoredPositionY = 0,
                                                   float pivotX = 0.5f, float pivotY = 0.5f);
    static Engine::Text& AddTextComponent(Engine::GameObject& obj, const std::string& textValue,
                                          Engine::Color color, int32_t maxSize = 100);
    // 8-bit RGBA as the builder's tables give colours.
    static Engine::Color Rgba(int r, int g, int b, int a = 255);
    static Engine::GameObject& CreateUIObject(const std::string& name, Engine::Transform& parent);

private:
    static void CreateMenu(Engine::GameObject& root, PellixDebugMenu& menu);
    static void CreateMenuButton(Engine::GameObject& root, PellixDebugMenu& menu);
};
} // namespace PXDebug
