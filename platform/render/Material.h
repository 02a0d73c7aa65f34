#pragma once
// A material: a shader by name, a colour, optional texture and named float properties
// ("_FillAmount", "_MinY", "_MaxY", ...). Content materials are data assets under
// content/data/materials; they are shared: changing one changes every renderer that uses it.
// A renderer's own copy (Renderer::material(), Material::Copy) changes only that renderer.
//
// Shaders: "Lit" (default), "Liquid" (fills below "_FillAmount" in object units, y up),
// "WallPaint" (visible only between "_MinY" and "_MaxY" in object units), "Transparent", "Unlit".
// Every mesh shader also takes "_Fade" (0 to 1): that share of its pixels is left out in an even
// screen pattern, so what stands behind shows through (Renderer::fade does the same per renderer).

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/content/DataAsset.h"
#include "platform/content/FieldReaders.h"

namespace platform {

template <class T>
class TypeBuilder;

// A material's named float properties, in the order they were first set. Content writes them
// as an object: "floats": {"_MinY": -5, "_MaxY": 5}.
struct MaterialFloats {
    std::vector<std::pair<std::string, float>> values;
};
bool ReadField(MaterialFloats& out, const nlohmann::json& value, ContentContext& context);
template <>
inline std::string FieldTypeName<MaterialFloats>() {
    return "float properties";
}

class Material final : public DataAsset {
public:
    static constexpr std::string_view kTypeName = "Material";
    static void Describe(TypeBuilder<Material>& type);

    std::string shader = "Lit";
    glm::vec4 color{1.0f};
    std::string texture;  // a PNG under content/textures, by name without extension; empty: none

    bool HasFloat(std::string_view name) const;
    float GetFloat(std::string_view name) const;  // 0 when absent
    void SetFloat(std::string_view name, float value);
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_.values; }
    // Sets the colour and bumps the version (writing `color` directly does not).
    void SetColor(const glm::vec4& value);

    // A new material with the same values, owned by the caller (a renderer's own copy).
    std::shared_ptr<Material> Copy() const;
    // Bumped by every change; the renderer re-uploads a material whose version moved.
    unsigned version() const { return version_; }

private:
    MaterialFloats floats_;
    unsigned version_ = 0;
};

// How renderers and palettes hold materials: content materials are held without owning them
// (the content keeps them for the whole run), copies are owned.
using MaterialPtr = std::shared_ptr<Material>;

// A content field naming a material asset: "materials/WallBlue". The pointer does not own the
// asset (the content keeps it for the whole run); null for none.
bool ReadField(MaterialPtr& out, const nlohmann::json& value, ContentContext& context);
template <>
inline std::string FieldTypeName<MaterialPtr>() {
    return "material";
}

}  // namespace platform
