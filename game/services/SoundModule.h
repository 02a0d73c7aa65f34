#pragma once
// One-shot sound clips of one scene, played on a fixed set of audio sources in rotation so that
// overlapping sounds do not cut each other off.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/feedback/Audio.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class SoundModule : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "SoundModule";
    static void Describe(platform::TypeBuilder<SoundModule>& type);

    // The newest sound module wins; each scene brings its own.
    static inline platform::Handle<SoundModule> Instance;

    std::vector<platform::Handle<platform::AudioSource>> sources;
    // Clips by index: each names a sound under content/sounds.
    std::vector<std::string> clips;

    void PlayClip(int index);
    void PlayClip(int index, float volume);

protected:
    void OnCreated() override;

private:
    int sourceCounter = 0;
};

}  // namespace game
