#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
class Camera;
class Material;
class DrawList;

// World-space axis-aligned box.
struct Bounds
{
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
};

// Something drawn in the 3D scene with one material. GetSharedMaterial() is the material the renderer
// draws with (an asset many renderers share, or this renderer's own instance once GetMaterial() made
// one); GetMaterial() makes that instance on first use, so changing it changes this renderer only.
class Renderer : public Behaviour
{
    ENGINE_TYPE(Engine::Renderer, Engine::Behaviour)

public:
    Renderer();
    ~Renderer() override;

    // This renderer's own material: a copy of the shared one (a default lit material when none is
    // set), made on first use and kept until another material is assigned.
    Material& GetMaterial();
    Ref<Material> GetSharedMaterial() const;
    // Assigns a material to draw with; drops an instance GetMaterial() made earlier.
    void SetSharedMaterial(Ref<Material> material);
    void SetMaterial(Ref<Material> material) { SetSharedMaterial(material); }
    bool HasMaterialInstance() const { return m_instance != nullptr; }
    // Takes `instance` (a copy of the shared material made ahead of time, at a load) as the renderer's
    // own material, so that a GetMaterial() in play makes nothing. ArgumentError when it is empty.
    void SetMaterialInstance(std::unique_ptr<Material> instance);

    // Drawn only when enabled on an active object.
    bool IsVisible() const { return IsActiveAndEnabled(); }

    // The frame builder's entry: adds what this renderer draws as seen by `camera`. Renderers that
    // build their geometry per frame (particles, lines) rebuild it here.
    virtual void Internal_Collect(DrawList& list, const Camera& camera) = 0;

    // Every renderer that is enabled on an active object, in enable order (holes compacted at once).
    static const std::vector<Renderer*>& Internal_Active();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The material to draw with this frame (instance or shared); none when there is none.
    const Material* DrawMaterial() const;

private:
    Ref<Material> m_material; // designer-set
    std::unique_ptr<Material> m_instance;
    int32_t m_activeSlot = -1;
    ENGINE_FIELDS(m_material)
};
} // namespace Engine
