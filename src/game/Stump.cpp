/*
 * Steps through the slices with one index, m_sliceIndex, which the queries and cut calls all go
 * by. For each slice the collider is armed, InitCut starts the cut, PhysicsSegments frees pieces,
 * and CutFinished closes it and moves the index on. After the last slice the saw is sent away, and
 * the delayed reveal ends in ShowLevelComplete.
 */
#include "game/Stump.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/paths/SplinePath.h"
#include "engine/render/Material.h"
#include "game/Chainsaw.h"
#include "game/GameManager.h"
#include "game/GameScreenManager.h"
#include "game/GameplayEvents.h"
#include "game/Sliceable.h"
#include "gameplay/motion/CoroutineUtils.h"

#include <stdexcept>
#include <string>

void Stump::Awake()
{
    m_animator = GameObject().GetComponent<Engine::Animator>();
    for (const Engine::Ref<Sliceable>& slice : m_sliceables)
        if (Sliceable* sliceable = slice.Get())
            sliceable->PrepareCut(m_cutMaterial);
    for (const Engine::Ref<Sliceable>& slice : m_sliceables)
        if (Sliceable* s = slice.Get())
            s->PrepareCut(m_cutMaterial);
    if (Engine::Ref<GameManager> manager = GameManager::Instance())
        manager->RegisterStump(this);
}

void Stump::OnDestroy()
{
    // Clears the manager's entry only if it is still this stump, so one that has registered since
    // is not wiped.
    if (Engine::Ref<GameManager> manager = GameManager::Instance(); manager && manager->Stump().Get() == this)
        manager->RegisterStump({});
}

// Null once the index has passed the last slice, which lets the callers below fall back to an
// empty result or do nothing.
Sliceable* Stump::Current() const
{
    if (m_sliceIndex < 0 || m_sliceIndex >= SliceCount())
        return nullptr;
    return m_sliceables[static_cast<size_t>(m_sliceIndex)].Get();
}

Engine::Ref<Engine::SplinePath> Stump::CutSpline() const
{
    Sliceable* slice = Current();
    return slice ? slice->Spline() : Engine::Ref<Engine::SplinePath>{};
}

Engine::Vec3 Stump::SplineStartPoint() const
{
    Sliceable* slice = Current();
    return slice ? slice->StartPoint() : Engine::Vec3{0.0f};
}

void Stump::InitCut()
{
    if (Sliceable* slice = Current())
        slice->Init(m_cutMaterial);
}

void Stump::PhysicsSegments(int32_t seg)
{
    m_sliceables.at(static_cast<size_t>(m_sliceIndex))->Slice(seg);
}

void Stump::CutFinished()
{
    // Checked before anything changes, so a call too many leaves the index alone.
    if (m_sliceIndex >= SliceCount())
        throw std::out_of_range("Stump::CutFinished: every slice of '" + GameObject().Name() +
                                "' is already cut");
    m_sliceables.at(static_cast<size_t>(m_sliceIndex))->Sliced();
    // Moves on before arming, so the collider switched on is the next slice's. With 3 slices, the
    // third cut takes the index to 3, nothing is armed and the reveal follows.
    ++m_sliceIndex;
    EnableSliceCollider();
    if (m_sliceIndex < SliceCount())
        return;

    if (Engine::Ref<GameManager> manager = GameManager::Instance())
    {
        if (Chainsaw* chainsaw = manager->Chainsaw().Get())
            chainsaw->MoveOutOfView();
    }
    StartCoroutine(PXGameplay::CoroutineUtils::Delay(REVEAL_DELAY,
                                                     [this]
                                                     {
                                                         if (m_animator)
                                                             m_animator->Play("TreeReveal");
                                                         // Sent even when there is no animator; 2 is the
                                                         // reveal view.
                                                         GameplayEvents::SendUpdateCameraViewEvent(2);
                                                     }));
}

void Stump::EnableSliceCollider()
{
    if (Sliceable* slice = Current())
        slice->EnableNext();
}

void Stump::ShowLevelComplete()
{
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::LEVEL_COMPLETE, false);
    // After the screen is up, so it hears what the level's completion gives and what that opens (a won
    // skin's pop-up) shows above it.
    GameplayEvents::SendLevelCompleteEvent();
}
