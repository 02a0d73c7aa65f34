/*
 * Keeps two parallel lists: the materials, and a flag per slot telling whether that material is
 * already a private copy. The shared setters clear flags, the other setters raise them, and
 * MakeOwn, run by both non-const readers, copies whatever is still unflagged. Every method that
 * touches a flag first brings the flag list to the length of the material list.
 */
#include "platform/render/Renderer.h"

#include "platform/scene/TypeInfo.h"

namespace platform {

void Renderer::Describe(TypeBuilder<Renderer>& type) {
    type.Field("materials", &Renderer::materials_)
        .Field("visible", &Renderer::visible)
        .Field("castShadows", &Renderer::castShadows)
        .Field("fade", &Renderer::fade, 0.0f, 1.0f);
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    own_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    // Resizing, not assigning, keeps the flags of slots 1 and up, whose private copies stay valid
    // when only slot 0 changes.
    own_.resize(materials_.size(), false);
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        own_.push_back(false);
        return;
    }
    materials_.front() = std::move(material);
    own_.front() = false;
}

const std::vector<MaterialPtr>& Renderer::materials() {
    MakeOwn();
    return materials_;
}

Material* Renderer::material() {
    MakeOwn();
    return materials_.empty() ? nullptr : materials_.front().get();
}

void Renderer::SetMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    own_.assign(materials_.size(), true);
}

void Renderer::SetMaterial(MaterialPtr material) {
    SetSharedMaterial(std::move(material));
    // The call above leaves at least one slot even if the list was empty, so front() exists.
    own_.front() = true;
}

void Renderer::MakeOwn() {
    // Content fills the list directly, so the flags may lag behind it.
    own_.resize(materials_.size(), false);
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (own_[i])
            continue;
        if (materials_[i])
            materials_[i] = materials_[i]->Copy();
        own_[i] = true;
    }
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Inherit<Renderer>().Field("mesh", &MeshRenderer::mesh);
}

}  // namespace platform
