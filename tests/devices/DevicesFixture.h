#pragma once
// An engine with the devices open on a hidden 400 x 300 window of SDL's dummy drivers, fed
// into every frame as the window build does.

#include <memory>

#include <gtest/gtest.h>

#include "platform/devices/Devices.h"
#include "platform/devices/SyntheticEvents.h"
#include "tests/support/TestEngine.h"

namespace devices_test {

// No display and no sound card needed.
void UseDummyDrivers();

class DevicesFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    DevicesFixture();
    ~DevicesFixture() override;

    void Send(const platform::SyntheticEvent& event) { devices->HandleEvent(event.data()); }
    void Frame() { t.Frame(); }
    const platform::Input& input() { return t->input(); }

    testing_support::TestEngine t;
    std::unique_ptr<platform::SyntheticWindow> window;
    std::unique_ptr<platform::Devices> devices;
};

}  // namespace devices_test
