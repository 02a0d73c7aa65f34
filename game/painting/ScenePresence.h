#pragma once
// What a scene holds at the moment one of its components is created: components of objects
// that are active by their own flag and their parents', enabled and not being destroyed,
// whether or not their own creation hooks have run yet. A scene's objects are all in the world
// before the first of them is created, so a component made early still reaches the later ones.

#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace game {

inline bool ActiveByFlags(const platform::SceneObject& object) {
    for (const platform::SceneObject* at = &object; at; at = at->parent()) {
        if (!at->activeSelf() || at->IsBeingDestroyed())
            return false;
    }
    return true;
}

template <class T>
std::vector<T*> FindPresent(const platform::World& world) {
    std::vector<T*> found;
    for (const auto& object : world.objects()) {
        if (!ActiveByFlags(*object))
            continue;
        for (const auto& component : object->components()) {
            if (!component->enabled() || component->IsBeingDestroyed())
                continue;
            if (auto* typed = dynamic_cast<T*>(component.get()))
                found.push_back(typed);
        }
    }
    return found;
}

}  // namespace game
