/*
 * Registers the types that animation tests use and builds their simple one-curve clip.
 */
#include "AnimationTestKit.h"

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistration.h"

namespace AnimationTestKit
{
void RegisterTypes()
{
    Engine::RegisterEngineTypes();
    Engine::RegisterType<Receiver>();
}

std::unique_ptr<Engine::AnimationClip> MoveX(float length, float from, float to, bool loop,
                                             const std::string& path)
{
    auto clip = std::make_unique<Engine::AnimationClip>();
    clip->SetName("MoveX");
    // Equal from and to values give a constant curve, which the layer test uses to hold x at 50.
    clip->SetCurve(path, "Engine::Transform", "localPosition.x",
                   Engine::AnimationCurve::Linear(0.0f, from, length, to));
    clip->SetLength(length);
    clip->SetLooping(loop);
    return clip;
}
} // namespace AnimationTestKit
