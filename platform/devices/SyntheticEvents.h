#pragma once
// Real SDL events, a window and a gamepad made in code, so tests (and tools) can drive Devices
// without a screen, a keyboard or a controller. Set SDL_VIDEODRIVER and SDL_AUDIODRIVER to
// "dummy" in the environment first when there is no display or sound card.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class Devices;

// One SDL event, held opaque; hand data() to Devices::HandleEvent.
class SyntheticEvent {
public:
    const void* data() const { return bytes_; }
    void* data() { return bytes_; }

private:
    alignas(8) unsigned char bytes_[64] = {};
};

enum class FingerAction { Down, Move, Up };

// A finger of touch device `device` at x, y from 0 to 1 across the window from its top-left
// corner, as SDL reports them.
SyntheticEvent FingerEvent(FingerAction action, std::int64_t device, std::int64_t finger, float x, float y);
// The mouse's left button at window point x, y from the top-left corner. `fromTouch`: the
// click SDL fakes for a touch.
SyntheticEvent MouseButtonEvent(bool down, int x, int y, bool fromTouch = false);
SyntheticEvent RightMouseButtonEvent(bool down, int x, int y);
SyntheticEvent MouseMotionEvent(int x, int y, bool fromTouch = false);
// A key by SDL's name for both its symbol and its place ("A", "Space", "Left", "Escape", ...).
SyntheticEvent KeyEvent(std::string_view keyName, bool down, bool repeat = false);

// Hands every event waiting in SDL's queue to `devices`.
void PumpEvents(Devices& devices);

// A hidden window of the given size on the current video driver.
class SyntheticWindow {
public:
    static std::unique_ptr<SyntheticWindow> Open(int width, int height);
    ~SyntheticWindow();
    SyntheticWindow(const SyntheticWindow&) = delete;
    SyntheticWindow& operator=(const SyntheticWindow&) = delete;

    void* handle() const { return window_; }
    // Resizes it; the size events wait in SDL's queue.
    void Resize(int width, int height);

private:
    SyntheticWindow() = default;
    void* window_ = nullptr;
};

// A virtual game controller, plugged in while it lives. Its arrival and departure reach SDL's
// queue as for a real pad; what Devices asks of its motors is recorded.
class VirtualGamepad {
public:
    struct Rumble {
        std::uint16_t lowFrequency;
        std::uint16_t highFrequency;
        friend bool operator==(const Rumble&, const Rumble&) = default;
    };

    // Needs SDL's game controller support started (Devices::Open does that).
    static std::unique_ptr<VirtualGamepad> Plug();
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;

    // The left stick, each axis -1 to 1 with y up; the moves reach SDL's queue.
    void SetLeftStick(float x, float y);
    // Every motor request since plugging in, in order (stops included, as zero strengths).
    const std::vector<Rumble>& rumbles() const { return rumbles_; }
    void ClearRumbles() { rumbles_.clear(); }

private:
    VirtualGamepad() = default;
    static int RecordRumble(void* self, std::uint16_t low, std::uint16_t high);

    int deviceIndex_ = -1;
    void* joystick_ = nullptr;
    std::vector<Rumble> rumbles_;
};

}  // namespace platform
