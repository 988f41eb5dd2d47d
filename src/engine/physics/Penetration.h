#pragma once

namespace Engine
{
class Collider;

// Whether two 3D colliders overlap where their transforms are now (not where the last physics step
// saw them), triggers and disabled colliders included; depth, when given, gets the deepest
// penetration (0 when they do not overlap). A shape that touches nothing (a hull of too few points)
// overlaps nothing.
bool ComputePenetration(const Collider& a, const Collider& b, float* depth = nullptr);
} // namespace Engine
