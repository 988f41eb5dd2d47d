/*
 * Builds the debug menu as a tree of engine objects. Each step makes a rectangle object under its
 * parent, places it, adds its components and hands the finished parts to an Initialize call.
 * CreateDebugMenu sets up the root, then runs CreateMenu and CreateMenuButton in that order; the
 * two share the menu component, which holds the first one's parts until the second passes on the
 * full set. The page and element builders keep no state and depend only on the parent they are
 * given.
 */
#include "debug_menu/DebugMenuCreatorTool.h"

#include "debug_menu/DebugPageCreator.h"
#include "debug_menu/PellixDebugElements.h"
#include "debug_menu/PellixDebugMenu.h"
#include "debug_menu/PellixDebugPage.h"

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace PXDebug
{
namespace
{
// Rgba reads nothing but its arguments, so this start-up value does not depend on other globals.
// Each channel is 50 / 255, about 0.196, with alpha 1.
const Engine::Color LABEL_GREY = DebugMenuCreatorTool::Rgba(50, 50, 50);

// The text goes on a child that fills the owner, which leaves the owner's own object free to carry
// an image.
Engine::Text& AddLabel(Engine::GameObject& owner, const std::string& name, const std::string& text,
                       Engine::Color colour, int32_t maxSize)
{
    return DebugMenuCreatorTool::CreateFillParentText(owner.Transform(), name, text, colour, maxSize);
}

// The image must already exist: it becomes the graphic that the button's state changes act on.
Engine::Button& AddButton(Engine::GameObject& object, Engine::Image& image)
{
    Engine::Button& button = object.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    return button;
}
} // namespace

// Nothing is clamped: 255 gives 1.0 and 128 about 0.502, while an argument outside 0 to 255 gives
// a channel outside 0 to 1.
Engine::Color DebugMenuCreatorTool::Rgba(int r, int g, int b, int a)
{
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

// The Rect kind is what AddRectTransform relies on; an object made with a plain transform makes it
// throw.
Engine::GameObject& DebugMenuCreatorTool::CreateUIObject(const std::string& name, Engine::Transform& parent)
{
    return Engine::GameObject::Create(name, &parent, Engine::GameObject::TransformKind::Rect);
}

// Adds no component; it sets the rectangle the object was created with. Where the anchors span the
// parent, the size delta is added to the parent's size, so the defaults fill it and -240 means 240
// shorter. Where the anchors meet in a point, the delta is the size itself.
Engine::RectTransform& DebugMenuCreatorTool::AddRectTransform(
    Engine::GameObject& obj, float sizeDeltaX, float sizeDeltaY, float anchorMinX, float anchorMinY,
    float anchorMaxX, float anchorMaxY, float localPositionX, float localPositionY, float localPositionZ,
    float anchoredPositionX, float anchoredPositionY, float pivotX, float pivotY)
{
    auto* rect = dynamic_cast<Engine::RectTransform*>(&obj.Transform());
    if (!rect)
        throw Engine::InvalidOperationError("DebugMenuCreatorTool: \"" + obj.Name() +
                                            "\" was not made as a UI object; it has no rectangle");
    rect->SetSizeDelta({sizeDeltaX, sizeDeltaY});
    rect->SetAnchorMin({anchorMinX, anchorMinY});
    rect->SetAnchorMax({anchorMaxX, anchorMaxY});
    rect->SetLocalPosition({localPositionX, localPositionY, localPositionZ});
    // The calls in this file leave the local position at zero and place objects through this
    // value, measured from the anchors to the pivot.
    rect->SetAnchoredPosition({anchoredPositionX, anchoredPositionY});
    rect->SetPivot({pivotX, pivotY});
    return *rect;
}

Engine::Text& DebugMenuCreatorTool::AddTextComponent(Engine::GameObject& obj, const std::string& textValue,
                                                     Engine::Color color, int32_t maxSize)
{
    Engine::Text& text = obj.AddComponent<Engine::Text>();
    text.SetFontName(BUILT_IN_FONT);
    text.SetFontSize(100);
    // With best fit on, the drawn size is picked between 5 and maxSize, so a long label shrinks to
    // its rectangle. A page button's label, for example, never goes above 40.
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextMinSize(5);
    text.SetResizeTextMaxSize(maxSize);
    text.SetAlignment(Engine::TextAnchor::MiddleCenter);
    // Labels lie over the image that should take the pointer, so they are kept out of the ray
    // hits.
    text.SetRaycastTarget(false);
    text.SetColor(color);
    text.SetText(textValue);
    return text;
}

PellixDebugMenu& DebugMenuCreatorTool::CreateDebugMenu()
{
    Engine::GameObject& root =
        Engine::GameObject::Create(ROOT_NAME, nullptr, Engine::GameObject::TransformKind::Rect);
    Engine::Object::DontDestroyOnLoad(&root);
    Engine::Canvas& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(SORTING_ORDER);
    Engine::CanvasScaler& scaler = root.AddComponent<Engine::CanvasScaler>();
    scaler.SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1242.0f, 2208.0f});
    // Expand uses the smaller of the two screen ratios, so the canvas is never smaller than the
    // reference. A 1920 x 1080 screen gives min(1.546, 0.489) = 0.489, hence a canvas of about
    // 3925 x 2208 units.
    scaler.SetMatchMode(Engine::CanvasScaler::ScreenMatchMode::Expand);
    root.AddComponent<Engine::GraphicRaycaster>();
    PellixDebugMenu& menu = root.AddComponent<PellixDebugMenu>();
    root.AddComponent<DebugPageCreator>();

    // The order matters twice: CreateMenuButton reads back what CreateMenu stored, and the later
    // sibling draws over the full-screen background, so the toggle button stays in view.
    CreateMenu(root, menu);
    CreateMenuButton(root, menu);
    return menu;
}

