#pragma once

namespace Engine
{
class Behaviour;
class Transform;
} // namespace Engine

namespace PXCore
{
// The facade's access to cross promotion; nothing is ever shown.
class CrossPromotionAccess
{
public:
    bool TryShowCrossPromotionAmbient(Engine::Transform& container) { return false; }
    bool TryShowCrossPromotionAmbient(Engine::Behaviour& behaviour) { return false; }
    bool TryShowCrossPromotionBootInterstitial() { return false; }
};
} // namespace PXCore
