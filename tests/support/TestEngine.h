#pragma once
// An engine for tests: in-memory store (unless a data folder is given), a content folder of
// the test's choice, fixed 60 Hz frames.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/TypeInfo.h"

namespace testing_support {

// The small content project in tests/data/minimal: one empty scene "Empty".
std::filesystem::path MinimalContent();
// The game's real content folder.
std::filesystem::path GameContent();
// The error lines a capture holds, one a line: empty when there were none.
std::string ErrorLines(const platform::LogCapture& log);
// A fresh temporary folder, removed when the TempDir is destroyed.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct TestEngineOptions {
    std::filesystem::path content = MinimalContent();
    std::filesystem::path dataDir;  // empty: in-memory store
    bool registerGameTypes = true;
    bool draws = true;  // false: as a headless run, which skips drawing-only components
    // Test-only component and asset types, registered after the game's.
    std::function<void(platform::ContentTypes&)> extraTypes;
};

// The game's real content, with the game's types.
inline TestEngineOptions GameContentOptions() {
    TestEngineOptions options;
    options.content = GameContent();
    return options;
}

class TestEngine {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit TestEngine(TestEngineOptions options = {});
    platform::Engine& engine() { return *engine_; }
    platform::World& world() { return engine_->world(); }
    platform::Engine* operator->() { return engine_.get(); }

    void Frame(float dt = kFrame) { engine_->RunFrame(dt); }
    void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            engine_->RunFrame(dt);
    }
    // Runs frames until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float dt = kFrame);

private:
    std::unique_ptr<platform::Engine> engine_;
};

// A data asset (by its path under data/) or a template of the test's content; every content
// error is reported as a test failure.
const platform::DataAsset* LoadAsset(TestEngine& t, const std::string& name, const platform::TypeInfo& type);
template <class T>
const T* LoadAsset(TestEngine& t, const std::string& name) {
    return static_cast<const T*>(LoadAsset(t, name, platform::TypeOf<T>()));
}
platform::TemplateRef LoadTemplate(TestEngine& t, const std::string& name);

}  // namespace testing_support
