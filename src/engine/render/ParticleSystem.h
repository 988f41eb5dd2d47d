#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Type.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Types.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
class Mesh;

// A burst of particles emitted at once when the system's clock passes `time` (seconds into a cycle).
struct ParticleBurst
{
    ENGINE_RECORD(ParticleBurst)

public:
    float time = 0.0f;
    int32_t count = 10;
    ENGINE_FIELDS(time, count)
};

// Small particles thrown out of a cone along the object's forward: emitted at a rate and in bursts,
// each living its lifetime while gravity pulls it and its colour goes from the start colour to the end
// colour. Simulated in world space in the Update phase (no GPU needed, so tests count particles);
// drawn as camera-facing soft squares or as little cubes, all of one system in one draw call.
class ParticleSystem : public Renderer
{
    ENGINE_TYPE(Engine::ParticleSystem, Engine::Renderer)

public:
    enum class RenderMode
    {
        Billboard,
        Cube,
    };
    struct Particle
    {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
        float size;
        Color color;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    // Starts (or resumes) emitting from the start of a cycle; particles alive stay.
    void Play();
    // Stops emitting; particles alive play out their lives. clear also removes them at once.
    void Stop(bool clear = false);
    void Clear();
    // Emits this many particles now, playing or not.
    void Emit(int32_t count);
    // Advances the system by hand (the frame loop does it with the scaled frame time).
    void Simulate(float deltaTime);

    bool IsPlaying() const { return m_playing; }
    bool IsEmitting() const { return m_playing; }
    // Emitting or still showing particles.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int32_t ParticleCount() const { return static_cast<int32_t>(m_particles.size()); }
    const std::vector<Particle>& Particles() const { return m_particles; }
    // Seconds into the current cycle.
    float Time() const { return m_time; }

    float Duration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds; }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool PlayOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }
    float EmissionRate() const { return m_emissionRate; }
    void SetEmissionRate(float perSecond) { m_emissionRate = perSecond; }
    float StartLifetime() const { return m_startLifetime; }
    void SetStartLifetime(float seconds) { m_startLifetime = seconds; }
    float StartSpeed() const { return m_startSpeed; }
    void SetStartSpeed(float speed) { m_startSpeed = speed; }
    float StartSize() const { return m_startSize; }
    void SetStartSize(float size) { m_startSize = size; }
    Color StartColor() const { return m_startColor; }
    void SetStartColor(Color color) { m_startColor = color; }
    // The colour at the end of a particle's life; between start and end it is blended linearly.
    Color EndColor() const { return m_endColor; }
    void SetEndColor(Color color) { m_endColor = color; }
    void SetColorOverLifetime(Color start, Color end) { m_startColor = start, m_endColor = end; }
    // The size at the end of life as a fraction of the start size.
    float EndSizeScale() const { return m_endSizeScale; }
    void SetEndSizeScale(float scale) { m_endSizeScale = scale; }
    // Times the world's gravity (9.81 m/s^2 down).
    float GravityModifier() const { return m_gravityModifier; }
    void SetGravityModifier(float modifier) { m_gravityModifier = modifier; }
    // Half-angle of the emission cone in degrees (0: straight along forward) and its base radius.
    float ShapeAngle() const { return m_shapeAngle; }
    void SetShapeAngle(float degrees) { m_shapeAngle = degrees; }
    float ShapeRadius() const { return m_shapeRadius; }
    void SetShapeRadius(float radius) { m_shapeRadius = radius; }
    int32_t MaxParticles() const { return m_maxParticles; }
    void SetMaxParticles(int32_t count) { m_maxParticles = count; }
    const std::vector<ParticleBurst>& Bursts() const { return m_bursts; }
    void SetBursts(std::vector<ParticleBurst> bursts) { m_bursts = std::move(bursts); }
    void AddBurst(float time, int32_t count) { m_bursts.push_back({time, count}); }
    RenderMode GetRenderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }
    void SetRandomSeed(int32_t seed) { m_random.InitState(seed); }

    void Internal_Collect(DrawList& list, const Camera& camera) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ReserveParticles();
    void EmitOne();
    void BuildMesh(const Camera& camera);

    float m_duration = 5.0f;                         // designer-set
    bool m_loop = true;                              // designer-set
    bool m_playOnAwake = true;                       // designer-set
    float m_emissionRate = 10.0f;                    // designer-set: particles per second
    float m_startLifetime = 1.0f;                    // designer-set
    float m_startSpeed = 5.0f;                       // designer-set
    float m_startSize = 0.1f;                        // designer-set
    Color m_startColor{1.0f, 1.0f, 1.0f, 1.0f};      // designer-set
    Color m_endColor{1.0f, 1.0f, 1.0f, 0.0f};        // designer-set
    float m_endSizeScale = 1.0f;                     // designer-set
    float m_gravityModifier = 0.0f;                  // designer-set
    float m_shapeAngle = 25.0f;                      // designer-set
    float m_shapeRadius = 0.0f;                      // designer-set
    int32_t m_maxParticles = 1000;                   // designer-set
    std::vector<ParticleBurst> m_bursts;             // designer-set
    RenderMode m_renderMode = RenderMode::Billboard; // designer-set

    std::vector<Particle> m_particles;
    RandomGenerator m_random{12345};
    float m_time = 0.0f;
    float m_emitDebt = 0.0f;
    bool m_playing = false;
    bool m_started = false;
    std::unique_ptr<Mesh> m_mesh;
    std::vector<Vec3> m_scratchVertices;
    std::vector<Vec2> m_scratchUvs;
    std::vector<Color> m_scratchColors;
    std::vector<uint32_t> m_scratchTriangles;
    ENGINE_FIELDS(m_duration, m_loop, m_playOnAwake, m_emissionRate, m_startLifetime, m_startSpeed,
                  m_startSize, m_startColor, m_endColor, m_endSizeScale, m_gravityModifier, m_shapeAngle,
                  m_shapeRadius, m_maxParticles, m_bursts, m_renderMode)
    // Timeline and animation cues start and stop the emission by name.
    ENGINE_METHODS(Play, Stop)
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::ParticleSystem::RenderMode, "Billboard", "Cube")
