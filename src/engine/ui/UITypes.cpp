/*
 * Puts the UI's asset and component classes into the engine's type registration in one straight
 * run, with no state and no branches. The two asset types and their loaders come first, then input
 * and grouping, drawing and mesh effects, controls, and layout. A new UI class needs its header
 * above and a line in the matching block.
 */
#include "engine/ui/UITypes.h"

#include "engine/core/TypeRegistration.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Engine
{
void RegisterUITypes()
{
    // Creatable::No registers a type while marking it as not creatable; the calls without an
    // argument take RegisterType's default.
    RegisterType<Sprite>(Creatable::No);
    RegisterType<Font>(Creatable::No);
    // The loaders are added once both asset types are registered; keep that order for a further
    // asset type.
    Sprite::RegisterLoaders();
    Font::RegisterLoaders();

    RegisterType<GraphicRaycaster>();
    RegisterType<EventSystem>();
    RegisterType<CanvasGroup>();
    RegisterType<RectMask2D>();

    RegisterType<Graphic>(Creatable::No);
    RegisterType<Image>();
    RegisterType<Text>();
    RegisterType<BaseMeshEffect>(Creatable::No);
    RegisterType<Shadow>();
    RegisterType<Outline>();

    RegisterType<Selectable>();
    RegisterType<Button>();
    RegisterType<Toggle>();
    RegisterType<ToggleGroup>();
    RegisterType<InputField>();
    // InputFieldCaret has no header of its own in the list above; its declaration arrives through
    // another one.
    RegisterType<InputFieldCaret>();
    RegisterType<Scrollbar>();
    RegisterType<ScrollRect>();

    RegisterType<LayoutGroup>(Creatable::No);
    RegisterType<HorizontalOrVerticalLayoutGroup>(Creatable::No);
    RegisterType<HorizontalLayoutGroup>();
    RegisterType<VerticalLayoutGroup>();
    RegisterType<GridLayoutGroup>();
    RegisterType<LayoutElement>();
    RegisterType<ContentSizeFitter>();
}
} // namespace Engine
