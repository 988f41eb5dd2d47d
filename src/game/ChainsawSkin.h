#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <string>

namespace Engine
{
class GameObject;
class Transform;
} // namespace Engine

// Dresses the saw in the equipped skin: the parts under the saw's visual are replaced by the skin
// template's, when the saw starts and whenever another skin is equipped.
class ChainsawSkin : public Engine::Behaviour
{
    ENGINE_TYPE(ChainsawSkin, Engine::Behaviour)

public:
    // Builds the visual from this template now; nothing without a template.
    void Rebuild(const Engine::Ref<Engine::GameObject>& skin);
    void SetSaw(Engine::Ref<Engine::Transform> saw) { m_saw = saw; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnCosmeticEquipped(const std::string& clientID);
    void RebuildFromEquipped();

    Engine::Ref<Engine::Transform> m_saw; // designer-set: the visual the skin's parts go under
    ENGINE_FIELDS(m_saw)
};
