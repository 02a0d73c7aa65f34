/*
 * Turns SDL events into queued input changes, feeds them to the engine once per frame, and
 * connects the engine's sound and haptics to SDL. HandleEvent converts positions, touch ids and
 * key names on arrival and appends them to a pending list in the shared State. FeedInput replays
 * that list in order, empties it, then sets the joystick direction from what is held at that
 * moment. Open starts SDL's events before controllers and sound. The destructor detaches both
 * outputs from the engine before destroying them, so the engine must outlive this object.
 */
#include "platform/devices/Devices.h"

#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Log.h"
#include "platform/devices/GamepadRumble.h"
#include "platform/devices/Gamepads.h"
#include "platform/devices/MixerAudio.h"
#include "platform/devices/MoveDirection.h"
#include "platform/devices/PointerTouches.h"
#include "platform/engine/Engine.h"
#include "platform/window/SdlLibrary.h"

namespace platform {
namespace {

// One change to the engine's input, kept until the next frame's feed.
struct PendingInput {
    enum class Kind { TouchDown, TouchMove, TouchUp, KeyPress, KeyRelease };
    Kind kind = Kind::TouchDown;
    // Read only for the touch kinds; key changes leave it at 0 and fill `key` instead.
    int touchId = 0;
    glm::vec2 position{0.0f};
    std::string key;
};

// Touchpads drive the mouse, which is read already; touches the mouse fakes are its own clicks.
bool IsScreenTouch(SDL_TouchID device) {
    if (device == SDL_MOUSE_TOUCHID)
        return false;
    const SDL_TouchDeviceType type = Sdl().GetTouchDeviceType(device);
    // Only the two indirect kinds are refused, so a device whose type SDL cannot tell still counts
    // as a screen.
    return type != SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE && type != SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

}  // namespace

struct Devices::State {
    State(Engine& e, SDL_Window* w) : engine(e), window(w) {}

    // Used again by the destructor, so it must still be alive then.
    Engine& engine;
    SDL_Window* window;
    // A window 800 points wide drawn with 1600 pixels gives 2; without a window it stays 1.
    glm::vec2 pointsToPixels{1.0f};  // mouse positions come in window points
    PointerTouches pointers;
    std::vector<PendingInput> pending;
    // Keys without a name are kept too, with an empty string, because the joystick looks only at
    // the scancodes.
    std::unordered_map<int, std::string> heldKeys;  // by scancode: the name its press was given
    // Records that the controller subsystem did start, so the destructor quits it only in that
    // case.
    bool gamepadsStarted = false;
    std::unique_ptr<Gamepads> pads;
    // Holds a reference to `*pads`, so it has to be destroyed before `pads`.
    std::unique_ptr<GamepadRumble> rumble;
    std::unique_ptr<MixerAudio> audio;

    glm::vec2 ScreenPixels() const {
        const Screen& screen = engine.screen();
        return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
    }

    void RefreshScreen() {
        if (!window)
            return;
        int pixelWidth = 0, pixelHeight = 0, width = 0, height = 0;
        Sdl().GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
        Sdl().GetWindowSize(window, &width, &height);
        // The test also keeps a zero width or height out of the divisions below.
        if (pixelWidth <= 0 || pixelHeight <= 0 || width <= 0 || height <= 0)
            return;  // minimised: keep the last size
        engine.screen() = Screen{pixelWidth, pixelHeight};
        pointsToPixels = {static_cast<float>(pixelWidth) / static_cast<float>(width),
                          static_cast<float>(pixelHeight) / static_cast<float>(height)};
    }

    // Finger positions are 0 to 1 across the window from its top-left corner.
    glm::vec2 FingerPixels(float x, float y) const {
        const glm::vec2 size = ScreenPixels();
        // On a screen 1000 pixels high, a finger at y 0.25 lands at 750 from the bottom.
        return {x * size.x, (1.0f - y) * size.y};
    }

    glm::vec2 MousePixels(Sint32 x, Sint32 y) const {
        // Scaling comes before the flip because the screen height is in pixels: with a scale of 2
        // and a height of 1200, mouse y 100 becomes 200, then 1000.
        const glm::vec2 pixels = glm::vec2(static_cast<float>(x), static_cast<float>(y)) * pointsToPixels;
        return {pixels.x, ScreenPixels().y - pixels.y};
    }

