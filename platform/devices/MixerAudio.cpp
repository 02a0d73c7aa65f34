#include "platform/devices/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/QuietStderr.h"

namespace platform {
namespace {

bool mixerOpen = false;

// A clip name comes from content; it must name a file in the sounds folder, not a path.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(std::filesystem::path soundsDir) {
    PC_ASSERT(!mixerOpen, "close the open MixerAudio before opening another: the mixer is one per program");
    bool initialised = false, opened = false;
    {
        // Without a sound card the libraries below SDL print their own complaints; the game says
        // it once, in its own words.
        QuietStderr quiet;
        initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        opened = initialised && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    }
    if (!initialised) {
        Log::Warning(std::string("[audio] no audio device, the game runs silent: ") + SDL_GetError());
        return nullptr;
    }
    if (!opened) {
        Log::Warning(std::string("[audio] the audio device cannot be opened, the game runs silent: ") +
                     Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    mixerOpen = true;
    return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(soundsDir)));
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);  // no channel may still read a chunk that is freed below
    for (auto& [name, chunk] : clips_) {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

Mix_Chunk* MixerAudio::Find(const std::string& name) {
    if (auto known = clips_.find(name); known != clips_.end())
        return known->second;
    Mix_Chunk* chunk = nullptr;
    const std::filesystem::path file = soundsDir_ / (name + ".wav");
    std::error_code error;
    if (!IsPlainName(name)) {
        Log::Error("[audio] the clip name \"" + name +
                   "\" is not a plain file name in the sounds folder; it stays silent");
    } else if (!std::filesystem::is_regular_file(file, error)) {
        Log::Error("[audio] no sound file for clip \"" + name + "\": " + file.string() +
                   " is missing; it stays silent");
    } else if (chunk = Mix_LoadWAV(file.string().c_str()); !chunk) {
        Log::Error("[audio] cannot read " + file.string() + ": " + Mix_GetError() + "; clip \"" + name +
                   "\" stays silent");
    }
    clips_.emplace(name, chunk);
    return chunk;
}

bool MixerAudio::Start(const AudioClip& clip, float volume) {
    if (paused_)
        return false;
    Mix_Chunk* chunk = Find(clip.name);
    if (!chunk || !(volume > 0.0f))  // also refuses a volume that is not a number
        return false;
    const int level = static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
    if (level == 0)
        return false;
    // The channel's volume is set before it starts, so no sample plays at the last clip's volume.
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0)
        channel = Mix_GroupOldest(-1);  // all busy: the newest feedback matters most
    if (channel < 0)
        return false;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, level);
    if (Mix_PlayChannel(channel, chunk, 0) < 0) {
        Log::Warning("[audio] clip \"" + clip.name + "\" cannot be played: " + Mix_GetError());
        return false;
    }
    return true;
}

int MixerAudio::PlayingCount() const {
    return Mix_Playing(-1);
}

void MixerAudio::SetPaused(bool paused) {
    paused_ = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace platform
