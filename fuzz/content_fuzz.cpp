// The content loader over an arbitrary scene with its templates and data assets. An input is a
// bundle of files, each after a header line naming it:
//
//   == scenes/Fuzz.json
//   {"objects": [{"template": "Wall"}]}
//   == templates/Wall.json
//   {"name": "Wall", ...}
//
// The bundle is written to a content folder whose project file is the game's own with the one
// scene "scenes/Fuzz.json" in its build list (the game's sounds are linked in), and the scene is
// built with the game's types. Bad content must give errors, never a crash or a hang.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzTarget.h"
#include "game/GameTypes.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

namespace fs = std::filesystem;

// Header lines start a file; only names below these folders are written.
constexpr std::string_view kHeader = "== ";
constexpr std::string_view kFolders[] = {"scenes/", "templates/", "data/"};

bool IsBundleName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.find("..") != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || name.find("//") != std::string_view::npos ||
        name.find('\\') != std::string_view::npos)
        return false;
    for (std::string_view folder : kFolders) {
        if (name.starts_with(folder) && name.size() > folder.size())
            return true;
    }
    return false;
}

struct Fixture {
    fs::path root = fuzz::ScratchFolder() / "content";
    std::unique_ptr<platform::Engine> engine;

    Fixture() {
        platform::Log::SetConsoleLevel(platform::LogLevel::Error);
        fs::create_directories(root);
        std::ifstream in(fs::path(PAINTCREW_CONTENT_DIR) / "project.json");
        nlohmann::json project = nlohmann::json::parse(in);
        project["scenes"] = {"scenes/Fuzz.json"};
        fuzz::WriteFile(root / "project.json", project.dump());
        fs::create_directory_symlink(fs::path(PAINTCREW_CONTENT_DIR) / "sounds", root / "sounds");
        Clear();
        platform::EngineConfig config;
        config.contentDir = root;
        std::string error;
        engine = platform::Engine::Create(config, game::RegisterGameTypes, &error);
        if (!engine) {
            std::fprintf(stderr, "the fuzz content does not start: %s\n", error.c_str());
            std::abort();
        }
    }

    // Leaves an empty scene, which a bundle without one builds.
    void Clear() {
        std::error_code ec;
        for (std::string_view folder : kFolders)
            fs::remove_all(root / folder, ec);
        fuzz::WriteFile(root / "scenes" / "Fuzz.json", R"({"objects": []})");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    fixture.Clear();
    const std::string_view bundle(reinterpret_cast<const char*>(data), size);
    std::size_t at = bundle.starts_with(kHeader) ? 0 : bundle.find(std::string("\n") + std::string(kHeader));
    while (at != std::string_view::npos) {
        const std::size_t nameStart = at + (bundle[at] == '\n' ? 1 : 0) + kHeader.size();
        const std::size_t nameEnd = bundle.find('\n', nameStart);
        if (nameEnd == std::string_view::npos)
            break;
        const std::string_view name = bundle.substr(nameStart, nameEnd - nameStart);
        const std::size_t next = bundle.find(std::string("\n") + std::string(kHeader), nameEnd);
        const std::string_view body = bundle.substr(
            nameEnd + 1, next == std::string_view::npos ? std::string_view::npos : next - nameEnd - 1);
        if (IsBundleName(name))
            fuzz::WriteFile(fixture.root / std::string(name), body);
        at = next;
    }

    platform::Content content(fixture.root, fixture.engine->types());
    std::vector<platform::ContentError> errors;
    if (!content.LoadProject(errors))
        __builtin_trap();  // the project file is the fixture's own
    auto objects = content.BuildScene(0, fixture.engine->world(), errors);
    if (!objects && errors.empty())
        __builtin_trap();  // a scene that is not built must say why
    // PAINTCREW_FUZZ_VERBOSE=1 prints what each input got, to check that seeds build.
    static const bool verbose = std::getenv("PAINTCREW_FUZZ_VERBOSE") != nullptr;
    if (verbose)
        std::fprintf(stderr, "%s\n", objects ? "built" : errors.front().ToString().c_str());
    return 0;
}
