#pragma once
// The window build's devices. SDL events become the engine's input: touches, the mouse as a
// touch, keys and the joystick direction from movement keys or a gamepad's left stick. Sounds
// play through SDL_mixer and haptics rumble the connected game controllers.
//
// The window owns SDL video, the window and the frame loop; it opens the devices after
// creating the window and hands them every event:
//
//   std::unique_ptr<platform::Devices> devices = platform::Devices::Open(engine, window, &error);
//   engine.SetInputFeeder([&](platform::Engine&) { devices->FeedInput(); });
//   while (running) {
//       SDL_Event event;
//       while (platform::Sdl().PollEvent(&event))
//           devices->HandleEvent(&event);
//       engine.RunFrame(dt);
//   }
//   devices.reset();  // before the engine goes and before SDL_Quit
//
// What the input holds:
// - Touches in drawable pixels, y growing upwards from the bottom edge. Each finger and the
//   mouse while its left button is held is one touch; a pointer takes the smallest free id,
//   so the mouse on a desktop is always touch 0. A touch is never read again as a mouse click,
//   nor a mouse drag as a touch. Touchpads are left to the mouse they drive.
// - Keys by the name of the key's symbol in the keyboard's layout: "A" to "Z", "0" to "9",
//   "Space", "Return", "Escape", "Tab", "Backspace", "Left", "Right", "Up", "Down",
//   "Left Shift", "F1", ... (as SDL names them). Held keys repeat no presses.
// - The joystick: W A S D and the arrow keys (by their place on the keyboard, so any layout
//   gets the same shape), a diagonal as long as a straight push; with no movement key held, the
//   left stick of the game controller pushed furthest, past a dead zone.
// - The screen size: the window's drawable size, followed as the window changes.

#include <memory>
#include <string>

namespace platform {

class Engine;

class Devices {
public:
    // `sdlWindow` is the game's SDL_Window (null: no window; positions are then taken as pixels
    // of the engine's screen size). A missing audio device or gamepad support is logged and
    // left out ("[audio] ...", "[input] ..."); only when SDL2 cannot be loaded or its event
    // handling cannot start does it return nullptr and say why in `error`. Open one at a time.
    static std::unique_ptr<Devices> Open(Engine& engine, void* sdlWindow, std::string* error);
    ~Devices();
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    // Takes one SDL event (`sdlEvent` points to an SDL_Event); events that are not about the
    // devices are ignored. May be called at any time: input waits for the next FeedInput.
    void HandleEvent(const void* sdlEvent);
    // Gives the engine's input what happened since the last call, in order, and this frame's
    // joystick direction. Call it from the engine's input feeder, once per frame.
    void FeedInput();

    // Whether sounds reach a device (false: the game runs silent).
    bool HasSound() const;
    // Mutes the sound (sounding clips hold, new ones stay silent) while the game is away.
    void SetSoundPaused(bool paused);
    bool soundPaused() const;
    int GamepadCount() const;

private:
    struct State;
    explicit Devices(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace platform
