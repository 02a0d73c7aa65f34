/*
 * Keeps a list of opened controllers in step with SDL's arrival and departure events, and answers
 * stick and rumble requests from it. Axis events update the stick stored with each pad, so
 * LeftStick only reads that copy. Each listed pad holds an open controller until Remove or the
 * destructor closes it, so SDL's controller subsystem must run for as long as this object lives.
 */
#include "platform/devices/Gamepads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/devices/MoveDirection.h"
#include "platform/window/SdlLibrary.h"

namespace platform {
namespace {

float AxisValue(Sint16 value) {
    // The lowest Sint16, -32768, divides to slightly below -1, and the clamp brings it back.
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

Uint16 MotorStrength(float strength) {
    // Clamping first keeps the result within Uint16; a strength of 0.5 gives 32768.
    return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
}

}  // namespace

struct Gamepads::Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instanceId = -1;
    glm::vec2 stick{0.0f};  // raw, y up
};

Gamepads::Gamepads() = default;

Gamepads::~Gamepads() {
    for (Pad& pad : pads_)
        Sdl().GameControllerClose(pad.controller);
}

std::size_t Gamepads::Count() const {
    return pads_.size();
}

bool Gamepads::HandleEvent(const void* sdlEvent) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an arrival `which` is a device index, while removals and axis moves carry the
            // instance id.
            Add(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Remove(event.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            // Only pads we opened: a late event of a pad that left must not leave its stick held.
            auto pad = std::find_if(pads_.begin(), pads_.end(),
                                    [&](const Pad& p) { return p.instanceId == event.caxis.which; });
            if (pad == pads_.end())
                return true;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                pad->stick.x = AxisValue(event.caxis.value);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                pad->stick.y = -AxisValue(event.caxis.value);  // the pad's y grows downwards
            return true;
        }
        default:
            return false;
    }
}

void Gamepads::Add(int deviceIndex) {
    const SDL_JoystickID id = Sdl().JoystickGetDeviceInstanceID(deviceIndex);
    // SDL counts repeated opens of one controller, and Remove closes only once, so a pad already
    // listed must not be opened again.
    if (std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.instanceId == id; }))
        return;
    SDL_GameController* controller = Sdl().GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning(std::string("[input] a game controller arrived but cannot be opened: ") +
                     Sdl().GetError());
        return;
    }
    Pad pad;
    pad.controller = controller;
    pad.instanceId = Sdl().JoystickInstanceID(Sdl().GameControllerGetJoystick(controller));
    // Read at once, so a stick already held while connecting counts before its first axis event.
    pad.stick = {AxisValue(Sdl().GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX)),
                 -AxisValue(Sdl().GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY))};
    const char* name = Sdl().GameControllerName(controller);
    Log::Info(std::string("[input] game controller connected: ") + (name ? name : "unnamed"));
    pads_.push_back(pad);
}

void Gamepads::Remove(int instanceId) {
    auto pad =
        std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instanceId == instanceId; });
    if (pad == pads_.end())
        return;
    Sdl().GameControllerClose(pad->controller);
    pads_.erase(pad);
    Log::Info("[input] game controller disconnected");
}

glm::vec2 Gamepads::LeftStick() const {
    glm::vec2 strongest(0.0f);
    for (const Pad& pad : pads_) {
        const glm::vec2 direction = StickDirection(pad.stick, kStickDeadZone);
        // Compared after the dead zone; on a tie the earlier pad stays, and with all sticks at
        // rest the result is zero.
        if (glm::length(direction) > glm::length(strongest))
            strongest = direction;
    }
    return strongest;
}

void Gamepads::Rumble(float lowFrequency, float highFrequency, int milliseconds) {
    // Also keeps a negative length from turning into a huge unsigned one in the cast below.
    if (milliseconds <= 0)
        return;
    for (Pad& pad : pads_) {
        // A pad without motors refuses; that is not worth a log line per haptic.
        Sdl().GameControllerRumble(pad.controller, MotorStrength(lowFrequency), MotorStrength(highFrequency),
                                   static_cast<Uint32>(milliseconds));
    }
}

}  // namespace platform
