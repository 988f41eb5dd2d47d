/*
 * Turns the enabled canvases into meshes for the renderer and answers touch queries against the
 * same object trees. UpdateNow sorts the canvases if their order changed, fits the root ones to
 * the screen, runs pending layout and then builds the dirty meshes; later steps read what earlier
 * ones set, so the order matters. Building and raycasting share one kind of walk, from a canvas's
 * object down, with the world matrix, group alpha, touch blocking and clip carried along.
 * SortCanvases keeps the drawing list and the mesh list in step, and m_orderDirty puts that work
 * off until the order is needed.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace Engine
{
namespace
{
// What a subtree inherits while the canvas is walked: the canvas groups' alpha and touch blocking,
// and the masks' clip rectangle.
struct WalkState
{
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool hasClip = false;
    // Means something only while hasClip is true.
    Rect clip;
};

// Translation times rotation times scale: scaling columns 0 to 2 of the rotation matrix applies
// the scale before the turn, and column 3 adds the position last.
Mat4 LocalMatrix(const Engine::Transform& t)
{
    const Quat rotation = t.LocalRotation();
    Mat4 m = glm::mat4_cast(rotation);
    const Vec3 s = t.LocalScale();
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(t.LocalPosition(), 1.0f);
    return m;
}

// Rectangles that do not overlap give zero size, not a negative one: x 0 to 10 against x 20 to 25
// gives x 20 and width max(0, 10 - 20) = 0.
Rect Intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The upright box around the four transformed corners. A turned rectangle gets a box larger than
// itself: a square of side 100 turned by 45 degrees gives one about 141 wide, and a turned mask
// clips to that box.
Rect ScreenBounds(const Mat4& world, const Rect& local)
{
    const Vec2 corners[4] = {
        local.Min(), {local.x, local.y + local.height}, local.Max(), {local.x + local.width, local.y}};
    Vec2 lo(1e30f), hi(-1e30f);
    for (const Vec2& c : corners)
    {
        const Vec4 p = world * Vec4(c, 0.0f, 1.0f);
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// What one object contributes to the walk. Types are told apart through the engine's type records,
// which is cheaper than dynamic_cast on this path (it runs for every object of every rebuilt canvas).
struct Parts
{
    // The first active and enabled component of its kind, or null; further ones on the same object
    // are ignored.
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    bool otherCanvas = false; // a canvas that draws on its own
};

// A canvas other than drawing that overrides sorting sets otherCanvas, and both walkers then leave
// out the whole subtree, so its content is not drawn or hit as part of drawing. StateAbove passes
// null because it does not read that flag.
Parts ScanParts(const Engine::GameObject& object, const Canvas* drawing)
{
    Parts parts;
    const auto& components = object.Components();
    for (size_t i = 1; i < components.size(); ++i) // [0] is the transform
    {
        Component* c = components[i].get();
        const TypeInfo& type = c->GetType();
        if (type.IsA(Graphic::StaticType()))
        {
            auto* graphic = static_cast<Graphic*>(c);
            if (!parts.graphic && graphic->IsActiveAndEnabled())
                parts.graphic = graphic;
        }
        else if (type.IsA(CanvasGroup::StaticType()))
        {
            auto* group = static_cast<CanvasGroup*>(c);
            if (!parts.group && group->IsActiveAndEnabled())
                parts.group = group;
        }
        else if (type.IsA(RectMask2D::StaticType()))
        {
            auto* mask = static_cast<RectMask2D*>(c);
            if (!parts.mask && mask->IsActiveAndEnabled())
                parts.mask = mask;
        }
        else if (type.IsA(Canvas::StaticType()))
        {
            auto* canvas = static_cast<Canvas*>(c);
            if (canvas != drawing && canvas->IsActiveAndEnabled() && canvas->OverrideSorting())
                parts.otherCanvas = true;
        }
    }
    return parts;
}

// Applies the canvas group and mask of one object to the state its subtree inherits.
void ApplyModifiers(const Engine::GameObject& object, const Parts& parts, const Mat4& world, WalkState& state)
{
    if (CanvasGroup* group = parts.group)
    {
        // Ignoring parent groups replaces the inherited alpha and blocking but leaves the clip
        // alone, so masks further up still cut. Otherwise alphas multiply (0.5 inside 0.5 gives
        // 0.25), and one group that does not block switches blocking off for the groups below it.
        if (group->IgnoreParentGroups())
        {
            state.alpha = group->Alpha();
            state.blocksRaycasts = group->BlocksRaycasts();
        }
        else
        {
            state.alpha *= group->Alpha();
            state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
        }
    }
    if (RectMask2D* mask = parts.mask)
    {
        auto* rect = dynamic_cast<const RectTransform*>(&object.Transform());
        if (!rect)
            return;
        Rect local = rect->GetRect();
        const Vec4 pad = mask->Padding();
        // Padding is left, bottom, right, top in x, y, z, w. A width of 100 with x 10 and z 20
        // starts 10 further right and is 100 - 10 - 20 = 70 wide.
        local = {local.x + pad.x, local.y + pad.y, local.width - pad.x - pad.z, local.height - pad.y - pad.w};
        const Rect clip = ScreenBounds(world, local);
        // The first mask sets the clip outright; masks nested in it can only narrow it.
        state.clip = state.hasClip ? Intersect(state.clip, clip) : clip;
        state.hasClip = true;
    }
}

// The groups and masks above a canvas's object (for canvases nested in other canvases).
WalkState StateAbove(const Engine::GameObject& object)
{
    std::vector<const Engine::GameObject*> chain;
    for (const Engine::GameObject* o = object.ParentObject(); o; o = o->ParentObject())
        chain.push_back(o);
    WalkState state;
    // From the outermost ancestor inwards, as in the walk itself: a group that ignores its parents
    // has to come after them to override them.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        ApplyModifiers(**it, ScanParts(**it, nullptr), (*it)->Transform().LocalToWorldMatrix(), state);
    return state;
}

// Flattens one canvas's object tree into its mesh. Visit goes depth first, a parent before its
// children and the children in list order, which is the draw order; Add appends one graphic and
// joins it to the last batch where it can.
struct MeshBuilder
{
    UICanvasMesh& mesh;
    const Canvas& drawing;

    // The state is passed by value, so a group or mask affects its own subtree and not the
    // siblings visited after it.
    void Visit(const Engine::GameObject& object, const Mat4& parentWorld, WalkState state)
    {
        if (!object.ActiveInHierarchy())
            return;
        const Parts parts = ScanParts(object, &drawing);
        if (parts.otherCanvas)
            return;
        // The object's own matrix comes before its modifiers, because a mask on this object needs
        // it to place its rectangle on screen.
        const Mat4 world = parentWorld * LocalMatrix(object.Transform());
        ApplyModifiers(object, parts, world, state);
        if (parts.graphic)
            Add(*parts.graphic, world, state);
        for (const auto& child : object.Transform().Internal_Children())
            Visit(*child, world, state);
    }

    void Add(Graphic& graphic, const Mat4& world, const WalkState& state)
    {
        // A fully faded graphic leaves before its geometry is asked for, and it does not split the
        // batch around it.
        const float alpha = state.alpha * graphic.TintColor().a;
        if (alpha <= 0.0f)
            return;
        const VertexHelper& geometry = graphic.Internal_Geometry();
        if (geometry.IndexCount() == 0)
            return;
        const Color tint = graphic.TintColor();
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        const std::vector<UIVertex>& in = geometry.Vertices();
        mesh.vertices.resize(base + in.size());
        UIVertex* out = mesh.vertices.data() + base;
        // The vertices lie at local z 0 and the mesh keeps just x and y, so six matrix entries are
        // enough. glm indexes the column first, hence world[3] for the translation.
        const float m00 = world[0][0], m10 = world[1][0], m30 = world[3][0];
        const float m01 = world[0][1], m11 = world[1][1], m31 = world[3][1];
        for (const UIVertex& v : in)
        {
            out->position = Vec2(m00 * v.position.x + m10 * v.position.y + m30,
                                 m01 * v.position.x + m11 * v.position.y + m31);
            out->uv = v.uv;
            out->color = Color(v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * alpha);
            ++out;
        }
        if (state.hasClip)
        {
            Vec2 lo(1e30f), hi(-1e30f);
            for (size_t i = base; i < mesh.vertices.size(); ++i)
            {
                lo = glm::min(lo, mesh.vertices[i].position);
                hi = glm::max(hi, mesh.vertices[i].position);
            }
            // The vertices are taken back here, before any index refers to them. A graphic that
            // merely touches the clip's edge is kept.
            if (hi.x < state.clip.x || hi.y < state.clip.y || lo.x > state.clip.x + state.clip.width ||
                lo.y > state.clip.y + state.clip.height)
            {
                mesh.vertices.resize(base); // wholly outside its mask
                return;
            }
        }
        const auto first = static_cast<uint32_t>(mesh.indices.size());
        const std::vector<uint32_t>& indices = geometry.Indices();
        mesh.indices.resize(first + indices.size());
        uint32_t* outIndex = mesh.indices.data() + first;
        // A graphic's indices count from its own first vertex: with 4 vertices already in the
        // mesh, triangle 0, 1, 2 becomes 4, 5, 6.
        for (uint32_t index : indices)
            *outIndex++ = base + index;
        const auto count = static_cast<uint32_t>(geometry.Indices().size());
        const Texture2D* texture = graphic.MainTexture();
        // Only the last batch may grow, since joining an earlier one would draw this graphic
        // beneath those in between. Textures A, B, A therefore make three batches.
        if (!mesh.batches.empty())
        {
            UIBatch& last = mesh.batches.back();
            if (last.texture == texture && last.hasClip == state.hasClip &&
                (!state.hasClip || last.clip == state.clip))
            {
                last.indexCount += count;
                return;
            }
        }
        mesh.batches.push_back({texture, state.hasClip, state.clip, first, count});
    }
};

// Walks the tree in the same order and with the same inherited state as MeshBuilder, so hits come
// out bottom to top as drawn. Each canvas needs a new walker, because depth starts at 0 and runs
// on through the recursion.
struct RaycastWalker
{
    Vec2 point;
    const Canvas& drawing;
    std::vector<RaycastResult>& out;
    int32_t depth = 0;

    void Visit(const Engine::GameObject& object, const Mat4& parentWorld, WalkState state)
    {
        if (!object.ActiveInHierarchy())
            return;
        const Parts parts = ScanParts(object, &drawing);
        if (parts.otherCanvas)
            return;
        const Mat4 world = parentWorld * LocalMatrix(object.Transform());
        ApplyModifiers(object, parts, world, state);
        // Outside a mask nothing below can be hit.
        if (state.hasClip && !state.clip.Contains(point))
            return;
        if (Graphic* graphic = parts.graphic; graphic && graphic->RaycastTarget() && state.blocksRaycasts)
        {
            // Counted for every touch target reached, whether the point hits it or not, so a
            // target drawn later has the higher number.
            ++depth;
            // The point is taken back into the graphic's own space, so a turned or scaled
            // rectangle is tested by its real shape. Raycast can still turn down a point inside
            // it.
            const Vec4 local = glm::inverse(world) * Vec4(point, 0.0f, 1.0f);
            if (graphic->GetRectTransform().GetRect().Contains(Vec2(local)) && graphic->Raycast(point))
            {
                RaycastResult hit;
                hit.gameObject = Ref<Engine::GameObject>(&graphic->GameObject());
                hit.graphic = Ref<Graphic>(graphic);
                hit.screenPosition = point;
                hit.sortingOrder = drawing.SortingOrder();
                hit.depth = depth;
                out.push_back(hit);
            }
        }
        for (const auto& child : object.Transform().Internal_Children())
            Visit(*child, world, state);
    }
};

// The matrix above the canvas, not its own: the first Visit multiplies in the canvas's local
// matrix, which would otherwise count twice.
Mat4 ParentWorld(const Canvas& canvas)
{
    const Engine::Transform* parent = canvas.Transform().Parent();
    return parent ? parent->LocalToWorldMatrix() : Mat4(1.0f);
}
} // namespace

UISystem::UISystem()
{
    SetSleeping(true);
    // The built-in font (its files read, its atlas made) comes with the start-up rather than with the
    // first frame that draws text. Made once per process; none, with its warning, when it is missing.
    Font::GetBuiltin("Arial.ttf");
}

UISystem::~UISystem()
{
    LayoutRebuilder::Internal_Reset();
    Font::Internal_ForgetGpuCopies();
}

// Asking for the system this way also wakes it from the sleep set in the constructor; Current()
// looks it up without that side effect.
UISystem& UISystem::Instance()
{
    UISystem& system = Application::SystemOf<UISystem>();
    system.SetSleeping(false);
    return system;
}

UISystem* UISystem::Current()
{
    return Application::FindSystemOf<UISystem>();
}

// Registering a canvas twice changes nothing, and it keeps its enable order. One that was removed
// and comes back gets a higher number, so it draws after others of equal sorting order.
void UISystem::Internal_Register(Canvas& canvas)
{
    for (const Ref<Canvas>& c : m_canvases)
        if (c.Get() == &canvas)
            return;
    canvas.m_enableOrder = ++m_enableCounter;
    m_canvases.emplace_back(&canvas);
    m_orderDirty = true;
}

void UISystem::Internal_Unregister(Canvas& canvas)
{
    std::erase_if(m_canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
    // The renderer may ask for the meshes before the next layout; drop this one from the list now.
    SortCanvases();
}

// Add a graphic once per running fade: entries are not compared, and two of them would advance the
// fade twice in one Animate.
void UISystem::Internal_StartFade(Graphic& graphic)
{
    m_fades.emplace_back(&graphic);
}

// m_meshes holds plain pointers to the canvases' meshes, so it must be refilled before a canvas in
// it goes away. A canvas found inactive is dropped from m_canvases too and has to register again
// to be drawn.
void UISystem::SortCanvases()
{
    std::erase_if(m_canvases, [](const Ref<Canvas>& c) { return !c || !c->IsActiveAndEnabled(); });
    m_drawing.clear();
    for (const Ref<Canvas>& ref : m_canvases)
        if (Canvas* canvas = ref.Get(); canvas && &canvas->DrawingCanvas() == canvas)
            m_drawing.push_back(ref);
    std::stable_sort(m_drawing.begin(), m_drawing.end(),
                     [](const Ref<Canvas>& a, const Ref<Canvas>& b)
                     {
                         // With sorting orders 5, 0, 0 on canvases enabled first, second and
                         // third, the second draws first, then the third, then the first.
                         if (a->SortingOrder() != b->SortingOrder())
                             return a->SortingOrder() < b->SortingOrder();
                         return a->m_enableOrder < b->m_enableOrder;
                     });
    m_meshes.clear();
    for (const Ref<Canvas>& ref : m_drawing)
    {
        // Copied here as well as in BuildMesh, because a new order alone may come without a
        // rebuild of the mesh.
        ref->Internal_Mesh().sortingOrder = ref->SortingOrder();
        m_meshes.push_back(&ref->Internal_Mesh());
    }
    m_orderDirty = false;
}

void UISystem::Animate(float deltaTime)
{
    if (m_fades.empty())
        return;
    const float unscaled = Time::UnscaledDeltaTime();
    // Advances each fade once and drops it when it reports its end or its graphic is gone.
    std::erase_if(m_fades,
                  [&](const Ref<Graphic>& ref)
                  {
                      Graphic* graphic = ref.Get();
                      return !graphic || !graphic->Internal_AdvanceFade(unscaled, deltaTime);
                  });
}

void UISystem::EnsureEventSystem()
{
    if (m_canvases.empty() || EventSystem::Current())
        return;
    try
    {
        Engine::GameObject& object = Engine::GameObject::Create("EventSystem");
        object.AddComponent<EventSystem>();
        Object::DontDestroyOnLoad(&object);
    }
    catch (const std::exception& e)
    {
        // The flag keeps the warning to one; the attempt itself is repeated at each layout while
        // there is a canvas and no event system.
        if (!m_checkedEventSystem)
            Log::Warning(std::string("UI: could not add an event system (") + e.what() +
                         "); touches reach no UI");
        m_checkedEventSystem = true;
    }
}

// The per-frame entry. The event system is added here and not in UpdateNow, so a forced update
// does not create one.
void UISystem::Layout()
{
    EnsureEventSystem();
    UpdateNow();
}

void UISystem::UpdateNow()
{
    if (m_orderDirty)
        SortCanvases();
    const Vec2 screen = Application::GetPlatform().ScreenSize();
    for (const Ref<Canvas>& ref : m_drawing)
    {
        Canvas* canvas = ref.Get();
        if (!canvas || !canvas->IsRootCanvas())
            continue;
        if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled())
        {
            const float factor = scaler->ScaleFactorFor(screen);
            if (factor != canvas->ScaleFactor())
            {
                canvas->SetScaleFactor(factor);
                continue;
            }
        }
        canvas->FitToScreen();
    }
    // Layout has to see the canvases at their fitted size, and the meshes below read the
    // rectangles it leaves.
    LayoutRebuilder::Internal_RebuildPending();
    // Tested again because a canvas registered or reordered during fitting or layout would
    // otherwise be missing or misplaced until the next update.
    if (m_orderDirty)
        SortCanvases();
    // A font atlas that fills up mid-build is cleared, which moves the glyphs every text placed
    // before: then every canvas builds again.
    const uint64_t clears = Font::Internal_AtlasClears();
    // Two passes at most, so glyphs that never fit the atlas together cannot keep the frame here
    // for ever.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        for (const Ref<Canvas>& ref : m_drawing)
            if (Canvas* canvas = ref.Get(); canvas && canvas->Internal_MeshDirty())
                BuildMesh(*canvas);
        if (Font::Internal_AtlasClears() == clears)
            break;
        for (const Ref<Canvas>& ref : m_drawing)
            if (Canvas* canvas = ref.Get())
                canvas->Internal_MarkMeshDirty();
    }
}

void UISystem::BuildMesh(Canvas& canvas)
{
    UICanvasMesh& mesh = canvas.Internal_Mesh();
    // Cleared before the walk, so a change marked while the geometry is being built stays marked
    // for a later pass.
    canvas.Internal_ClearMeshDirty();
    mesh.Clear();
    mesh.sortingOrder = canvas.SortingOrder();
    MeshBuilder builder{mesh, canvas};
    // StateAbove supplies the groups and masks over a nested canvas, which a walk starting at the
    // canvas itself does not meet.
    builder.Visit(canvas.GameObject(), ParentWorld(canvas), StateAbove(canvas.GameObject()));
    ++mesh.version;
    ++m_meshRebuilds;
}

// Walks the objects and not the built meshes, so it sees the current transforms even before the
// next layout. The walk does not test alpha.
void UISystem::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out)
{
    out.clear();
    // A canvas enabled this frame takes touches before its first layout.
    if (m_orderDirty)
        SortCanvases();
    for (const Ref<Canvas>& ref : m_drawing)
    {
        const Canvas* canvas = ref.Get();
        if (!canvas || !canvas->IsActiveAndEnabled())
            continue;
        RaycastWalker walker{screenPoint, *canvas, out};
        walker.Visit(canvas->GameObject(), ParentWorld(*canvas), StateAbove(canvas->GameObject()));
    }
    // Collected bottom-up (canvases in drawing order, graphics in draw order): the top is last.
    std::reverse(out.begin(), out.end());
}

void UISystem::Prewarm(GameObject& root)
{
    std::vector<Ref<Graphic>> graphics;
    for (Graphic* graphic : root.GetComponentsInChildren<Graphic>(true))
        graphics.emplace_back(graphic);
    if (graphics.empty())
        return;
    // Each call does one step of one graphic and returns whether work is left. A graphic whose
    // Internal_Prewarm returns true for steps 0 and 1 and false for step 2 takes three calls; then
    // next moves on and step starts again at 0. The empty check above keeps graphics[next] in
    // range on the first call.
    SceneManager::QueueLoadWork(
        [graphics = std::move(graphics), next = size_t(0), step = int32_t(0)]() mutable
        {
            // A graphic destroyed in the meantime is passed over.
            Graphic* graphic = graphics[next].Get();
            if (graphic && graphic->Internal_Prewarm(step))
                ++step;
            else
                ++next, step = 0;
            return next < graphics.size();
        });
}
} // namespace Engine
