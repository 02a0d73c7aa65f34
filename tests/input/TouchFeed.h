#pragma once
// Scripted fingers for tests: touches queued now reach the engine's input at the start of the
// next frame, as a device would deliver them. Declare it after the TestEngine it feeds.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace testing_support {

class TouchFeed {
public:
    explicit TouchFeed(platform::Engine& engine) : engine_(engine) {
        engine_.SetInputFeeder([this](platform::Engine& e) {
            for (const std::string& key : held_)
                e.input().ReleaseKey(key);
            held_ = std::move(released_);
            released_.clear();
            for (const auto& action : pending_)
                action(e.input());
            pending_.clear();
        });
    }
    ~TouchFeed() { engine_.SetInputFeeder(nullptr); }
    TouchFeed(const TouchFeed&) = delete;
    TouchFeed& operator=(const TouchFeed&) = delete;

    TouchFeed& Down(glm::vec2 at, int id = 0) {
        pending_.push_back([=](platform::Input& input) { input.TouchDown(id, at); });
        return *this;
    }
    TouchFeed& Move(glm::vec2 to, int id = 0) {
        pending_.push_back([=](platform::Input& input) { input.TouchMove(id, to); });
        return *this;
    }
    TouchFeed& Up(glm::vec2 at, int id = 0) {
        pending_.push_back([=](platform::Input& input) { input.TouchUp(id, at); });
        return *this;
    }

    // A key pressed in the next frame and released in the one after.
    TouchFeed& Key(std::string key) {
        pending_.push_back([key](platform::Input& input) { input.PressKey(key); });
        released_.push_back(std::move(key));
        return *this;
    }

private:
    platform::Engine& engine_;
    std::vector<std::string> released_;  // pressed by this frame's actions
    std::vector<std::string> held_;      // to release in the next frame
    std::vector<std::function<void(platform::Input&)>> pending_;
};

}  // namespace testing_support
