/*
 * Plays a clip by index on the next audio source in turn. The newest created module registers
 * itself as Instance, and both PlayClip forms end in the one with a volume, which checks the clip
 * index and the sources before it touches the rotation.
 */
#include "game/services/SoundModule.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void SoundModule::Describe(platform::TypeBuilder<SoundModule>& type) {
    // PlayClip is overloaded, so the cast selects the form with the index alone, which plays at
    // volume 1.
    type.Field("sources", &SoundModule::sources)
        .Field("clips", &SoundModule::clips)
        .Operation("PlayClip", static_cast<void (SoundModule::*)(int)>(&SoundModule::PlayClip));
}

void SoundModule::OnCreated() {
    Instance = this;
}

void SoundModule::PlayClip(int index) {
    PlayClip(index, 1.0f);
}

void SoundModule::PlayClip(int index, float volume) {
    if (index < 0 || index >= static_cast<int>(clips.size())) {
        platform::Log::Error("[sound] " + object().name() + " has no clip " + std::to_string(index) +
                             " (it has " + std::to_string(clips.size()) + "); nothing is played");
        return;
    }
    if (sources.empty()) {
        platform::Log::Error("[sound] " + object().name() + " has no audio sources; clip " + clips[index] +
                             " is not played");
        return;
    }
    // The list is public and may have become shorter since the last call: a counter of 4 with 3
    // sources left would read past the end.
    if (sourceCounter >= static_cast<int>(sources.size()))
        sourceCounter = 0;  // the list shrank
    if (platform::AudioSource* source = sources[sourceCounter].get()) {
        source->PlayOneShot(platform::AudioClip{clips[index]}, volume);
    } else {
        platform::Log::Warning("[sound] audio source " + std::to_string(sourceCounter) + " of " +
                               object().name() + " is gone; clip " + clips[index] + " is skipped");
    }
    // Advances past a missing source too, so it costs one clip and the next call tries its
    // neighbour. Three sources are used as 0, 1, 2, 0.
    sourceCounter = (sourceCounter + 1) % static_cast<int>(sources.size());
}

}  // namespace game