void DebugMenuCreatorTool::CreateMenu(Engine::GameObject& root, PellixDebugMenu& menu)
{
    Engine::GameObject& background = CreateUIObject("Background", root.Transform());
    AddRectTransform(background);
    background.AddComponent<Engine::Image>().SetColor(Rgba(158, 221, 186));

    // CreateMenuContainer
    Engine::GameObject& container = CreateUIObject("MenuContainer", background.Transform());
    // 240 shorter than the background and moved up by 20, which leaves 100 units free at the top
    // and 140 at the bottom.
    AddRectTransform(container, 0, -240, 0, 0, 1, 1, 0, 0, 0, 0, 20);

    Engine::GameObject& pages = CreateUIObject("PagesContainer", container.Transform());
    // 120 shorter and moved down by 60, so all the free space is at the top: a 120-unit strip for
    // the paging buttons and the frame-rate text.
    Engine::RectTransform& pagesRect = AddRectTransform(pages, 0, -120, 0, 0, 1, 1, 0, 0, 0, 0, -60);

    Engine::GameObject& previous = CreateUIObject("PreviousPage", container.Transform());
    // Spans 129 to 329 units from the left edge. That leaves room for the toggle button, which
    // spans 11 to 111 at nearly the same height.
    AddRectTransform(previous, 200, 100, 0, 1, 0, 1, 0, 0, 0, 229, -61);
    Engine::Image& previousImage = previous.AddComponent<Engine::Image>();
    // The listener holds a plain reference, so the menu component must outlive this button. It
    // sits on the root of the same tree.
    AddButton(previous, previousImage).OnClick().AddListener([&menu] { menu.OnPrevPagePressed(); });
    AddLabel(previous, "Text", "Previous Page", LABEL_GREY, 100);

    Engine::GameObject& next = CreateUIObject("NextPage", container.Transform());
    AddRectTransform(next, 200, 100, 1, 1, 1, 1, 0, 0, 0, -121, -61);
    Engine::Image& nextImage = next.AddComponent<Engine::Image>();
    AddButton(next, nextImage).OnClick().AddListener([&menu] { menu.OnNextPagePressed(); });
    AddLabel(next, "Text", "Next Page", LABEL_GREY, 100);

    Engine::GameObject& fps = CreateUIObject("FPSTitle", container.Transform());
    AddRectTransform(fps, 475, 100, 0.5f, 1, 0.5f, 1, 0, 0, 0, 0, -61);
    Engine::Text& fpsText = AddTextComponent(fps, "FPS: 60", Rgba(255, 255, 255), 100);

    // The toggle button's parts are filled in by CreateMenuButton, which runs next; Initialize needs
    // them, so it runs there.
    menu.Initialize(&background, &pagesRect, nullptr, nullptr, &fpsText);
}

