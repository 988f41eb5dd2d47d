#pragma once
#include <cstdint>

namespace Engine
{
class RectTransform;

// Runs the layout: for each dirty layout root, the sizes children ask for are gathered bottom-up and
// the rectangles set top-down, width first, then height. Marking is cheap and deduplicated; the UI
// system rebuilds the marked roots once a frame, before the canvas meshes are built.
class LayoutRebuilder
{
public:
    LayoutRebuilder() = delete;

    // Marks the layout that `rect` belongs to: the outermost enabled layout group above it (or `rect`
    // itself when it has a layout controller). Does nothing while a rebuild is running, since the
    // rebuild itself moves rectangles.
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Lays out `rect` and everything below it now.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // Rebuilds every marked root (the UI system calls this each frame). True when anything was rebuilt.
    static bool Internal_RebuildPending();
    static bool Internal_HasPending();
    static bool IsRebuilding();
    // Drops every mark (the application ends).
    static void Internal_Reset();
};
} // namespace Engine
