/*
 * Builds the audio manager at start-up, gives it the bootstrap's interface asset and then
 * publishes it; with no usable asset the delegate is null and the start-up goes on.
 */
#include "audio/AudioStartUp.h"

#include "audio/AudioManager.h"
#include "core/ServiceStartUp.h"
#include "core/Umbrella.h"
#include "core/debugging/Debugger.h"
#include "engine/assets/DataAsset.h"

#include <memory>

namespace PXAudio
{
void StartAudioService(PXCore::ServiceStartUpContext& context)
{
    Engine::DataAsset* asset = context.AudioInterface();
    // The cast gives null both for no asset and for an asset of another type; only the second case
    // is logged.
    auto* audioInterface = dynamic_cast<AudioManager::IDelegate*>(asset);
    if (asset && !audioInterface)
        Debugger::Log("start-up: the audio interface asset \"" + asset->Name() + "\" is a " +
                          asset->GetType().Name() + ", not an audio interface; audio has no channels",
                      Debugger::ERROR, SharedSystems::CORE);
    AudioManager& manager = context.Keep(std::make_unique<AudioManager>());
    // Done before publishing, so code that comes through the facade finds the manager already
    // initialised.
    manager.Initialise(audioInterface);
    PXCore::Umbrella::InitialiseAudioUmbrella(&manager);
}
} // namespace PXAudio
