/*
 * Keeps the list of enabled renderers that the frame builder walks, and decides which material
 * each one draws with. OnEnable and OnDisable maintain the list through m_activeSlot, the
 * renderer's index in it or -1 when absent; an own material instance takes precedence over the
 * shared one.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace Engine
{
namespace
{
std::vector<Renderer*>& ActiveList()
{
    static std::vector<Renderer*> list;
    return list;
}
} // namespace

Renderer::Renderer() = default;

Renderer::~Renderer()
{
    // A renderer destroyed while enabled (DestroyImmediate of a whole tree) still leaves the list.
    OnDisable();
}

Material& Renderer::GetMaterial()
{
    if (!m_instance)
    {
        if (const Material* shared = m_material.Get())
            m_instance = shared->Clone();
        else
            m_instance = std::make_unique<Material>();
    }
    return *m_instance;
}

Ref<Material> Renderer::GetSharedMaterial() const
{
    return m_instance ? Ref<Material>(m_instance.get()) : m_material;
}

void Renderer::SetSharedMaterial(Ref<Material> material)
{
    // GetSharedMaterial() may have handed out the instance itself; going on would destroy the very
    // material being assigned.
    if (m_instance && material.Get() == m_instance.get())
        return;
    m_material = material;
    m_instance.reset();
}

void Renderer::SetMaterialInstance(std::unique_ptr<Material> instance)
{
    if (!instance)
        throw ArgumentError("Renderer.SetMaterialInstance: the instance of '" + GameObject().Name() +
                            "' is empty");
    m_instance = std::move(instance);
}

const Material* Renderer::DrawMaterial() const
{
    return m_instance ? m_instance.get() : m_material.Get();
}

const std::vector<Renderer*>& Renderer::Internal_Active()
{
    return ActiveList();
}

void Renderer::OnEnable()
{
    // A second enable must not add a second entry, as only one slot is remembered.
    if (m_activeSlot >= 0)
        return;
    auto& list = ActiveList();
    m_activeSlot = static_cast<int32_t>(list.size());
    list.push_back(this);
}

void Renderer::OnDisable()
{
    if (m_activeSlot < 0)
        return;
    auto& list = ActiveList();
    const size_t slot = static_cast<size_t>(m_activeSlot);
    // Swap-remove: draw order comes from sorting, not from this list.
    list[slot] = list.back();
    // When this renderer is the last entry, this writes its own slot, so the reset to -1 has to
    // come afterwards.
    list[slot]->m_activeSlot = static_cast<int32_t>(slot);
    list.pop_back();
    m_activeSlot = -1;
}
} // namespace Engine
