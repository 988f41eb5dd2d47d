#pragma once
#include <cstdint>

namespace Engine::Detail
{
// Lets CPU-side meshes and textures free their GPU copies when they go, without knowing about GL.
// The GL device installs the release functions while it lives; without one these do nothing.
struct GpuReleaseHooks
{
    void (*releaseMesh)(uint32_t handle) = nullptr;
    void (*releaseTexture)(uint32_t handle) = nullptr;
};
GpuReleaseHooks& GpuHooks();
void ReleaseGpuMesh(uint32_t handle);
void ReleaseGpuTexture(uint32_t handle);
} // namespace Engine::Detail
