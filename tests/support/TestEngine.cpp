/*
 * Gives tests a real engine built from a chosen content folder, with helpers to step it and load
 * from it. Problems surface as test failures: an engine that cannot start also ends the run, while
 * load errors are reported and the result is still returned.
 */
#include "tests/support/TestEngine.h"

#include <unistd.h>
#include <atomic>
#include <cstdlib>

#include <gtest/gtest.h>

#include "game/GameTypes.h"

namespace testing_support {

std::filesystem::path MinimalContent() {
    return std::filesystem::path(PAINTCREW_TEST_DATA) / "minimal";
}

std::filesystem::path GameContent() {
    return std::filesystem::path(PAINTCREW_CONTENT_DIR);
}

std::string ErrorLines(const platform::LogCapture& log) {
    std::string text;
    for (const platform::LogLine& line : log.Lines()) {
        if (line.level == platform::LogLevel::Error)
            text += line.text + "\n";
    }
    return text;
}

// The process id separates test programs running at once and the counter separates folders within
// one. Leftovers under a reused id are removed first, so the folder starts empty.
TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("paintcrew-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

TestEngine::TestEngine(TestEngineOptions options) {
    platform::EngineConfig config;
    config.contentDir = options.content;
    config.dataDir = options.dataDir;
    config.draws = options.draws;
    std::string error;
    auto registerTypes = [&options](platform::ContentTypes& types) {
        if (options.registerGameTypes)
            game::RegisterGameTypes(types);
        if (options.extraTypes)
            options.extraTypes(types);
    };
    engine_ = platform::Engine::Create(config, registerTypes, &error);
    if (!engine_) {
        ADD_FAILURE() << "the test engine did not start: " << error;
        std::abort();
    }
}

void TestEngine::RunFor(float seconds, float dt) {
    const double end = engine_->time().UnscaledNow() + seconds;
    // Runs whole frames, so 0.25 seconds in steps of 0.1 takes three. The small margin stops
    // rounding from adding an extra frame, and unscaled time keeps the loop independent of the
    // game's time scale.
    while (engine_->time().UnscaledNow() + 1e-6 < end)
        engine_->RunFrame(dt);
}

const platform::DataAsset* LoadAsset(TestEngine& t, const std::string& name, const platform::TypeInfo& type) {
    std::vector<platform::ContentError> errors;
    const platform::DataAsset* asset = t->content().LoadAsset(name, type, t.world(), errors);
    for (const platform::ContentError& error : errors)
        ADD_FAILURE() << error.ToString();
    return asset;
}

platform::TemplateRef LoadTemplate(TestEngine& t, const std::string& name) {
    std::vector<platform::ContentError> errors;
    platform::TemplateRef loaded = t->content().LoadTemplate(name, t.world(), errors);
    for (const platform::ContentError& error : errors)
        ADD_FAILURE() << error.ToString();
    return loaded;
}

}  // namespace testing_support
