#pragma once
// A designer field's value read back from a live object and written to it, by the field's
// kind, so that tools (the inspector) show and edit any component through its field list alone.
// Rotations travel as Euler degrees, enums by their name; references, lists and a subsystem's
// own field types are shown as text and cannot be written.

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/content/DataAsset.h"
#include "platform/content/FieldReaders.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

enum class FieldKind { Bool, Integer, Number, Text, Vector2, Vector3, Colour, Rotation, Enum, ReadOnly };

// Integer: int64; Number: double; Text, Enum (its name) and ReadOnly: text; Rotation: Euler
// degrees as a vector3.
using FieldValue = std::variant<bool, std::int64_t, double, std::string, glm::vec2, glm::vec3, glm::vec4>;

// Texts for references, defined where scene objects and components are known.
std::string DescribeObject(const SceneObject* object);
std::string DescribeComponent(const Component* component);
std::string DescribeTemplate(const Template* what);

namespace field_values {

template <class M>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<M, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_integral_v<M>)
        return FieldKind::Integer;
    else if constexpr (std::is_floating_point_v<M>)
        return FieldKind::Number;
    else if constexpr (std::is_same_v<M, std::string>)
        return FieldKind::Text;
    else if constexpr (std::is_same_v<M, glm::vec2>)
        return FieldKind::Vector2;
    else if constexpr (std::is_same_v<M, glm::vec3>)
        return FieldKind::Vector3;
    else if constexpr (std::is_same_v<M, glm::vec4>)
        return FieldKind::Colour;
    else if constexpr (std::is_same_v<M, glm::quat>)
        return FieldKind::Rotation;
    else if constexpr (NamedEnum<M>)
        return FieldKind::Enum;
    else
        return FieldKind::ReadOnly;
}

template <class M>
std::vector<std::string> EnumNamesOf() {
    std::vector<std::string> names;
    if constexpr (NamedEnum<M>) {
        for (const auto& [name, enumerator] : EnumNames(M{}))
            names.emplace_back(name);
    }
    return names;
}

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};

// What a field that cannot be written shows.
template <class M>
std::string ReadOnlyText(const M& value) {
    if constexpr (std::is_same_v<M, Handle<SceneObject>>) {
        return DescribeObject(value.get());
    } else if constexpr (IsHandle<M>::value) {
        return DescribeComponent(value.get());
    } else if constexpr (std::is_same_v<M, TemplateRef>) {
        return DescribeTemplate(value.get());
    } else if constexpr (IsAssetRef<M>::value) {
        return value ? value->assetName() : std::string("none");
    } else if constexpr (IsList<M>::value) {
        return std::to_string(value.size()) + (value.size() == 1 ? " item" : " items");
    } else {
        return "(" + FieldTypeName<M>() + ")";
    }
}

template <class M>
FieldValue Get(const M& value) {
    constexpr FieldKind kind = KindOf<M>();
    if constexpr (kind == FieldKind::Bool) {
        return value;
    } else if constexpr (kind == FieldKind::Integer) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (kind == FieldKind::Number) {
        return static_cast<double>(value);
    } else if constexpr (kind == FieldKind::Text || kind == FieldKind::Vector2 ||
                         kind == FieldKind::Vector3 || kind == FieldKind::Colour) {
        return value;
    } else if constexpr (kind == FieldKind::Rotation) {
        return math::EulerAngles(value);
    } else if constexpr (kind == FieldKind::Enum) {
        for (const auto& [name, enumerator] : EnumNames(M{})) {
            if (enumerator == value)
                return std::string(name);
        }
        return std::to_string(static_cast<long long>(value));  // a value without a name
    } else {
        return ReadOnlyText(value);
    }
}

inline bool Finite(float x) {
    return std::isfinite(x);
}
template <glm::length_t N>
bool Finite(const glm::vec<N, float>& v) {
    for (glm::length_t i = 0; i < N; ++i) {
        if (!std::isfinite(v[i]))
            return false;
    }
    return true;
}

// False, leaving the field as it was, when the value is not of the field's kind, out of the
// field type's range, not finite, or not one of an enum's names.
template <class M>
bool Set(M& out, const FieldValue& value) {
    constexpr FieldKind kind = KindOf<M>();
    if constexpr (kind == FieldKind::Bool) {
        if (const bool* v = std::get_if<bool>(&value))
            return out = *v, true;
    } else if constexpr (kind == FieldKind::Integer) {
        if (const std::int64_t* v = std::get_if<std::int64_t>(&value)) {
            if (std::cmp_less(*v, std::numeric_limits<M>::min()) ||
                std::cmp_greater(*v, std::numeric_limits<M>::max()))
                return false;
            return out = static_cast<M>(*v), true;
        }
    } else if constexpr (kind == FieldKind::Number) {
        if (const double* v = std::get_if<double>(&value)) {
            if (!std::isfinite(*v) || std::abs(*v) > static_cast<double>(std::numeric_limits<M>::max()))
                return false;
            return out = static_cast<M>(*v), true;
        }
    } else if constexpr (kind == FieldKind::Text) {
        if (const std::string* v = std::get_if<std::string>(&value))
            return out = *v, true;
    } else if constexpr (kind == FieldKind::Vector2 || kind == FieldKind::Vector3 ||
                         kind == FieldKind::Colour) {
        if (const M* v = std::get_if<M>(&value)) {
            if (!Finite(*v))
                return false;
            return out = *v, true;
        }
    } else if constexpr (kind == FieldKind::Rotation) {
        if (const glm::vec3* v = std::get_if<glm::vec3>(&value)) {
            if (!Finite(*v))
                return false;
            return out = math::Euler(*v), true;
        }
    } else if constexpr (kind == FieldKind::Enum) {
        if (const std::string* v = std::get_if<std::string>(&value)) {
            for (const auto& [name, enumerator] : EnumNames(M{})) {
                if (name == *v)
                    return out = enumerator, true;
            }
        }
    }
    return false;
}

}  // namespace field_values
}  // namespace platform
