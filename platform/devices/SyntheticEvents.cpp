/*
 * Builds SDL events in memory and drives a real SDL window and virtual joystick. The event
 * functions start from Blank, fill in one member of the SDL_Event union and copy the result out
 * through Make; nothing is queued, so the caller hands the event on. SyntheticWindow and
 * VirtualGamepad change SDL's own state instead, and PumpEvents carries what SDL queues to
 * Devices.
 */
#include "platform/devices/SyntheticEvents.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/Assert.h"
#include "platform/devices/Devices.h"
#include "platform/window/SdlLibrary.h"

namespace platform {
namespace {

// Make copies a whole SDL_Event into the 64-byte buffer, so a larger one would write past its end;
// this stops the build first.
static_assert(sizeof(SDL_Event) <= 64 && alignof(SDL_Event) <= 8, "SyntheticEvent must hold an SDL_Event");

SyntheticEvent Make(const SDL_Event& event) {
    SyntheticEvent made;
    std::memcpy(made.data(), &event, sizeof event);
    return made;
}

// Zeroing the whole union leaves the fields that callers don't set at 0, such as the window id and
// the key modifiers.
SDL_Event Blank(Uint32 type) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    event.common.timestamp = Sdl().GetTicks();
    return event;
}

SyntheticEvent Button(bool down, Uint8 button, int x, int y, bool fromTouch) {
    SDL_Event event = Blank(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
    // SDL marks the mouse events it makes from touches with SDL_TOUCH_MOUSEID, so a receiver can
    // tell them from mouse 0.
    event.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return Make(event);
}

// The clamp keeps the product within Sint16: 1.5 gives 32767, and -1 gives -32767.
Sint16 AxisValue(float value) {
    return static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

SyntheticEvent FingerEvent(FingerAction action, std::int64_t device, std::int64_t finger, float x, float y) {
    const Uint32 type = action == FingerAction::Down   ? SDL_FINGERDOWN
                        : action == FingerAction::Move ? SDL_FINGERMOTION
                                                       : SDL_FINGERUP;
    SDL_Event event = Blank(type);
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = action == FingerAction::Up ? 0.0f : 1.0f;
    return Make(event);
}

SyntheticEvent MouseButtonEvent(bool down, int x, int y, bool fromTouch) {
    return Button(down, SDL_BUTTON_LEFT, x, y, fromTouch);
}

SyntheticEvent RightMouseButtonEvent(bool down, int x, int y) {
    return Button(down, SDL_BUTTON_RIGHT, x, y, false);
}

SyntheticEvent MouseMotionEvent(int x, int y, bool fromTouch) {
    SDL_Event event = Blank(SDL_MOUSEMOTION);
    event.motion.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    event.motion.x = x;
    event.motion.y = y;
    return Make(event);
}

SyntheticEvent KeyEvent(std::string_view keyName, bool down, bool repeat) {
    // SDL's name lookups need a terminated string, which a string_view does not promise.
    const std::string name(keyName);
    SDL_Event event = Blank(down ? SDL_KEYDOWN : SDL_KEYUP);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = Sdl().GetKeyFromName(name.c_str());
    event.key.keysym.scancode = Sdl().GetScancodeFromName(name.c_str());
    PC_ASSERT(event.key.keysym.sym != SDLK_UNKNOWN && event.key.keysym.scancode != SDL_SCANCODE_UNKNOWN,
              "name a key as SDL does for both its symbol and its place, e.g. \"A\", \"Space\" or \"Left\"");
    return Make(event);
}

void PumpEvents(Devices& devices) {
    SDL_Event event;
    while (Sdl().PollEvent(&event))
        devices.HandleEvent(&event);
}

std::unique_ptr<SyntheticWindow> SyntheticWindow::Open(int width, int height) {
    if (Sdl().InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    SDL_Window* window = Sdl().CreateWindow("paintcrew test", SDL_WINDOWPOS_UNDEFINED,
                                            SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_HIDDEN);
    if (!window) {
        // SDL counts InitSubSystem calls, so each success needs one QuitSubSystem: here when no
        // window was made, otherwise in the destructor.
        Sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SyntheticWindow> made(new SyntheticWindow());
    made->window_ = window;
    return made;
}

SyntheticWindow::~SyntheticWindow() {
    Sdl().DestroyWindow(static_cast<SDL_Window*>(window_));
    Sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

void SyntheticWindow::Resize(int width, int height) {
    Sdl().SetWindowSize(static_cast<SDL_Window*>(window_), width, height);
}

std::unique_ptr<VirtualGamepad> VirtualGamepad::Plug() {
    PC_ASSERT(Sdl().WasInit(SDL_INIT_GAMECONTROLLER) != 0,
              "open the Devices before plugging in a virtual gamepad: they start SDL's controller support");
    std::unique_ptr<VirtualGamepad> pad(new VirtualGamepad());
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "paintcrew virtual gamepad";
    // RecordRumble gets this pointer back as self. The pad lives on the heap, so moving the
    // unique_ptr out to the caller leaves the address valid.
    desc.userdata = pad.get();
    desc.Rumble = &VirtualGamepad::RecordRumble;
    pad->deviceIndex_ = Sdl().JoystickAttachVirtualEx(&desc);
    if (pad->deviceIndex_ < 0)
        return nullptr;
    pad->joystick_ = Sdl().JoystickOpen(pad->deviceIndex_);
    if (!pad->joystick_) {
        // With no open joystick the destructor has no instance id to search by, so the device is
        // detached by its index here.
        Sdl().JoystickDetachVirtual(pad->deviceIndex_);
        return nullptr;
    }
    return pad;
}

VirtualGamepad::~VirtualGamepad() {
    SDL_Joystick* joystick = static_cast<SDL_Joystick*>(joystick_);
    // Read before the close, while the handle is still valid. The instance id stays the same when
    // device indexes shift: if the pad at 0 leaves, the one at 1 moves to 0.
    const SDL_JoystickID id = Sdl().JoystickInstanceID(joystick);
    Sdl().JoystickClose(joystick);
    // Detach by the pad's current place in the device list, which others leaving may have moved.
    for (int index = 0; index < Sdl().NumJoysticks(); ++index) {
        if (Sdl().JoystickGetDeviceInstanceID(index) == id) {
            Sdl().JoystickDetachVirtual(index);
            break;
        }
    }
}

void VirtualGamepad::SetLeftStick(float x, float y) {
    SDL_Joystick* joystick = static_cast<SDL_Joystick*>(joystick_);
    Sdl().JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, AxisValue(x));
    // SDL's stick y axis points down, so y is negated: fully up, 1, is sent as -32767.
    Sdl().JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, AxisValue(-y));
}

int VirtualGamepad::RecordRumble(void* self, std::uint16_t low, std::uint16_t high) {
    static_cast<VirtualGamepad*>(self)->rumbles_.push_back({low, high});
    return 0;
}

}  // namespace platform
