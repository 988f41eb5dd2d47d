#pragma once
#include "engine/core/Application.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/ui/UIMesh.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Canvas;
class GameObject;
class Graphic;

// One hit of a raycast against the UI: the graphic's object and where it was hit.
struct RaycastResult
{
    Ref<Engine::GameObject> gameObject;
    Ref<Graphic> graphic;
    Vec2 screenPosition{0.0f};
    int32_t sortingOrder = 0;
    int32_t depth = 0; // draw position within its canvas; higher is on top
};

// The UI's part of the frame loop. Once a frame (Layout phase, after LateUpdate) it fits the root
// canvases to the screen, runs the layout of dirty rectangles and rebuilds the meshes of canvases
// whose graphics, rectangles or order changed; a frame where nothing changed costs a few checks.
// The renderer draws CanvasMeshes(). Once a canvas is enabled it also gives the scene an EventSystem
// when none is there.
class UISystem final : public EngineSystem
{
public:
    static constexpr SystemSlot SLOT = SystemSlot::UI;

    UISystem();
    ~UISystem() override;

    // The running application's UI system (made at start-up); InvalidOperationError when none runs.
    static UISystem& Instance();
    // None when no application runs.
    static UISystem* Current();

    void Animate(float deltaTime) override;
    void Layout() override;

    // The meshes of the canvases to draw, lowest sorting order first.
    const std::vector<const UICanvasMesh*>& CanvasMeshes() const { return m_meshes; }
    // Every touch-target graphic under a screen point, top-most first (canvases by sorting order,
    // then draw order). Graphics under a canvas group that blocks no touches, outside a mask's
    // rectangle, or on inactive objects are not hit.
    void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out);
    // Layout and meshes now (Canvas::ForceUpdateCanvases).
    void UpdateNow();
    // Builds the geometry of every graphic under root, switched on or off, a graphic a step within the
    // scene load budget (SceneManager::QueueLoadWork): a part shown later in play (a hint, a pop-up's
    // label, a counter's new digits) draws without building lists or rasterising glyphs then.
    static void Prewarm(GameObject& root);
    // How many canvas meshes were rebuilt since start (for tests and benchmarks).
    uint64_t MeshRebuildCount() const { return m_meshRebuilds; }

    void Internal_Register(Canvas& canvas);
    void Internal_Unregister(Canvas& canvas);
    void Internal_SortingChanged() { m_orderDirty = true; }
    void Internal_StartFade(Graphic& graphic);

private:
    void SortCanvases();
    void BuildMesh(Canvas& canvas);
    void EnsureEventSystem();

    std::vector<Ref<Canvas>> m_canvases;       // enabled canvases in enable order
    std::vector<Ref<Canvas>> m_drawing;        // canvases that own a mesh, in sorting order
    std::vector<const UICanvasMesh*> m_meshes; // their meshes
    std::vector<Ref<Graphic>> m_fades;
    uint64_t m_enableCounter = 0;
    uint64_t m_meshRebuilds = 0;
    bool m_orderDirty = true;
    bool m_checkedEventSystem = false;
};
} // namespace Engine
