#pragma once
// A small play built in code: a stump of rings with their paths, triggers and pieces, a chainsaw on a
// spline controller, a camera with four views. Shared by the tests of the cutting play.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Types.h"
#include "engine/testing/World.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
class AnimationClip;
class Animator;
class AnimatorController;
class Camera;
class Material;
class ParticleSystem;
class Rigidbody;
class SplineController;
} // namespace Engine
class CameraController;
class Chainsaw;
class Sliceable;
class Stump;

namespace StumpTest
{
struct RigOptions
{
    int32_t slices = 3;
    int32_t controlPoints = 5; // points of each ring's path, the first one included
    float ringRadius = 1.5f;
    float ringSpacing = 1.0f; // vertical distance between rings
    // Per slice: the physicsAfter of each group (one piece each).
    std::vector<int32_t> groups{1, 2, 2, 3, 4, 0, 9};
};

class Rig
{
public:
    explicit Rig(const RigOptions& options = {});
    ~Rig();

    // The finger, fed through the engine's input simulator.
    void Press(Engine::Vec2 pos = {360.0f, 640.0f});
    void Release();
    void MoveTo(Engine::Vec2 pos);
    Engine::Vec2 Finger() const { return m_finger; }

    void Step(int32_t frames = 1) { world.Step(frames); }
    void StepSeconds(double seconds) { world.StepSeconds(seconds); }
    // Steps until `done` holds or `maxFrames` ran; returns whether it held.
    template <class F> bool StepUntil(F done, int32_t maxFrames = 2000)
    {
        for (int32_t i = 0; i < maxFrames; ++i)
        {
            if (done())
                return true;
            world.Step();
        }
        return done();
    }

    Engine::Testing::World world;
    Engine::InputSimulator input;
    Engine::Ref<Stump> stump;
    Engine::Ref<Chainsaw> chainsaw;
    Engine::Ref<Engine::SplineController> controller;
    Engine::Ref<CameraController> cameraController;
    Engine::Ref<Engine::Camera> camera;
    Engine::Ref<Engine::Material> cutMaterial;
    Engine::Ref<Engine::Material> ringMaterial; // what the rings draw with before their cut
    Engine::Ref<Engine::Animator> sawAnimator;  // "ChainsawIdle" (the default) and "ChainsawShake"
    Engine::Ref<Engine::ParticleSystem> chips;  // the saw's wood-chip effect
    std::vector<Engine::Ref<Sliceable>> slices;
    // Per slice, per group: the piece.
    std::vector<std::vector<Engine::Ref<Engine::Rigidbody>>> pieces;
    std::vector<Engine::Ref<Engine::GameObject>> destroyed; // a destroy-object per slice

private:
    Engine::Vec2 m_finger{360.0f, 640.0f};
    std::unique_ptr<Engine::Material> m_material;
    std::unique_ptr<Engine::Material> m_ringMaterial;
    std::unique_ptr<Engine::AnimationClip> m_sawClip;
    std::unique_ptr<Engine::AnimatorController> m_sawController;
};
} // namespace StumpTest
