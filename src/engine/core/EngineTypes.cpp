#include "engine/core/EngineTypes.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Timeline.h"
#include "engine/animation/TimelineAsset.h"
#include "engine/animation/VideoPlayer.h"
#include "engine/paths/SplineController.h"
#include "engine/paths/SplinePath.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistration.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"

namespace Engine
{
void RegisterEngineTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    // Bases and the transforms: object files never add these as components.
    RegisterType<Component>(Creatable::No);
    RegisterType<Behaviour>(Creatable::No);
    RegisterType<Transform>(Creatable::No);
    RegisterType<RectTransform>(Creatable::No);
    RegisterType<GameObject>();
    // A persistent call may switch a whole object on or off.
    GameObject::StaticType().m_methods["SetActive"] = [](Object& target, const MethodArgument& argument)
    { static_cast<GameObject&>(target).SetActive(Detail::ArgumentAs<bool>(argument)); };

    RegisterType<DataAsset>(Creatable::No);
    RegisterType<TextAsset>(Creatable::No);

    RegisterType<Canvas>();
    RegisterType<CanvasScaler>();

    // Rendering: materials and meshes are assets (*.mat.json, *.mesh.json), the rest components.
    RegisterType<Material>();
    RegisterType<Mesh>();
    RegisterType<Texture2D>(Creatable::No);
    Material::RegisterLoader();
    Mesh::RegisterLoader();
    RegisterType<Renderer>(Creatable::No);
    RegisterType<MeshRenderer>();
    RegisterType<LineRenderer>();
    RegisterType<ParticleSystem>();
    RegisterType<Camera>();
    RegisterType<Light>();

    // Audio: clips (*.wav), mixers (*.mixer.json) and sources.
    RegisterAudioEngineTypes();

    // Sprites in the scene: tinted by tweens and animation (not drawn yet).
    RegisterType<SpriteRenderer>();

    // Physics: bodies and colliders (the world itself is made when the first of them is enabled).
    RegisterType<Rigidbody>();
    RegisterType<Collider>(Creatable::No);
    RegisterType<SphereCollider>();
    RegisterType<BoxCollider>();
    RegisterType<CapsuleCollider>();
    RegisterType<MeshCollider>();
    RegisterType<Collider2D>(Creatable::No);
    RegisterType<CircleCollider2D>();
    RegisterType<BoxCollider2D>();

    // Animation: clips (*.anim.json), controllers (*.controller.json) and timelines (*.timeline.json)
    // are assets; animators, timeline directors and video players run in the animation phase.
    RegisterType<AnimationClip>(Creatable::No);
    RegisterType<AnimatorController>(Creatable::No);
    RegisterType<TimelineAsset>(Creatable::No);
    AnimationClip::RegisterLoader();
    AnimatorController::RegisterLoader();
    TimelineAsset::RegisterLoader();
    RegisterType<Animator>();
    RegisterType<Timeline>();
    RegisterType<VideoPlayer>();

    // Spline paths: the chainsaw's cut paths and the controller that rides them.
    RegisterType<SplinePath>();
    RegisterType<SplineController>();

    // UI: graphics, controls, layout and the event system; sprites (*.png, *.sprite.json) and fonts
    // (*.ttf) are assets.
    RegisterUITypes();
}
} // namespace Engine
