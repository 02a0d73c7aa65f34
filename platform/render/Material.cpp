/*
 * Holds a material's values and reads them from content. Setters raise a version number that tells
 * users of a shared material to refresh, while the two ReadField overloads parse the named floats
 * and resolve a material's asset name to a pointer. Float properties sit in a plain list searched
 * from the front, so lookups are linear and order is kept.
 */
#include "platform/render/Material.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/scene/TypeInfo.h"

namespace platform {

void Material::Describe(TypeBuilder<Material>& type) {
    type.Field("shader", &Material::shader)
        .Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("floats", &Material::floats_);
}

bool Material::HasFloat(std::string_view name) const {
    return std::any_of(floats_.values.begin(), floats_.values.end(),
                       [name](const auto& entry) { return entry.first == name; });
}

float Material::GetFloat(std::string_view name) const {
    for (const auto& [key, value] : floats_.values) {
        if (key == name)
            return value;
    }
    return 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    // The version moves even when the value stored is the same as before.
    ++version_;
    for (auto& [key, stored] : floats_.values) {
        if (key == name) {
            stored = value;
            return;
        }
    }
    floats_.values.emplace_back(std::string(name), value);
}

void Material::SetColor(const glm::vec4& value) {
    color = value;
    ++version_;
}

// The copy's version starts at 0 whatever the source had reached, so versions are comparable only
// within one material.
std::shared_ptr<Material> Material::Copy() const {
    auto copy = std::make_shared<Material>();
    copy->shader = shader;
    copy->color = color;
    copy->texture = texture;
    copy->floats_ = floats_;
    return copy;
}

bool ReadField(MaterialFloats& out, const nlohmann::json& value, ContentContext& context) {
    out.values.clear();
    if (!value.is_object()) {
        context.Fail("expected an object of float properties, {\"_MinY\": -5, ...}");
        return false;
    }
    bool good = true;
    for (const auto& [name, number] : value.items()) {
        if (!number.is_number()) {
            context.Fail("expected a number for the property \"" + name + "\"");
            good = false;
            // A bad entry is reported and skipped, so one pass reports every bad property; the
            // good ones stay in the list although the result is false.
            continue;
        }
        out.values.emplace_back(name, number.get<float>());
    }
    return good;
}

bool ReadField(MaterialPtr& out, const nlohmann::json& value, ContentContext& context) {
    // Cleared first, so every failure leaves null as well; only the return value tells it from a
    // valid null.
    out = nullptr;
    if (json_read::IsNull(value))
        return true;
    std::string name;
    if (!json_read::AsString(value, name, context))
        return false;
    const DataAsset* asset = context.FindAsset(name, TypeOf<Material>());
    if (!asset)
        return false;
    // The content owns its assets for the whole run and never hands them out as const data
    // underneath: a material is shared and changeable by design. The pointer owns nothing.
    auto* material = const_cast<Material*>(static_cast<const Material*>(asset));
    // The aliasing constructor joins an empty owner to the address: get() returns the material,
    // but releasing the last copy deletes nothing.
    out = MaterialPtr(MaterialPtr(), material);
    return true;
}

}  // namespace platform
