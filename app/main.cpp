// paintcrew: the game's executable. See `paintcrew --help`.

#include <iostream>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/StopSignal.h"
#include "app/WindowRunner.h"
#include "platform/window/Window.h"

// Picks the runner and returns its exit code. Each branch that moves the options out returns at
// once, so they are never read after the move.
int main(int argc, char** argv) {
    // First, so a signal at any moment ends the run cleanly.
    app::InstallStopHandlers();

    app::ParsedCommandLine parsed = app::ParseCommandLine(argc, argv);
    // No options means there is nothing to run, and the parser has already chosen the exit code.
    if (!parsed.options)
        return parsed.exitCode;

    std::string error;
    if (!app::ResolveDefaults(*parsed.options, &error)) {
        std::cerr << "paintcrew: " << error << '\n';
        return 1;
    }
    // Tested before the display, so an explicit --headless wins even where a window could open.
    if (parsed.options->headless)
        return app::HeadlessRunner(std::move(*parsed.options), "--headless").Run();
    if (!platform::Window::DisplayAvailable()) {
        return app::HeadlessRunner(std::move(*parsed.options),
                                   "no display (DISPLAY and WAYLAND_DISPLAY are unset)")
            .Run();
    }
    return app::WindowRunner(std::move(*parsed.options)).Run();
}
