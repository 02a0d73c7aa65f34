#include "platform/feedback/Audio.h"

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

void Audio::Play(const std::string& sourceName, const AudioClip& clip, float volume) {
    if (muted_)
        return;
    played_.push_back({sourceName, clip.name, volume});
    if (output_)
        output_->Play(clip, volume);
}

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("volume", &AudioSource::volume);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    engine().audio().Play(object().name(), clip, volume * volumeScale);
}

}  // namespace platform
