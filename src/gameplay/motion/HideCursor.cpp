/*
 * Hides again on each Update, so a show elsewhere lasts until the next one.
 */
#include "gameplay/motion/HideCursor.h"

#include "engine/input/Cursor.h"

namespace PXGameplay
{
void HideCursor::Update()
{
    Engine::Cursor::SetVisible(false);
}
} // namespace PXGameplay