// The button hangs from the root, not from the background, so hiding the background does not hide
// the control that brings it back.
void DebugMenuCreatorTool::CreateMenuButton(Engine::GameObject& root, PellixDebugMenu& menu)
{
    Engine::GameObject& button = CreateUIObject("MenuButton", root.Transform());
    AddRectTransform(button, 100, 100, 0, 1, 0, 1, 0, 0, 0, 61, -163);
    Engine::Image& image = button.AddComponent<Engine::Image>();
    Engine::Button& control = AddButton(button, image);
    control.SetTransition(Engine::Selectable::Transition::None);
    control.OnClick().AddListener([&menu] { menu.OnTogglePressed(); });
    Engine::Text& label = AddLabel(button, "DebugText", "-", LABEL_GREY, 100);
    // The container, page and text pointers come from CreateMenu's earlier call. In the reverse
    // order, the last Initialize would pass null for the image and label.
    menu.Initialize(menu.MenuContainer(), menu.PageContainer(), &image, &label, menu.FpsText());
}

// Returns the object without a page component on it; the caller gets only the title and the
// scrolling grid.
Engine::GameObject& DebugMenuCreatorTool::CreateDebugPage(Engine::Transform& parent)
{
    Engine::GameObject& page = CreateUIObject("PellixDebugPage", parent);
    AddRectTransform(page);

    Engine::GameObject& title = CreateUIObject(PellixDebugPage::TITLE_NAME, page.Transform());
    AddRectTransform(title, 635, 177, 0.5f, 1, 0.5f, 1, 0, 0, 0, 0, -97);
    AddTextComponent(title, "Title", Rgba(0, 0, 0), 49);

    Engine::GameObject& scroll = CreateUIObject("Scroll", page.Transform());
    // The pivot is the top right corner, placed 185.5 below the page's top. The title is centred
    // at 97 and 177 high, so it ends at exactly 97 + 88.5 = 185.5.
    AddRectTransform(scroll, -32.9f, -228.8f, 0, 0, 1, 1, 0, 0, 0, -13.6f, -185.5f, 1, 1);
    // Fully transparent, but still a graphic the pointer can hit, so a drag that starts between
    // two elements can scroll.
    scroll.AddComponent<Engine::Image>().SetColor({1, 1, 1, 0});
    scroll.AddComponent<Engine::RectMask2D>();

    Engine::GameObject& grid = CreateUIObject("Grid", scroll.Transform());
    Engine::RectTransform& gridRect = AddRectTransform(grid, 0, -1619.2f, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1);
    Engine::GridLayoutGroup& layout = grid.AddComponent<Engine::GridLayoutGroup>();
    layout.SetChildAlignment(Engine::TextAnchor::UpperCenter);
    layout.SetCellSize({380, 50});
    layout.SetSpacing({0, 10});
    layout.SetConstraint(Engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout.SetConstraintCount(1);
    // Replaces the starting height with that of the rows: three cells take 3 * 50 + 2 * 10 = 170.
    // The pivot is at the top, so the grid grows downwards.
    grid.AddComponent<Engine::ContentSizeFitter>().SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);

    Engine::ScrollRect& view = scroll.AddComponent<Engine::ScrollRect>();
    view.SetContent(&gridRect);
    view.SetHorizontal(false);
    view.SetVertical(true);
    view.SetMovementType(Engine::ScrollRect::MovementType::Elastic);
    view.SetScrollSensitivity(20);
    return page;
}

