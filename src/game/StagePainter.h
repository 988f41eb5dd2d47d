#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine
{
class Camera;
class Material;
} // namespace Engine
class StumpPalette;

// Colours the loaded stage with its level's palette: the stage materials that every stage scene
// shares (so a stage loaded later wears the colours too) and the camera's background, the sky.
class StagePainter : public Engine::Behaviour
{
    ENGINE_TYPE(StagePainter, Engine::Behaviour)

public:
    // The dark rings are the wood a shade darker, and the cut face of a ring a shade lighter.
    static constexpr float DARK_WOOD = 0.88f;
    static constexpr float CUT_FACE_LIGHTEN = 0.35f;

    void Paint(const StumpPalette& palette);

private:
    Engine::Ref<Engine::Camera> m_camera;      // designer-set
    Engine::Ref<Engine::Material> m_ground;    // designer-set
    Engine::Ref<Engine::Material> m_leaves;    // designer-set
    Engine::Ref<Engine::Material> m_bark;      // designer-set
    Engine::Ref<Engine::Material> m_woodLight; // designer-set
    Engine::Ref<Engine::Material> m_woodDark;  // designer-set
    Engine::Ref<Engine::Material> m_cut;       // designer-set
    Engine::Ref<Engine::Material> m_carving;   // designer-set

    ENGINE_FIELDS(m_camera, m_ground, m_leaves, m_bark, m_woodLight, m_woodDark, m_cut, m_carving)
};
