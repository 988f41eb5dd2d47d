/*
 * Hands the gameplay kit's component classes to the engine's type registry, one RegisterType call
 * per class, in a single function. It keeps no state of its own and makes no decisions, so what is
 * registered is exactly the list in its body. Adding a class to the kit takes two edits here: its
 * header among the includes and its line in the list.
 */
#include "gameplay/kit/KitTypes.h"

#include "engine/core/GameObject.h" // complete field types for the registration
#include "engine/core/TypeRegistration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "gameplay/kit/FlockAgent.h"
#include "gameplay/kit/FlockManager.h"
#include "gameplay/kit/GhostManager.h"
#include "gameplay/kit/GhostPlayer.h"
#include "gameplay/kit/InfinityControls.h"
#include "gameplay/kit/OffsetControl.h"
#include "gameplay/kit/OnScreenIndicators.h"
#include "gameplay/kit/Pattern.h"
#include "gameplay/kit/PatternDrawer.h"
#include "gameplay/kit/PatternMovement.h"
#include "gameplay/kit/RankedPlayer.h"
#include "gameplay/kit/Ranking.h"
#include "gameplay/kit/RankingCell.h"
#include "gameplay/kit/RankingWidget.h"
#include "gameplay/kit/RealTimeRankingWidget.h"
#include "gameplay/kit/Spline.h"
#include "gameplay/kit/SplineDrawer.h"
#include "gameplay/kit/SplinePlacer.h"
#include "gameplay/kit/SwipeDetector.h"
#include "gameplay/kit/TouchArea.h"
#include "gameplay/kit/VirtualJoystick.h"
#include "gameplay/kit/showcase/KitGhostCopy.h"
#include "gameplay/kit/showcase/KitShowcase.h"

namespace PXGameplay
{
// No flag records that this has run, so a second call goes through the whole list again.
void RegisterKitTypes()
{
    Engine::RegisterType<TouchArea>();
    Engine::RegisterType<VirtualJoystick>();
    Engine::RegisterType<OffsetControl>();
    // The leading :: marks a class declared outside PXGameplay, as InfinityControls is. It also
    // keeps the lookup on the global class should the namespace ever gain one of the same name.
    Engine::RegisterType<::InfinityControls>();
    Engine::RegisterType<::SwipeDetector>();
    Engine::RegisterType<Spline>();
    Engine::RegisterType<SplineDrawer>();
    Engine::RegisterType<SplinePlacer>();
    Engine::RegisterType<PatternMovement>();
    Engine::RegisterType<Pattern>();
    Engine::RegisterType<PatternDrawer>();
    Engine::RegisterType<GhostManager>();
    Engine::RegisterType<GhostPlayer>();
    Engine::RegisterType<FlockManager>();
    Engine::RegisterType<FlockAgent>();
    Engine::RegisterType<::OnScreenIndicators>();
    Engine::RegisterType<RankedPlayer>();
    Engine::RegisterType<Ranking>();
    Engine::RegisterType<RankingCell>();
    Engine::RegisterType<RankingWidget>();
    Engine::RegisterType<RealTimeRankingWidget>();
    // The showcase classes are registered along with the kit itself, so whoever calls this
    // function gets them too.
    Engine::RegisterType<KitGhostCopy>();
    Engine::RegisterType<KitShowcase>();
}
} // namespace PXGameplay
