#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Sprite.h"

namespace Engine
{
// A sprite (or plain colour) in a rectangle: stretched (simple), nine-sliced by the sprite's
// border (sliced; tiled draws as sliced), or partly filled (filled) horizontally, vertically or
// radially by the fill amount.
class Image : public Graphic, public ILayoutElement
{
    ENGINE_TYPE(Engine::Image, Engine::Graphic)

public:
    enum class Type
    {
        Simple,
        Sliced,
        Tiled,
        Filled
    };
    enum class FillMethod
    {
        Horizontal,
        Vertical,
        Radial90,
        Radial180,
        Radial360
    };
    // Fill origins by method, as numbers in FillOrigin(): horizontal Left 0 / Right 1; vertical
    // Bottom 0 / Top 1; radial 90 the corner BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3;
    // radial 180 the edge Bottom 0, Left 1, Top 2, Right 3; radial 360 Bottom 0, Right 1, Top 2, Left 3.
    enum class OriginHorizontal
    {
        Left,
        Right
    };
    enum class OriginVertical
    {
        Bottom,
        Top
    };
    enum class Origin90
    {
        BottomLeft,
        TopLeft,
        TopRight,
        BottomRight
    };
    enum class Origin180
    {
        Bottom,
        Left,
        Top,
        Right
    };
    enum class Origin360
    {
        Bottom,
        Right,
        Top,
        Left
    };

    Sprite* GetSprite() const { return m_sprite.Get(); }
    void SetSprite(Sprite* sprite);
    Type GetImageType() const { return m_type; }
    void SetImageType(Type type);
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve);
    bool FillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool fill);
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method);
    // 0..1, clamped.
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise);
    // One of the origin enums above as a number, by fill method.
    int32_t FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int32_t origin);
    // Sliced images divide their border by this (a border of 24 pixels at 2 is 12 units wide).
    float PixelsPerUnitMultiplier() const { return m_pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier);

    const Texture2D* MainTexture() const override;
    // Sets the size to the sprite's size in pixels.
    void SetNativeSize();

    // Layout: the preferred size is the sprite's size (the border for sliced images), 0 without one.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1.0f; }
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1.0f; }
    int32_t LayoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void GenerateSimple(VertexHelper& vh, Vec2 min, Vec2 max, Vec4 uv) const;
    void GenerateSliced(VertexHelper& vh, Vec2 min, Vec2 max) const;
    void GenerateFilled(VertexHelper& vh, Vec2 min, Vec2 max, Vec4 uv) const;
    float PixelsPerUnit() const;

    Ref<Sprite> m_sprite;                            // designer-set
    Type m_type = Type::Simple;                      // designer-set
    bool m_preserveAspect = false;                   // designer-set
    bool m_fillCenter = true;                        // designer-set
    FillMethod m_fillMethod = FillMethod::Radial360; // designer-set
    float m_fillAmount = 1.0f;                       // designer-set
    bool m_fillClockwise = true;                     // designer-set
    int32_t m_fillOrigin = 0;                        // designer-set
    float m_pixelsPerUnitMultiplier = 1.0f;          // designer-set

public:
    ENGINE_FIELDS(m_sprite, m_type, m_preserveAspect, m_fillCenter, m_fillMethod, m_fillAmount,
                  m_fillClockwise, m_fillOrigin, m_pixelsPerUnitMultiplier)
    ENGINE_FIELD_RANGES((m_fillAmount, 0, 1))
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::Image::Type, "Simple", "Sliced", "Tiled", "Filled")
ENGINE_ENUM_NAMES(Engine::Image::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360")