    void Touch(PendingInput::Kind kind, int id, glm::vec2 position) {
        pending.push_back({kind, id, position, {}});
    }

    void HandleFinger(const SDL_TouchFingerEvent& finger) {
        if (!IsScreenTouch(finger.touchId))
            return;
        // Device and finger id together identify a pointer, so equal finger ids on two devices
        // stay apart.
        const Pointer pointer{finger.touchId, finger.fingerId};
        const glm::vec2 position = FingerPixels(finger.x, finger.y);
        if (finger.type == SDL_FINGERDOWN) {
            Touch(PendingInput::Kind::TouchDown, pointers.Press(pointer), position);
        } else if (finger.type == SDL_FINGERMOTION) {
            // A move of a finger whose press was never recorded finds no id and is dropped.
            if (std::optional<int> id = pointers.Find(pointer))
                Touch(PendingInput::Kind::TouchMove, *id, position);
        } else if (std::optional<int> id = pointers.Release(pointer)) {
            // The id is free again from here. A new finger may take it before the next feed, which
            // works because this TouchUp is queued ahead of that TouchDown.
            Touch(PendingInput::Kind::TouchUp, *id, position);
        }
    }

    void HandleMouseButton(const SDL_MouseButtonEvent& button) {
        if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT)
            return;
        const glm::vec2 position = MousePixels(button.x, button.y);
        if (button.type == SDL_MOUSEBUTTONDOWN) {
            Touch(PendingInput::Kind::TouchDown, pointers.Press(PointerTouches::kMouse), position);
        } else if (std::optional<int> id = pointers.Release(PointerTouches::kMouse)) {
            // A release without a recorded press, such as a button already down when the devices
            // opened, queues nothing.
            Touch(PendingInput::Kind::TouchUp, *id, position);
        }
    }

    void HandleMouseMotion(const SDL_MouseMotionEvent& motion) {
        if (motion.which == SDL_TOUCH_MOUSEID)
            return;
        // The mouse has an id only while its left button is held, so plain hovering produces no
        // touch moves.
        if (std::optional<int> id = pointers.Find(PointerTouches::kMouse))
            Touch(PendingInput::Kind::TouchMove, *id, MousePixels(motion.x, motion.y));
    }

    void HandleKey(const SDL_KeyboardEvent& key) {
        const int scancode = key.keysym.scancode;
        if (key.type == SDL_KEYDOWN) {
            // Besides SDL's own repeats, this drops a second press of a scancode that is already
            // held, so each queued press has at most one release.
            if (key.repeat || heldKeys.contains(scancode))
                return;
            std::string name = Sdl().GetKeyName(key.keysym.sym);
            if (!name.empty())
                pending.push_back({PendingInput::Kind::KeyPress, 0, glm::vec2(0.0f), name});
            // Stored last, since the move empties `name` and the queued press above needs its own
            // copy.
            heldKeys.emplace(scancode, std::move(name));
            return;
        }
        // Released under the name it was pressed with, even if the layout changed meanwhile.
        auto held = heldKeys.find(scancode);
        // The key went down before the devices were listening, so the engine never saw a press to
        // end.
        if (held == heldKeys.end())
            return;
        if (!held->second.empty())
            pending.push_back({PendingInput::Kind::KeyRelease, 0, glm::vec2(0.0f), held->second});
        heldKeys.erase(held);
    }

    void HandleWindow(const SDL_WindowEvent& event) {
        // Without a window no event can change the size, and the engine's own screen size stays in
        // force.
        if (!window || event.windowID != Sdl().GetWindowID(window))
            return;
        switch (event.event) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                RefreshScreen();
                break;
            default:
                break;
        }
    }

    bool Held(SDL_Scancode a, SDL_Scancode b) const { return heldKeys.contains(a) || heldKeys.contains(b); }

    glm::vec2 JoystickDirection() const {
        MoveKeys keys;
        keys.left = Held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT);
        keys.right = Held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT);
        keys.up = Held(SDL_SCANCODE_W, SDL_SCANCODE_UP);
        keys.down = Held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN);
        const glm::vec2 fromKeys = KeyboardDirection(keys);
        // Keys win over the stick, but opposite keys cancel to zero: holding A and D alone lets
        // the stick decide.
        if (fromKeys != glm::vec2(0.0f) || !pads)
            return fromKeys;
        return pads->LeftStick();
    }
};

