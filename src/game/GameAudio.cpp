/*
 * Derives the sounds by polling the saw, the stump and the stump's animator every frame, with no
 * calls from them. The members remember what was last played or counted, so a sound starts on a
 * change and not on every frame the state lasts.
 */
#include "game/GameAudio.h"

#include "core/Pellix.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/paths/SplinePath.h"
#include "game/Chainsaw.h"
#include "game/GameManager.h"
#include "game/Sliceable.h"
#include "game/Stump.h"
#include "haptics/HapticsManager.h"

void GameAudio::Start()
{
    Pellix::PlayMusic(m_music);
}

void GameAudio::OnDestroy()
{
    // Stops the effects channel only if a loop of this object is on it.
    if (m_loop != Loop::None)
        Pellix::StopSFX();
}

void GameAudio::Update()
{
    Chainsaw* saw = nullptr;
    if (Engine::Ref<GameManager> manager = GameManager::Instance())
        saw = manager->Chainsaw().Get();
    Loop wanted = Loop::None;
    // The cutting loop needs both an open cut and a held pointer; a saw being dragged or gliding
    // idles.
    if (saw && !saw->Finished() && saw->CurrentSpline())
        wanted = saw->CanCut() && Engine::Input::GetMouseButton(0) ? Loop::Cut : Loop::Idle;
    if (wanted != m_loop)
    {
        m_loop = wanted;
        if (wanted == Loop::None)
            Pellix::StopSFX();
        else
            Pellix::PlaySFX(wanted == Loop::Cut ? m_cut : m_idle, 0, true, true);
    }

    // Found once: the stump lives in this scene, so a search is needed only after it was replaced.
    if (!m_stump)
        m_stump = Engine::Object::FindObjectOfType<Stump>();
    Stump* stump = m_stump.Get();
    if (!stump)
        return;
    int32_t released = 0;
    for (int32_t s = 0; s < stump->SliceCount(); ++s)
        if (Sliceable* slice = stump->GetSlice(s).Get())
            released += slice->ReleasedCount();
    // The total over all slices is compared, so a rise from 3 to 7 in one frame gives one crack
    // and one tick.
    if (released > m_released)
    {
        Pellix::PlayOneShotSFX(m_crack);
        Pellix::TriggerHaptics(PXHaptics::Haptics::HapticsManager::HapticType::LIGHT);
        m_released = released;
    }
    // Polled until the reveal state is first seen, then never again, so the chime plays once.
    if (!m_revealed)
        if (Engine::Animator* animator = stump->GameObject().GetComponent<Engine::Animator>())
            if (animator->LayerCount() > 0 && animator->GetCurrentAnimatorStateInfo(0).IsName("TreeReveal"))
            {
                m_revealed = true;
                Pellix::PlayOneShotSFX(m_chime);
            }
}
