// paintcrew: the game's executable. See `paintcrew --help`.

#include <iostream>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/StopSignal.h"

int main(int argc, char** argv) {
    // First, so a signal at any moment ends the run cleanly.
    app::InstallStopHandlers();

    app::ParsedCommandLine parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.options)
        return parsed.exitCode;

    std::string error;
    if (!app::ResolveDefaults(*parsed.options, &error)) {
        std::cerr << "paintcrew: " << error << '\n';
        return 1;
    }
    return app::HeadlessRunner(std::move(*parsed.options)).Run();
}
