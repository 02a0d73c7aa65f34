#pragma once
// Shuffling, random picks and nearest-element searches over the game's collections. "Array"
// forms take a span (a fixed collection), "list" forms a vector. Elements of the nearest
// searches are components or scene objects, as raw pointers or handles; an element that is null
// or already destroyed is passed over.

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Assert.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneObject.h"

namespace game::MiscUtil {

namespace detail {

// A seed for a shuffle's own generator, drawn from the shared one so a seeded run repeats.
std::uint32_t ShuffleSeed();

template <class T>
T* Target(T* element) {
    return element;
}
template <class T>
T* Target(const platform::Handle<T>& element) {
    return element.get();
}

inline glm::vec3 PositionOf(const platform::SceneObject& object) {
    return object.position();
}
inline glm::vec3 PositionOf(const platform::Component& component) {
    return component.object().position();
}

template <class Element>
using TargetOf = std::remove_pointer_t<decltype(Target(std::declval<const Element&>()))>;

// The last of the nearest elements by `measure` (equality replaces; NaN never does).
template <class Elements, class Measure>
auto Nearest(const Elements& elements, const glm::vec3& point, Measure measure)
    -> decltype(Target(*std::begin(elements))) {
    decltype(Target(*std::begin(elements))) best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& element : elements) {
        auto* target = Target(element);
        if (!target || target->IsBeingDestroyed())
            continue;
        const float distance = measure(PositionOf(*target), point);
        if (distance <= bestDistance) {
            best = target;
            bestDistance = distance;
        }
    }
    return best;
}

inline float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}
inline float PlainDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(a, b);
}

inline int DrawIndex(std::size_t count, int spread) {
    return platform::Random::Range(0, static_cast<int>(count) * spread) / spread;
}

}  // namespace detail

// Fisher-Yates from the end, with a generator of its own for each call.
template <class T>
void ShuffleList(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    if (n <= 1)
        return;
    std::mt19937 generator(detail::ShuffleSeed());
    while (n > 1) {
        const int k = std::uniform_int_distribution<int>(0, n - 1)(generator);
        T value = std::move(list[k]);
        --n;
        list[k] = std::move(list[n]);
        list[n] = std::move(value);
    }
}

template <class T, std::size_t Extent>
T& ChooseRandomly(std::span<T, Extent> array) {
    PC_ASSERT(!array.empty(), "ChooseRandomly needs a non-empty array: test for emptiness before picking.");
    return array[detail::DrawIndex(array.size(), 1)];
}

template <class T>
const T& ChooseRandomlyList(const std::vector<T>& list) {
    PC_ASSERT(!list.empty(), "ChooseRandomlyList needs a non-empty list: test for emptiness before picking.");
    return list[detail::DrawIndex(list.size(), 1)];
}

// Draws over ten outcomes per index.
template <class T, std::size_t Extent>
T& ChooseRandomlyMoreRandom(std::span<T, Extent> array) {
    PC_ASSERT(!array.empty(), "ChooseRandomlyMoreRandom needs a non-empty array: test for emptiness first.");
    return array[detail::DrawIndex(array.size(), 10)];
}

// None for an empty list.
template <class T>
std::optional<T> ChooseRandomlyMoreRandom(const std::vector<T>& list) {
    if (list.empty())
        return std::nullopt;
    return list[detail::DrawIndex(list.size(), 10)];
}

// The component whose scene object is nearest to point (squared 3D distance); none if empty.
template <class Element>
detail::TargetOf<Element>* GetClosest(const std::vector<Element>& list, const glm::vec3& point) {
    static_assert(std::is_base_of_v<platform::Component, detail::TargetOf<Element>>,
                  "GetClosest takes components; use GetClosestSceneObject for scene objects.");
    return detail::Nearest(list, point, detail::SquaredDistance);
}

// The nearest component by plain 3D distance, as a Result (none if it is not one).
template <class Result, class Element>
Result* GetClosestOld(const std::vector<Element>& list, const glm::vec3& point) {
    static_assert(std::is_base_of_v<platform::Component, detail::TargetOf<Element>>,
                  "GetClosestOld takes components.");
    return dynamic_cast<Result*>(detail::Nearest(list, point, detail::PlainDistance));
}

template <class Element>
platform::SceneObject* GetClosestSceneObject(const std::vector<Element>& list, const glm::vec3& point) {
    static_assert(std::is_same_v<std::remove_const_t<detail::TargetOf<Element>>, platform::SceneObject>,
                  "GetClosestSceneObject takes scene objects; use GetClosest for components.");
    return detail::Nearest(list, point, detail::SquaredDistance);
}

template <class Element, std::size_t Extent>
platform::SceneObject* GetClosestSceneObject(std::span<Element, Extent> array, const glm::vec3& point) {
    static_assert(std::is_same_v<std::remove_const_t<detail::TargetOf<Element>>, platform::SceneObject>,
                  "GetClosestSceneObject takes scene objects; use GetClosest for components.");
    return detail::Nearest(array, point, detail::SquaredDistance);
}

}  // namespace game::MiscUtil
