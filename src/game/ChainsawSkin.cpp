/*
 * Swaps the saw's visible parts for copies of a skin template's children. Start and the equip
 * event both lead to RebuildFromEquipped, which ignores the event's id and asks the catalogue for
 * the equipped skin, so both take the same path into Rebuild.
 */
#include "game/ChainsawSkin.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "gameplay/cosmetics/CosmeticManager.h"
#include "gameplay/cosmetics/UnlockManager.h"

#include <vector>

void ChainsawSkin::Awake()
{
    PXGameplay::UnlockManager::CosmeticEquipped.Add({this, &ChainsawSkin::OnCosmeticEquipped});
}

void ChainsawSkin::OnDestroy()
{
    PXGameplay::UnlockManager::CosmeticEquipped.Remove({this, &ChainsawSkin::OnCosmeticEquipped});
}

void ChainsawSkin::Start()
{
    RebuildFromEquipped();
}

void ChainsawSkin::OnCosmeticEquipped(const std::string&)
{
    RebuildFromEquipped();
}

void ChainsawSkin::RebuildFromEquipped()
{
    Engine::Ref<PXGameplay::CosmeticManager> catalogue = PXGameplay::CosmeticManager::Instance();
    if (catalogue && catalogue->Configured())
        Rebuild(catalogue->GetEquipped());
}

void ChainsawSkin::Rebuild(const Engine::Ref<Engine::GameObject>& skin)
{
    Engine::Transform* saw = m_saw.Get();
    // Checked before anything is removed, so a missing template leaves the present parts in place.
    if (!skin || !saw)
        return;
    // The old parts go now, switched off so they are not drawn in the frame they still exist.
    std::vector<Engine::GameObject*> old;
    // Collected first, because detaching a part changes the child list being walked.
    for (int32_t i = 0; i < saw->ChildCount(); ++i)
        old.push_back(&saw->GetChild(i).GameObject());
    for (Engine::GameObject* part : old)
    {
        part->SetActive(false);
        part->Transform().SetParent(nullptr, false);
        Engine::Object::Destroy(part);
    }
    // The parts sit directly under the saw, where the animations find them ("Saw/Blade").
    Engine::GameObject& built = Engine::Instantiate(*skin, saw, false);
    // Index 0 is taken every time, since each move shortens the list. The emptied root is then
    // detached and destroyed.
    while (built.Transform().ChildCount() > 0)
        built.Transform().GetChild(0).SetParent(saw, false);
    built.Transform().SetParent(nullptr, false);
    Engine::Object::Destroy(&built);
    // The animator was bound to the parts just removed, so it has to look up its targets again.
    if (Engine::Animator* animator = GameObject().GetComponent<Engine::Animator>())
        animator->Rebind();
}
