/*
 * Opens a hidden window and the devices on it, then hands the engine a feeder that calls
 * FeedInput. The drivers are named in the environment before anything opens, since SDL reads them
 * when it starts. Teardown goes the other way: first the feeder, which holds a pointer to this
 * fixture, then the devices, then the window.
 */
#include "tests/devices/DevicesFixture.h"

#include <cstdlib>
#include <string>

namespace devices_test {

void UseDummyDrivers() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The hidden test window never has the focus, and without it SDL drops stick pushes.
    ::setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
}

DevicesFixture::DevicesFixture() {
    UseDummyDrivers();
    window = platform::SyntheticWindow::Open(kWidth, kHeight);
    if (!window) {
        // A constructor cannot end the test by returning, and the test bodies use these members
        // unchecked, so the run stops here.
        ADD_FAILURE() << "no dummy window";
        std::abort();
    }
    std::string error;
    devices = platform::Devices::Open(t.engine(), window->handle(), &error);
    if (!devices) {
        ADD_FAILURE() << "the devices did not open: " << error;
        std::abort();
    }
    t->SetInputFeeder([this](platform::Engine&) { devices->FeedInput(); });
}

DevicesFixture::~DevicesFixture() {
    t->SetInputFeeder(nullptr);
    devices.reset();
    window.reset();
}

}  // namespace devices_test
