#pragma once
// How each kind of designer field is read from content. ReadField overloads exist for
// numbers, bools, text, vectors, colours, rotations, enums with a name table, references to
// scene objects, components, templates and data assets, and lists of any of these. Each one
// checks the value's JSON type and reports a wrong one through the context, which names the
// file, the object path and the field.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/content/DataAsset.h"
#include "platform/core/Object.h"

namespace platform {

class Component;
class LayerTable;
class SceneObject;
class Template;
class TypeInfo;

using TemplateRef = std::shared_ptr<const Template>;

// What the loader offers a field while reading it.
class ContentContext {
public:
    virtual ~ContentContext() = default;
    // Records an error about the field being read; the loader adds file, object path and field.
    virtual void Fail(std::string message) = 0;
    // Resolves an object path once every object of the scene or template exists; `link` returns
    // an error text, or an empty one when the reference was set.
    virtual void Link(std::string path, std::function<std::string(SceneObject&)> link) = 0;
    virtual TemplateRef FindTemplate(std::string_view name) = 0;
    virtual const DataAsset* FindAsset(std::string_view name, const TypeInfo& type) = 0;
    // The project's layer names (for layer masks), or null where they are not known.
    virtual const LayerTable* layers() const { return nullptr; }
};

// Non-template helpers that keep JSON itself out of the headers.
namespace json_read {
bool IsNull(const nlohmann::json& value);
bool AsBool(const nlohmann::json& value, bool& out, ContentContext& context);
bool AsInt(const nlohmann::json& value, std::int64_t min, std::int64_t max, std::int64_t& out,
           ContentContext& context);
bool AsDouble(const nlohmann::json& value, double& out, ContentContext& context);
bool AsString(const nlohmann::json& value, std::string& out, ContentContext& context);
bool AsFloats(const nlohmann::json& value, std::span<float> out, ContentContext& context);
// Calls `item` for each element; fails when the value is not an array.
bool ForEach(const nlohmann::json& value, ContentContext& context,
             const std::function<bool(const nlohmann::json& element, std::size_t index)>& item);
// Enum values are written by name (or as their number).
bool AsEnum(const nlohmann::json& value, std::span<const std::pair<std::string_view, int>> names, int& out,
            ContentContext& context);
}  // namespace json_read

bool ReadField(bool& out, const nlohmann::json& value, ContentContext& context);
bool ReadField(std::int32_t& out, const nlohmann::json& value, ContentContext& context);
bool ReadField(std::int64_t& out, const nlohmann::json& value, ContentContext& context);
bool ReadField(float& out, const nlohmann::json& value, ContentContext& context);
bool ReadField(double& out, const nlohmann::json& value, ContentContext& context);
bool ReadField(std::string& out, const nlohmann::json& value, ContentContext& context);
bool ReadField(glm::vec2& out, const nlohmann::json& value, ContentContext& context);
bool ReadField(glm::vec3& out, const nlohmann::json& value, ContentContext& context);
// Colours: [r, g, b, a] floats in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool ReadField(glm::vec4& out, const nlohmann::json& value, ContentContext& context);
// Rotations: Euler angles in degrees [x, y, z].
bool ReadField(glm::quat& out, const nlohmann::json& value, ContentContext& context);
bool ReadField(TemplateRef& out, const nlohmann::json& value, ContentContext& context);
// A scene object by its path from the root of the scene or template ("House/Wall 1"); null for none.
bool ReadField(Handle<SceneObject>& out, const nlohmann::json& value, ContentContext& context);

// An enum opts in by offering `EnumNames(E)` (found by argument-dependent look-up) that returns
// a span of {name, value} pairs.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const std::pair<std::string_view, E>>>;
};

template <NamedEnum E>
bool ReadField(E& out, const nlohmann::json& value, ContentContext& context) {
    std::span<const std::pair<std::string_view, E>> table = EnumNames(E{});
    std::vector<std::pair<std::string_view, int>> names;
    names.reserve(table.size());
    for (const auto& [name, enumerator] : table)
        names.emplace_back(name, static_cast<int>(enumerator));
    int number = 0;
    if (!json_read::AsEnum(value, names, number, context))
        return false;
    out = static_cast<E>(number);
    return true;
}

// Declared here, defined where the full scene object is known.
bool LinkComponent(SceneObject& object, const TypeInfo& type, Component*& out);

template <class T>
const TypeInfo& TypeOf();

// A component on the object at the path: the first one of the field's type.
template <class T>
requires std::is_base_of_v<Component, T>
bool ReadField(Handle<T>& out, const nlohmann::json& value, ContentContext& context) {
    out = nullptr;
    if (json_read::IsNull(value))
        return true;
    std::string path;
    if (!json_read::AsString(value, path, context))
        return false;
    context.Link(path, [&out](SceneObject& object) -> std::string {
        Component* found = nullptr;
        if (!LinkComponent(object, TypeOf<T>(), found))
            return "has no component " + std::string(T::kTypeName);
        out = static_cast<T*>(found);
        return {};
    });
    return true;
}

template <class T>
bool ReadField(AssetRef<T>& out, const nlohmann::json& value, ContentContext& context) {
    out = AssetRef<T>();
    if (json_read::IsNull(value))
        return true;
    std::string name;
    if (!json_read::AsString(value, name, context))
        return false;
    const DataAsset* asset = context.FindAsset(name, TypeOf<T>());
    if (!asset)
        return false;
    out = AssetRef<T>(static_cast<const T*>(asset));
    return true;
}

template <class T>
bool ReadField(std::vector<T>& out, const nlohmann::json& value, ContentContext& context) {
    out.clear();
    // Elements are linked later by address, so the vector must not move after reading.
    std::size_t count = 0;
    if (!json_read::ForEach(value, context,
                            [&](const nlohmann::json&, std::size_t) { return ++count, true; }))
        return false;
    out.resize(count);
    return json_read::ForEach(value, context, [&](const nlohmann::json& element, std::size_t index) {
        return ReadField(out[index], element, context);
    });
}

// Names for field types, used in messages and by the inspector.
template <class M>
std::string FieldTypeName() {
    if constexpr (requires { M::kFieldTypeName; })
        return std::string(M::kFieldTypeName);  // a field type of a subsystem names itself
    else if constexpr (std::is_same_v<M, bool>)
        return "bool";
    else if constexpr (std::is_integral_v<M>)
        return "integer";
    else if constexpr (std::is_floating_point_v<M>)
        return "number";
    else if constexpr (std::is_same_v<M, std::string>)
        return "text";
    else if constexpr (std::is_same_v<M, glm::vec2>)
        return "vector2";
    else if constexpr (std::is_same_v<M, glm::vec3>)
        return "vector3";
    else if constexpr (std::is_same_v<M, glm::vec4>)
        return "colour";
    else if constexpr (std::is_same_v<M, glm::quat>)
        return "rotation";
    else if constexpr (std::is_same_v<M, TemplateRef>)
        return "template";
    else if constexpr (std::is_same_v<M, Handle<SceneObject>>)
        return "scene object";
    else if constexpr (std::is_enum_v<M>)
        return "enum";
    else
        return "reference";
}

}  // namespace platform
