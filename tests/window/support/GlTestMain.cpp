// The main of the tests that draw in a real window: it starts itself again under xvfb-run, so
// every run has the same virtual screen and software renderer whatever display the developer
// has. Without xvfb-run the tests skip (the fixture says why).

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/window/support/Xvfb.h"

int main(int argc, char** argv) {
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::string(argv[i]).starts_with("--gtest_list_tests");
    if (!listing && !std::getenv("PAINTCREW_UNDER_XVFB") && window_test::XvfbRunAvailable()) {
        ::setenv("PAINTCREW_UNDER_XVFB", "1", 1);
        if (!std::getenv("LP_NUM_THREADS"))
            ::setenv("LP_NUM_THREADS", "4", 1);
        // Sound is not what these tests look at, and a machine may have no sound card.
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::vector<std::string> args = window_test::XvfbRunPrefix();
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        std::vector<char*> pointers;
        for (std::string& arg : args)
            pointers.push_back(arg.data());
        pointers.push_back(nullptr);
        ::execvp(pointers[0], pointers.data());
        // exec failed: fall through and let the tests skip.
        ::unsetenv("PAINTCREW_UNDER_XVFB");
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
