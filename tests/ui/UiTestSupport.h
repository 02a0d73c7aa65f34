/*
 * Builds interface scenes in code and feeds touches to an engine under test. A test makes a
 * canvas, hangs rectangles below it or below one another, and adds the widgets it needs to the
 * returned objects. Touches wait in a queue until the engine calls the feeder, which passes them
 * on in the order they were made and empties the queue, so nothing happens until a frame runs.
 */
#pragma once
// Small builders for interface tests: canvases and rectangles made in code, and fingers that
// touch the screen in the next frame.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace ui_test {

// Tests fill this by position in braces, so the order of the fields is part of its use. The size
// goes into sizeDelta: between stretched anchors it is added to their span, and -40 means 40 units
// less.
struct Place {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

inline platform::SceneObject& MakeCanvas(platform::World& world, const std::string& name = "Canvas") {
    platform::SceneObject& object = world.CreateObject(name);
    object.AddComponent<platform::Canvas>();
    return object;
}

inline platform::SceneObject& MakeRect(platform::World& world, platform::SceneObject& parent,
                                       const std::string& name, const Place& place) {
    platform::SceneObject& object = world.CreateObject(name, &parent);
    auto* rect = object.AddComponent<platform::RectTransform>();
    rect->anchorMin = place.anchorMin;
    rect->anchorMax = place.anchorMax;
    rect->pivot = place.pivot;
    rect->anchoredPosition = place.position;
    rect->sizeDelta = place.size;
    return object;
}

// Touches queued now reach the engine's input at the start of the next frame.
class Fingers {
public:
    // The feeder keeps a pointer to this object, so it must stay at its address and outlive the
    // frames that run with it.
    explicit Fingers(platform::Engine& engine) {
        engine.SetInputFeeder([this](platform::Engine& e) {
            for (auto& action : pending_)
                action(e.input());
            pending_.clear();
        });
    }
    void Down(glm::vec2 at, int id = 0) {
        pending_.push_back([=](platform::Input& input) { input.TouchDown(id, at); });
    }
    void Move(glm::vec2 to, int id = 0) {
        pending_.push_back([=](platform::Input& input) { input.TouchMove(id, to); });
    }
    void Up(glm::vec2 at, int id = 0) {
        pending_.push_back([=](platform::Input& input) { input.TouchUp(id, at); });
    }

private:
    std::vector<std::function<void(platform::Input&)>> pending_;
};

}  // namespace ui_test
