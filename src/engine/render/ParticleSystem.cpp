/*
 * Moves, ages and emits particles on the CPU, then turns the living ones into one mesh for the
 * camera that draws them. Update feeds the frame time to Simulate, which moves and removes old
 * particles before it emits new ones from the rate and the bursts. Play and Stop only switch that
 * emission; particles already alive keep moving either way. Internal_Collect rebuilds the mesh
 * from the particle list and adds it to the draw list.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
constexpr float GRAVITY = 9.81f;

// Built on first use and shared by systems that have no material of their own. Being static, it
// outlives the call, so its address can go into a draw list.
const Material& DefaultParticleMaterial()
{
    static Material material("Particles");
    return material;
}
} // namespace

ParticleSystem::ParticleSystem() : m_mesh(std::make_unique<Mesh>())
{
    SetName("ParticleSystem");
}
ParticleSystem::~ParticleSystem() = default;

// Room for the most particles the system may keep (the rate and bursts overlap in ways an estimate
// misses), so emitting in play never grows the list.
void ParticleSystem::ReserveParticles()
{
    m_particles.reserve(static_cast<size_t>(std::max(0, m_maxParticles)));
}

// Calling this while already playing changes nothing; the clock and the emission debt restart only
// from a stopped state.
void ParticleSystem::Play()
{
    if (!m_playing)
    {
        m_time = 0.0f;
        m_emitDebt = 0.0f;
        ReserveParticles();
    }
    m_playing = true;
}

void ParticleSystem::Stop(bool clear)
{
    m_playing = false;
    if (clear)
        Clear();
}

void ParticleSystem::Clear()
{
    m_particles.clear();
}

void ParticleSystem::Emit(int32_t count)
{
    // The cap is tested before each particle, so a request over the limit is cut short: 990 alive,
    // a limit of 1000 and a count of 50 add 10.
    for (int32_t i = 0; i < count && static_cast<int32_t>(m_particles.size()) < m_maxParticles; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne()
{
    const Engine::Transform& t = Transform();
    const Vec3 forward = t.Forward(), right = t.Right(), up = t.Up();
    const Vec2 spot = m_random.InsideUnitCircle() * m_shapeRadius;
    // A point in a disc of radius tan(angle), one unit ahead, gives a direction inside the cone:
    // at 25 degrees the radius is about 0.47. The clamp to 89 stays clear of 90, where the tangent
    // has no finite value.
    const Vec2 lean =
        m_random.InsideUnitCircle() * std::tan(Math::Clamp(m_shapeAngle, 0.0f, 89.0f) * Math::Deg2Rad);
    const Vec3 direction = glm::normalize(forward + right * lean.x + up * lean.y);
    Particle p;
    p.position = t.Position() + right * spot.x + up * spot.y;
    p.velocity = direction * m_startSpeed;
    p.age = 0.0f;
    // A floor above zero, because BuildMesh divides the age by the lifetime.
    p.lifetime = std::max(m_startLifetime, 1e-4f);
    p.size = m_startSize;
    p.color = m_startColor;
    m_particles.push_back(p);
}

void ParticleSystem::Simulate(float dt)
{
    if (dt <= 0.0f)
        return;
    // Particles alive before this step move first, so ones born now start at the emitter.
    const Vec3 gravity(0.0f, -GRAVITY * m_gravityModifier, 0.0f);
    for (Particle& p : m_particles)
    {
        p.age += dt;
        // Velocity is updated before position, so this step's gravity already affects this step's
        // move.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles leave before emission, so their places under m_maxParticles are free for
    // new ones in the same step. What remains has age below lifetime, which keeps the blend factor
    // in BuildMesh under 1.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!m_playing)
        return;
    const float previous = m_time;
    m_time += dt;
    // The range includes its start and excludes its end, so a burst that falls exactly between two
    // steps fires once, in the later one.
    const auto fireBursts = [this](float from, float to)
    {
        for (const ParticleBurst& b : m_bursts)
            if (b.time >= from && b.time < to)
                Emit(b.count);
    };
    // The debt carries fractions of a particle between steps. At 10 per second and 0.016 s a step
    // adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
    m_emitDebt += m_emissionRate * dt;
    // A whisker of slack so 20/s over 0.1 s is two particles despite float rounding.
    const int32_t due = static_cast<int32_t>(m_emitDebt + 1e-4f);
    m_emitDebt -= static_cast<float>(due);
    // A duration of zero or less means a cycle that never ends, which also keeps fmod below from
    // getting a zero divisor.
    if (m_time < m_duration || m_duration <= 0.0f)
    {
        fireBursts(previous, m_time);
        Emit(due);
        return;
    }
    // The step crossed the end of the cycle, so bursts are fired in two parts. With duration 5, a
    // step from 4.9 to 5.2 covers 4.9 to 5 here, then wraps the clock to 0.2 and covers 0 to 0.2.
    fireBursts(previous, m_duration);
    Emit(due);
    if (m_loop)
    {
        m_time = std::fmod(m_time - m_duration, m_duration);
        fireBursts(0.0f, m_time);
    }
    else
    {
        m_time = m_duration;
        m_playing = false;
    }
}

void ParticleSystem::OnEnable()
{
    Renderer::OnEnable();
    ReserveParticles();
    // m_started limits the automatic start to the first enable. A system stopped by hand therefore
    // stays stopped when it is disabled and enabled again.
    if (m_playOnAwake && !m_started)
        Play();
    m_started = true;
}

void ParticleSystem::OnDisable()
{
    Renderer::OnDisable();
}

void ParticleSystem::Update()
{
    Simulate(Engine::Time::DeltaTime());
}

void ParticleSystem::BuildMesh(const Camera& camera)
{
    // The scratch lists hold the buffers swapped out of the mesh last time, so they must be
    // emptied first. clear() keeps their capacity for reuse.
    m_scratchVertices.clear();
    m_scratchUvs.clear();
    m_scratchColors.clear();
    m_scratchTriangles.clear();
    const Engine::Transform& view = camera.Transform();
    const Vec3 right = view.Right(), up = view.Up(), forward = view.Forward();
    const bool cubes = m_renderMode == RenderMode::Cube;
    for (const Particle& p : m_particles)
    {
        const float life = p.age / p.lifetime;
        const Color color = Color::LerpUnclamped(p.color, m_endColor, life);
        // Half the edge length after scaling over life: size 0.1 with end scale 0.5, halfway
        // through life, gives 0.5 * 0.1 * 0.75 = 0.0375.
        const float half = 0.5f * p.size * Math::LerpUnclamped(1.0f, m_endSizeScale, life);
        // Indices count from the vertices already written, so the second square uses 4, 5, 6 and
        // 4, 6, 7.
        const uint32_t base = static_cast<uint32_t>(m_scratchVertices.size());
        if (!cubes)
        {
            const Vec3 r = right * half, u = up * half;
            m_scratchVertices.insert(m_scratchVertices.end(), {p.position - r - u, p.position + r - u,
                                                               p.position + r + u, p.position - r + u});
            m_scratchUvs.insert(m_scratchUvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
            m_scratchColors.insert(m_scratchColors.end(), {color, color, color, color});
            m_scratchTriangles.insert(m_scratchTriangles.end(),
                                      {base, base + 1, base + 2, base, base + 2, base + 3});
            continue;
        }
        // Three faces of a cube turned to the camera, shaded by hand (particles are unlit).
        const Vec3 axes[3] = {right * half, up * half, -forward * half};
        const float shade[3] = {0.8f, 1.0f, 0.65f};
        // Each axis in turn is the face's normal and the other two span it, giving the right, top
        // and camera-side faces. That is 12 vertices per cube against 4 for a square. The shade
        // scales only red, green and blue, so fading by alpha works as it does for squares.
        for (int f = 0; f < 3; ++f)
        {
            const Vec3 n = axes[f], a = axes[(f + 1) % 3], b = axes[(f + 2) % 3];
            const Vec3 c = p.position + n;
            const uint32_t k = static_cast<uint32_t>(m_scratchVertices.size());
            m_scratchVertices.insert(m_scratchVertices.end(), {c - a - b, c + a - b, c + a + b, c - a + b});
            const Color shaded(color.r * shade[f], color.g * shade[f], color.b * shade[f], color.a);
            m_scratchColors.insert(m_scratchColors.end(), {shaded, shaded, shaded, shaded});
            // The centre of the soft-dot mapping: the whole face stays opaque.
            m_scratchUvs.insert(m_scratchUvs.end(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
            m_scratchTriangles.insert(m_scratchTriangles.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
        }
    }
    m_mesh->SwapStreams(m_scratchVertices, m_scratchUvs, m_scratchColors, m_scratchTriangles);
}

void ParticleSystem::Internal_Collect(DrawList& list, const Camera& camera)
{
    if (m_particles.empty())
        return;
    // Must come before the visibility test, which reads the bounds of the mesh filled here. The
    // vertices are already in world space, hence the identity matrix for both the test and the
    // draw.
    BuildMesh(camera);
    const Mat4 identity(1.0f);
    if (!list.IsVisible(m_mesh->LocalBounds(), identity))
        return;
    const Material* material = DrawMaterial();
    list.Add(*m_mesh, material ? material : &DefaultParticleMaterial(), identity, GetInstanceID(), true);
}
} // namespace Engine
