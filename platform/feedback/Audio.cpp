/*
 * Sends one-shot clips from an AudioSource to the engine's Audio, which records the play first and
 * then hands it to the output, if one is set.
 */
#include "platform/feedback/Audio.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

void Audio::Play(const std::string& sourceName, const AudioClip& clip, float volume) {
    // A muted play is dropped before the record, so Played() does not show it either.
    if (muted_)
        return;
    if (played_.size() == kKeptPlays) {
        // The oldest slot becomes the newest, reusing its text's room.
        std::rotate(played_.begin(), played_.begin() + 1, played_.end());
        PlayedClip& newest = played_.back();
        newest.source = sourceName;
        newest.clip = clip.name;
        newest.volume = volume;
    } else {
        played_.push_back({sourceName, clip.name, volume});
    }
    if (output_)
        output_->Play(clip, volume);
}

void AudioSource::Describe(TypeBuilder<AudioSource>& type) {
    type.Field("volume", &AudioSource::volume, 0.0f, 1.0f)
        .Field("clip", &AudioSource::clip)
        .Field("playOnEnable", &AudioSource::playOnEnable)
        .Operation("Play", &AudioSource::Play);
}

void AudioSource::Play() {
    // An empty name means no clip is set.
    if (!clip.empty())
        PlayOneShot(AudioClip{clip});
}

void AudioSource::OnEnabled() {
    if (playOnEnable)
        Play();
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    // The two volumes multiply, unclamped here: 0.5 on the source with a scale of 0.5 plays at
    // 0.25.
    engine().audio().Play(object().name(), oneShot, volume * volumeScale);
}

}  // namespace platform