std::unique_ptr<Devices> Devices::Open(Engine& engine, void* sdlWindow, std::string* error) {
    std::string why;
    if (!LoadSdl(&why)) {
        // `error` may be null, in which case the caller learns only that opening failed.
        if (error)
            *error = "cannot load SDL2, which the devices need: " + why;
        return nullptr;
    }
    // A touch must not arrive a second time as a mouse click, nor the mouse as a touch.
    Sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (Sdl().InitSubSystem(SDL_INIT_EVENTS) != 0) {
        if (error)
            *error = std::string("the device events cannot be read: ") + Sdl().GetError();
        return nullptr;
    }
    auto state = std::make_unique<State>(engine, static_cast<SDL_Window*>(sdlWindow));
    // Done before any event arrives, so the first touch is already scaled to the real drawable
    // size.
    state->RefreshScreen();

    // A failure here is not fatal: `pads` and `rumble` stay null, and the other methods test for
    // that.
    if (Sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        state->gamepadsStarted = true;
        state->pads = std::make_unique<Gamepads>();
        state->rumble = std::make_unique<GamepadRumble>(*state->pads);
        // The engine gets a bare pointer while State keeps ownership, so it must be cleared before
        // `rumble` goes.
        engine.haptics().SetOutput(state->rumble.get());
    } else {
        Log::Warning(std::string("[input] game controllers cannot be used: ") + Sdl().GetError());
    }

    state->audio = MixerAudio::Open(engine.config().contentDir / "sounds");
    if (state->audio)
        engine.audio().SetOutput(state->audio.get());
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Devices>(new Devices(std::move(state)));
}

Devices::Devices(std::unique_ptr<State> state) : state_(std::move(state)) {}

Devices::~Devices() {
    State& state = *state_;
    // Both outputs are detached first, so the engine is not left pointing at objects destroyed
    // below.
    state.engine.audio().SetOutput(nullptr);
    state.engine.haptics().SetOutput(nullptr);
    state.audio.reset();
    // Teardown follows the dependencies: the rumble refers to the pads, and the pads must close
    // their controllers while the subsystem still runs.
    state.rumble.reset();
    state.pads.reset();
    if (state.gamepadsStarted)
        Sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    Sdl().QuitSubSystem(SDL_INIT_EVENTS);
}

void Devices::HandleEvent(const void* sdlEvent) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    State& state = *state_;
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            state.HandleFinger(event.tfinger);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            state.HandleMouseButton(event.button);
            break;
        case SDL_MOUSEMOTION:
            state.HandleMouseMotion(event.motion);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            state.HandleKey(event.key);
            break;
        case SDL_WINDOWEVENT:
            state.HandleWindow(event.window);
            break;
        default:
            // Controller events end up here; Gamepads picks out its own and ignores the rest.
            if (state.pads)
                state.pads->HandleEvent(sdlEvent);
            break;
    }
}

void Devices::FeedInput() {
    State& state = *state_;
    Input& input = state.engine.input();
    // A press and release that both arrived since the last feed are both delivered, so a quick tap
    // between frames is not lost.
    for (const PendingInput& change : state.pending) {
        switch (change.kind) {
            case PendingInput::Kind::TouchDown:
                input.TouchDown(change.touchId, change.position);
                break;
            case PendingInput::Kind::TouchMove:
                input.TouchMove(change.touchId, change.position);
                break;
            case PendingInput::Kind::TouchUp:
                input.TouchUp(change.touchId, change.position);
                break;
            case PendingInput::Kind::KeyPress:
                input.PressKey(change.key);
                break;
            case PendingInput::Kind::KeyRelease:
                input.ReleaseKey(change.key);
                break;
        }
    }
    // Emptied only after the replay, so no change reaches the engine twice.
    state.pending.clear();
    // Only what the devices ask: a script's or the bot's direction stays as they set it.
    input.SetDeviceDirection(state.JoystickDirection());
}

bool Devices::HasSound() const {
    return state_->audio != nullptr;
}

void Devices::SetSoundPaused(bool paused) {
    // Without sound the request is not remembered, and soundPaused keeps returning false.
    if (state_->audio)
        state_->audio->SetPaused(paused);
}

bool Devices::soundPaused() const {
    return state_->audio && state_->audio->paused();
}

int Devices::GamepadCount() const {
    return state_->pads ? static_cast<int>(state_->pads->Count()) : 0;
}

}  // namespace platform
