/*
 * Builds the mesh of a sprite or plain rectangle and reports its preferred size to layout.
 * OnPopulateMesh takes the rectangle, shrinks it if the aspect is to be kept, and hands it to the
 * simple, sliced or filled generator. PixelsPerUnit is the shared scale between sprite pixels and
 * canvas units, used for the native size, the preferred sizes and the sliced borders. Setters that
 * can alter the preferred size or the texture mark everything dirty, while those that alter just
 * the shape of the mesh mark the vertices.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
constexpr float PI = 3.14159265358979f;

// Maps a point in the rectangle linearly to the sprite's UV range (x, y the low corner, z, w the
// high one). Halfway across a range of 0.2 to 0.6 gives 0.4. An axis of zero size takes the low
// edge instead of dividing by zero.
Vec2 MapUV(Vec2 p, Vec2 min, Vec2 max, const Vec4& uv)
{
    const Vec2 size = max - min;
    const Vec2 t((size.x != 0.0f ? (p.x - min.x) / size.x : 0.0f),
                 (size.y != 0.0f ? (p.y - min.y) / size.y : 0.0f));
    return {uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y};
}

// Where a ray from `from` inside the rectangle leaves it.
Vec2 Exit(Vec2 from, Vec2 direction, Vec2 min, Vec2 max)
{
    float t = 1e30f;
    for (int axis = 0; axis < 2; ++axis)
    {
        // A component near zero is skipped, as the ray runs along that pair of sides. Cosine of 90
        // degrees comes out tiny but not exactly zero, hence the threshold.
        if (direction[axis] > 1e-6f)
            t = std::min(t, (max[axis] - from[axis]) / direction[axis]);
        else if (direction[axis] < -1e-6f)
            t = std::min(t, (min[axis] - from[axis]) / direction[axis]);
    }
    return from + direction * t;
}
} // namespace

void Image::SetSprite(Sprite* sprite)
{
    if (sprite == m_sprite.Get())
        return;
    m_sprite = Ref<Sprite>(sprite);
    SetAllDirty();
}

void Image::SetImageType(Type type)
{
    m_type = type, SetAllDirty();
}
void Image::SetPreserveAspect(bool preserve)
{
    m_preserveAspect = preserve, SetVerticesDirty();
}
void Image::SetFillCenter(bool fill)
{
    m_fillCenter = fill, SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod method)
{
    m_fillMethod = method, SetVerticesDirty();
}
void Image::SetFillClockwise(bool clockwise)
{
    m_fillClockwise = clockwise, SetVerticesDirty();
}
void Image::SetFillOrigin(int32_t origin)
{
    m_fillOrigin = origin, SetVerticesDirty();
}
void Image::SetPixelsPerUnitMultiplier(float multiplier)
{
    // The floor keeps the multiplier from turning PixelsPerUnit, a divisor, into zero or a
    // negative number.
    m_pixelsPerUnitMultiplier = std::max(0.01f, multiplier);
    SetAllDirty();
}

void Image::SetFillAmount(float amount)
{
    amount = std::clamp(amount, 0.0f, 1.0f);
    // Compared after clamping, so setting 1.5 on a full image causes no rebuild.
    if (amount == m_fillAmount)
        return;
    m_fillAmount = amount;
    SetVerticesDirty();
}

const Texture2D* Image::MainTexture() const
{
    Sprite* sprite = m_sprite.Get();
    return sprite ? sprite->Texture() : nullptr;
}

float Image::PixelsPerUnit() const
{
    Sprite* sprite = m_sprite.Get();
    // Canvas units are pixels at 100 sprite pixels per unit.
    const float spritePixelsPerUnit = sprite ? sprite->PixelsPerUnit() / 100.0f : 1.0f;
    // A sprite at 200 pixels per unit with multiplier 1 gives 2, so 64 sprite pixels cover 32
    // canvas units.
    return spritePixelsPerUnit * m_pixelsPerUnitMultiplier;
}

void Image::SetNativeSize()
{
    Sprite* sprite = m_sprite.Get();
    if (!sprite)
        return;
    const Vec2 size = sprite->TextureRect().Size() / PixelsPerUnit();
    RectTransform& rect = GetRectTransform();
    // The anchors are brought together first, so that the size delta alone is the size and no
    // stretch from the parent is added.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta(size);
}

float Image::PreferredWidth() const
{
    Sprite* sprite = m_sprite.Get();
    if (!sprite)
        return 0.0f;
    // The centre may shrink to nothing, so just the left and right borders need room. A sprite
    // without a border therefore prefers 0 for these types.
    if (m_type == Type::Sliced || m_type == Type::Tiled)
        return (sprite->Border().x + sprite->Border().z) / PixelsPerUnit();
    return sprite->TextureRect().width / PixelsPerUnit();
}

float Image::PreferredHeight() const
{
    Sprite* sprite = m_sprite.Get();
    if (!sprite)
        return 0.0f;
    if (m_type == Type::Sliced || m_type == Type::Tiled)
        return (sprite->Border().y + sprite->Border().w) / PixelsPerUnit();
    return sprite->TextureRect().height / PixelsPerUnit();
}

void Image::OnPopulateMesh(VertexHelper& vh)
{
    const Engine::Rect r = GetRectTransform().GetRect();
    Vec2 min = r.Min(), max = r.Max();
    Sprite* sprite = m_sprite.Get();
    const Vec4 uv = sprite ? sprite->OuterUV() : Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    // Sliced and tiled images ignore the aspect setting, since their centre is meant to stretch.
    if (sprite && m_preserveAspect && (m_type == Type::Simple || m_type == Type::Filled))
    {
        // Shrinks towards the pivot so the sprite keeps its shape.
        const Vec2 spriteSize = sprite->TextureRect().Size();
        const Vec2 pivot = GetRectTransform().Pivot();
        if (spriteSize.x > 0.0f && spriteSize.y > 0.0f && r.width > 0.0f && r.height > 0.0f)
        {
            const float spriteRatio = spriteSize.x / spriteSize.y;
            const float rectRatio = r.width / r.height;
            // The sprite is wider than the rectangle, so the height gives way. A 200 by 100 sprite
            // in a 100 by 100 rectangle becomes 50 high, and a pivot of 0.5 moves the bottom up by
            // 25.
            if (spriteRatio > rectRatio)
            {
                const float height = r.width / spriteRatio;
                min.y += (r.height - height) * pivot.y;
                max.y = min.y + height;
            }
            else
            {
                const float width = r.height * spriteRatio;
                min.x += (r.width - width) * pivot.x;
                max.x = min.x + width;
            }
        }
    }
    switch (m_type)
    {
    case Type::Sliced:
    case Type::Tiled:
        // GenerateSliced dereferences the sprite without a check, so this test has to stay in
        // front of it.
        if (sprite && sprite->HasBorder())
            GenerateSliced(vh, min, max);
        else
            GenerateSimple(vh, min, max, uv);
        break;
    case Type::Filled:
        GenerateFilled(vh, min, max, uv);
        break;
    case Type::Simple:
        GenerateSimple(vh, min, max, uv);
        break;
    }
}

void Image::GenerateSimple(VertexHelper& vh, Vec2 min, Vec2 max, Vec4 uv) const
{
    vh.AddRect(min, max, Color(), {uv.x, uv.y}, {uv.z, uv.w});
}

void Image::GenerateSliced(VertexHelper& vh, Vec2 min, Vec2 max) const
{
    const Sprite& sprite = *m_sprite.Get();
    Vec4 border = sprite.Border() / PixelsPerUnit();
    // Borders wider than the rectangle shrink in proportion, so opposite borders meet in the middle.
    const Vec2 size = max - min;
    for (int axis = 0; axis < 2; ++axis)
    {
        const float combined = border[axis] + border[axis + 2];
        if (size[axis] < combined && combined > 0.0f)
        {
            // Borders of 30 and 10 in a width of 20 give k 0.5, so they become 15 and 5.
            const float k = size[axis] / combined;
            border[axis] *= k;
            border[axis + 2] *= k;
        }
    }
    const Vec4 outer = sprite.OuterUV();
    const Vec4 inner = sprite.InnerUV();
    // Four grid lines per axis bound the nine cells. The UV lines stay at the sprite's own border,
    // so shrunken borders squeeze the picture rather than crop it.
    const float xs[4] = {min.x, min.x + border.x, max.x - border.z, max.x};
    const float ys[4] = {min.y, min.y + border.y, max.y - border.w, max.y};
    const float us[4] = {outer.x, inner.x, inner.z, outer.z};
    const float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
        {
            if (!m_fillCenter && x == 1 && y == 1)
                continue;
            // Leaves out cells without area, such as the middle ones where two borders meet.
            if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f)
                continue;
            vh.AddRect({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, Color(), {us[x], vs[y]},
                       {us[x + 1], vs[y + 1]});
        }
}

void Image::GenerateFilled(VertexHelper& vh, Vec2 min, Vec2 max, Vec4 uv) const
{
    if (m_fillAmount <= 0.0f)
        return;
    if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical)
    {
        // Position and UV are cut by the same fraction, so the sprite is uncovered rather than
        // squashed. At 0.25 from the right, a width of 200 shows its last 50 units with the last
        // quarter of the UV range.
        const int axis = m_fillMethod == FillMethod::Horizontal ? 0 : 1;
        Vec2 a = min, b = max;
        Vec4 u = uv;
        const float length = (max[axis] - min[axis]) * m_fillAmount;
        const float uvLength = (uv[axis + 2] - uv[axis]) * m_fillAmount;
        if (m_fillOrigin == 1) // right or top
        {
            a[axis] = max[axis] - length;
            u[axis] = uv[axis + 2] - uvLength;
        }
        else
        {
            b[axis] = min[axis] + length;
            u[axis + 2] = uv[axis] + uvLength;
        }
        vh.AddRect(a, b, Color(), {u.x, u.y}, {u.z, u.w});
        return;
    }
    // A full sweep is the whole rectangle, and here it also avoids a fan whose start and end
    // coincide.
    if (m_fillAmount >= 1.0f)
    {
        GenerateSimple(vh, min, max, uv);
        return;
    }
    // Radial: a fan from the centre (or the origin edge's middle, or the origin corner) over the
    // swept part of the rectangle; clockwise sweeps turn towards negative angles (y is up).
    Vec2 center = (min + max) * 0.5f;
    float start = 0.0f, sweep = 0.0f;
    // The origin can be set to any number but indexes arrays of four below.
    const int origin = std::clamp(m_fillOrigin, 0, 3);
    const float dir = m_fillClockwise ? -1.0f : 1.0f;
    if (m_fillMethod == FillMethod::Radial360)
    {
        // Origins 0 to 3 start at -90, 0, 90 and 180 degrees: bottom, right, top, left.
        start = -90.0f + 90.0f * static_cast<float>(origin);
        sweep = 360.0f * m_fillAmount * dir;
    }
    else if (m_fillMethod == FillMethod::Radial180)
    {
        const Vec2 mids[4] = {{center.x, min.y}, {min.x, center.y}, {center.x, max.y}, {max.x, center.y}};
        center = mids[origin];
        // From the bottom edge, clockwise starts at 180 degrees and counter-clockwise at 0, so
        // both cover the half that faces into the rectangle.
        start = 180.0f - 90.0f * static_cast<float>(origin) - (m_fillClockwise ? 0.0f : 180.0f);
        sweep = 180.0f * m_fillAmount * dir;
    }
    else
    {
        const Vec2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
        center = corners[origin];
        // The same idea for a quarter: from the bottom left corner, clockwise runs from 90 down to
        // 0, counter-clockwise from 0 up to 90.
        start = 90.0f - 90.0f * static_cast<float>(origin) - (m_fillClockwise ? 0.0f : 90.0f);
        sweep = 90.0f * m_fillAmount * dir;
    }
    auto direction = [](float degrees)
    {
        const float rad = degrees * PI / 180.0f;
        return Vec2(std::cos(rad), std::sin(rad));
    };
    // The boundary points: where the sweep starts, every corner it passes, where it ends.
    struct Point
    {
        float along;
        Vec2 position;
    };
    // Six is the limit: start, up to four corners, end.
    Point points[6];
    int count = 0;
    points[count++] = {0.0f, Exit(center, direction(start), min, max)};
    const Vec2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    const float extent = std::abs(sweep);
    for (const Vec2& corner : corners)
    {
        const Vec2 d = corner - center;
        // In a Radial90 fill one corner is the centre itself and has no angle.
        if (d.x * d.x + d.y * d.y < 1e-8f)
            continue;
        float angle = std::atan2(d.y, d.x) * 180.0f / PI;
        // Degrees from the start in the direction of the sweep; 720 keeps the value positive for
        // fmod. Clockwise from -90, a corner at 135 gives -225 + 720 = 495, which wraps to 135.
        float along = std::fmod((angle - start) * dir + 720.0f, 360.0f);
        // Corners at either end are dropped, as the start and end points already stand there and
        // would add triangles without area.
        if (along > 1e-4f && along < extent - 1e-4f)
            points[count++] = {along, corner};
    }
    // Corners come in a fixed order, but the fan needs them along the sweep. The start point stays
    // outside the sort, and the end is appended after it.
    std::sort(points + 1, points + count, [](const Point& a, const Point& b) { return a.along < b.along; });
    points[count++] = {extent, Exit(center, direction(start + sweep), min, max)};
    const Engine::Color color = Color();
    // Indices count from here because the helper may already hold vertices.
    const auto base = static_cast<uint32_t>(vh.VertexCount());
    vh.AddVert(center, color, MapUV(center, min, max, uv));
    for (int i = 0; i < count; ++i)
        vh.AddVert(points[i].position, color, MapUV(points[i].position, min, max, uv));
    for (int i = 0; i + 1 < count; ++i)
        vh.AddTriangle(base, base + 1 + static_cast<uint32_t>(i), base + 2 + static_cast<uint32_t>(i));
}
} // namespace Engine