// There is no background image, so the text sits on the element's own object instead of a child.
PellixDebugText& DebugMenuCreatorTool::CreateDebugText(Engine::Transform& parent)
{
    Engine::GameObject& object = CreateUIObject("DebugText", parent);
    AddRectTransform(object);
    Engine::Text& text = AddTextComponent(object, "New Text", Rgba(0, 0, 0), 40);
    PellixDebugText& element = object.AddComponent<PellixDebugText>();
    element.Initialize(&text);
    return element;
}

PellixDebugGameObjectText& DebugMenuCreatorTool::CreateDebugGameObjectText(Engine::Transform& parent)
{
    Engine::GameObject& object = CreateUIObject("DebugTextGameObject", parent);
    // A fixed size hung from the parent's top left corner, where the other elements stretch to
    // fill their parent.
    AddRectTransform(object, 837.3f, 264.8f, 0, 1, 0, 1);
    Engine::Text& text = AddLabel(object, "Text", "Description", Rgba(0, 0, 0), 40);
    PellixDebugGameObjectText& element = object.AddComponent<PellixDebugGameObjectText>();
    element.Initialize(&text);
    return element;
}

// The element component goes on last, when the parts it is given exist. No click listener is
// attached here.
PellixDebugButton& DebugMenuCreatorTool::CreateDebugButton(Engine::Transform& parent)
{
    Engine::GameObject& object = CreateUIObject("DebugButton", parent);
    AddRectTransform(object);
    Engine::Text& label = AddLabel(object, "ButtonText", "Description", Rgba(0, 0, 0), 40);
    Engine::Image& image = object.AddComponent<Engine::Image>();
    Engine::Button& button = AddButton(object, image);
    PellixDebugButton& element = object.AddComponent<PellixDebugButton>();
    element.Initialize(&label, &button, &image);
    return element;
}

// Made of the same parts as a debug button, with an ordinary Button as its control; the on and off
// state is left to PellixDebugToggle.
PellixDebugToggle& DebugMenuCreatorTool::CreateDebugToggle(Engine::Transform& parent)
{
    Engine::GameObject& object = CreateUIObject("DebugToggle", parent);
    AddRectTransform(object);
    Engine::Text& label = AddLabel(object, "ToggleText", "Description", Rgba(0, 0, 0), 40);
    Engine::Image& image = object.AddComponent<Engine::Image>();
    Engine::Button& button = AddButton(object, image);
    PellixDebugToggle& element = object.AddComponent<PellixDebugToggle>();
    element.Initialize(&label, &button, &image);
    return element;
}

PellixDebugInputField& DebugMenuCreatorTool::CreateDebugInputField(Engine::Transform& parent)
{
    Engine::GameObject& object = CreateUIObject("DebugInputField", parent);
    AddRectTransform(object);
    Engine::Text& text = AddLabel(object, "InputFieldText", "", LABEL_GREY, 40);
    // Shares the rectangle of the typed text and shows while the field is empty; half transparency
    // and italics set it apart from real input.
    Engine::Text& placeholder = AddLabel(object, "PlaceholderText", "", Rgba(50, 50, 50, 128), 40);
    placeholder.SetFontStyle(Engine::FontStyle::Italic);
    Engine::Image& image = object.AddComponent<Engine::Image>();
    Engine::InputField& field = object.AddComponent<Engine::InputField>();
    field.SetTargetGraphic(&image);
    field.SetTextComponent(&text);
    field.SetPlaceholder(&placeholder);
    field.SetSelectionColor(Rgba(168, 206, 255, 192));
    PellixDebugInputField& element = object.AddComponent<PellixDebugInputField>();
    element.Initialize(&field);
    return element;
}

Engine::Text& DebugMenuCreatorTool::CreateFillParentText(Engine::Transform& parent, const std::string& name,
                                                         const std::string& textValue, Engine::Color color,
                                                         int32_t maxSize)
{
    Engine::GameObject& object = CreateUIObject(name, parent);
    AddRectTransform(object);
    return AddTextComponent(object, textValue, color, maxSize);
}
} // namespace PXDebug
