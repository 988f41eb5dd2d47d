#pragma once

namespace PXGameplay
{
// Registers the progress folder's types: experience, level progress, score and their widgets
// (idempotent).
void RegisterProgressTypes();
} // namespace PXGameplay
