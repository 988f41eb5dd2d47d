/*
 * Drives music and effects from one switch, reading only the music setting and redrawing from the
 * stored value after a press.
 */
#include "audio/SoundToggleWidget.h"

#include "core/AudioAccess.h"
#include "core/Umbrella.h"
#include "engine/core/Errors.h"

namespace PXGameplay
{
namespace
{
PXCore::AudioAccess& Audio()
{
    PXCore::AudioAccess* audio = PXCore::Umbrella::Audio();
    if (!audio)
        throw Engine::NullReferenceError(
            "SoundToggleWidget: the audio access object has not been initialised");
    return *audio;
}
} // namespace

void SoundToggleWidget::Start()
{
    Refresh();
}

void SoundToggleWidget::OnMusicTooglePressed()
{
    PXCore::AudioAccess& audio = Audio();
    const bool on = !audio.MusicEnabled();
    audio.SetMusicEnabled(on);
    // Effects take the music's new value, not the opposite of their own: with music on and effects
    // off, one press leaves both off.
    audio.SetSFXEnabled(on);
    Refresh();
}

void SoundToggleWidget::Refresh()
{
    const bool on = Audio().MusicEnabled();
    if (m_on)
        m_on->SetActive(on);
    if (m_off)
        m_off->SetActive(!on);
}
} // namespace PXGameplay
