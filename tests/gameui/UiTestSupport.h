#pragma once
// Shared set-up of the interface tests: their content folder, a screen canvas with elements
// made in code, and templates loaded from the test content.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec2.hpp>

#include "platform/content/Content.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TestEngine.h"

namespace gameui_test {

// tests/gameui/data: a level scene (services, camera, game manager), another scene, and small
// message, coin and label templates.
inline testing_support::TestEngineOptions UiContent() {
    testing_support::TestEngineOptions options;
    options.content = GAMEUI_TEST_DATA;
    return options;
}

// The same with a store on disk, for what must reach the device at once.
inline testing_support::TestEngineOptions UiContentSavedIn(const std::filesystem::path& dataDir) {
    testing_support::TestEngineOptions options = UiContent();
    options.dataDir = dataDir;
    return options;
}

// A screen canvas covering the whole screen.
inline platform::SceneObject& ScreenCanvas(platform::World& world, const std::string& name = "Canvas") {
    platform::SceneObject& object = world.CreateObject(name);
    object.AddComponent<platform::Canvas>();
    auto* rect = object.AddComponent<platform::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    return object;
}

// An element of `size` units centred in its parent, at `at` from the centre.
inline platform::SceneObject& Element(platform::World& world, const std::string& name,
                                      platform::SceneObject& parent, glm::vec2 size = {100, 100},
                                      glm::vec2 at = {0, 0}) {
    platform::SceneObject& object = world.CreateObject(name, &parent);
    auto* rect = object.AddComponent<platform::RectTransform>();
    rect->sizeDelta = size;
    rect->anchoredPosition = at;
    return object;
}

inline platform::Text& Label(platform::World& world, const std::string& name, platform::SceneObject& parent) {
    return *Element(world, name, parent).AddComponent<platform::Text>();
}

inline platform::TemplateRef LoadTemplate(testing_support::TestEngine& t, const std::string& name) {
    std::vector<platform::ContentError> errors;
    platform::TemplateRef loaded = t->content().LoadTemplate(name, t.world(), errors);
    EXPECT_TRUE(errors.empty()) << errors.front().ToString();
    return loaded;
}

inline int CountNamed(const platform::World& world, const std::string& name) {
    int count = 0;
    for (const auto& object : world.objects())
        count += object->name() == name && !object->IsBeingDestroyed() ? 1 : 0;
    return count;
}

// Those on screen: pooled copies waiting to be shown are switched off.
inline int CountShown(const platform::World& world, const std::string& name) {
    int count = 0;
    for (const auto& object : world.objects())
        count += object->name() == name && object->activeInHierarchy() && !object->IsBeingDestroyed() ? 1 : 0;
    return count;
}

}  // namespace gameui_test
