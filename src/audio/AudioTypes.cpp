#include "audio/AudioTypes.h"

#include "audio/AudioAutoButton.h"
#include "audio/AudioChannel.h"
#include "audio/AudioInterface.h"
#include "audio/AudioSoundList.h"
#include "audio/AudioStartUp.h"
#include "audio/SoundToggleWidget.h"
#include "core/ServiceStartUp.h"
// The interface asset names mixer snapshots: their codec must be seen before it is registered.
#include "engine/audio/AudioFieldCodecs.h"
#include "engine/core/TypeRegistration.h"

namespace PXAudio
{
void RegisterAudioTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Engine::RegisterType<AudioChannel>();
    Engine::RegisterType<AudioSoundList>();
    Engine::RegisterType<Interface::AudioInterface>();
    Engine::RegisterType<AudioAutoButton>();
    Engine::RegisterType<PXGameplay::SoundToggleWidget>();
    PXCore::RegisterServiceStartUp(PXCore::ServiceStep::AUDIO, &StartAudioService);
}
} // namespace PXAudio
