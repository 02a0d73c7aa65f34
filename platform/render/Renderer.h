#pragma once
// Renderers draw their object with a list of materials. Reading material()/materials() gives
// the renderer its own copies first (later changes touch only this renderer), as setting a
// shader property on one wall must not repaint the others; sharedMaterial() is the list as set.
// Ownership is kept per slot: a slot set through SetSharedMaterial(s) is copied again on the
// next material()/materials() read, one set through SetMaterial(s) is already this renderer's.

#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

class Renderer : public Component {
public:
    static constexpr std::string_view kTypeName = "Renderer";
    static void Describe(TypeBuilder<Renderer>& type);

    bool visible = true;
    bool castShadows = true;
    // The share of its pixels left out in an even screen pattern (0 to 1), so what stands behind
    // shows through. Beside the materials, so fading one wall needs no copy of a shared material.
    float fade = 0.0f;

    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }
    void SetSharedMaterial(MaterialPtr material);  // replaces element 0 (or adds it)

    // This renderer's own copies (made on first call, kept after).
    const std::vector<MaterialPtr>& materials();
    Material* material();
    void SetMaterials(std::vector<MaterialPtr> materials);  // taken as this renderer's own
    void SetMaterial(MaterialPtr material);

protected:
    Renderer() = default;
    // The flags get their room as the content made the list, so that a later colour change of
    // a pooled copy allocates nothing.
    void OnCreated() override { own_.resize(materials_.size(), false); }

private:
    friend class TypeBuilder<Renderer>;  // content may refer to any renderer by its base type
    void MakeOwn();

    std::vector<MaterialPtr> materials_;
    std::vector<bool> own_;  // per slot: already this renderer's own copy
};

// A mesh: one of the built-in primitives ("Cube", "Sphere", "Cylinder", "Capsule", "Plane",
// "Quad"), unit sized, scaled by the object's transform.
class MeshRenderer final : public Renderer {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";
    static void Describe(TypeBuilder<MeshRenderer>& type);
    std::string mesh = "Cube";
};

}  // namespace platform
