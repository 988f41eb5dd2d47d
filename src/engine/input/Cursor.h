#pragma once

namespace Engine
{
// The system pointer over the game's window. The platform shows or hides it; the flag is kept here so
// code (and tests) can read what was last asked for. Shown until someone hides it.
class Cursor
{
public:
    static bool Visible();
    // Tells the running platform only when the flag changes (pointer-hiding code calls it every frame).
    static void SetVisible(bool visible);
};
} // namespace Engine
