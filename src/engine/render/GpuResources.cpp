/*
 * Holds one process-wide pair of release callbacks and forwards handles to them, skipping handle 0
 * and callbacks that are not installed.
 */
#include "engine/render/GpuResources.h"

namespace Engine::Detail
{
GpuReleaseHooks& GpuHooks()
{
    static GpuReleaseHooks hooks;
    return hooks;
}

void ReleaseGpuMesh(uint32_t handle)
{
    if (handle != 0 && GpuHooks().releaseMesh)
        GpuHooks().releaseMesh(handle);
}

void ReleaseGpuTexture(uint32_t handle)
{
    if (handle != 0 && GpuHooks().releaseTexture)
        GpuHooks().releaseTexture(handle);
}
} // namespace Engine::Detail
