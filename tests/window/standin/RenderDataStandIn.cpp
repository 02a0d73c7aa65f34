// TEMPORARY stand-in for the render data model (Material, Renderer, MeshRenderer, LineRenderer,
// ParticleSystem) so the window and its renderer can run before the real implementation is in
// platform/render. platform/CMakeLists.txt links it only while platform/render has no sources;
// delete this folder once it has.

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

void Material::Describe(TypeBuilder<Material>& type) {
    type.Field("shader", &Material::shader)
        .Field("color", &Material::color)
        .Field("texture", &Material::texture);
}

// Tells a missing value from a stored 0, which GetFloat cannot.
bool Material::HasFloat(std::string_view name) const {
    for (const auto& [key, value] : floats_) {
        if (key == name)
            return true;
    }
    return false;
}

float Material::GetFloat(std::string_view name) const {
    for (const auto& [key, value] : floats_) {
        if (key == name)
            return value;
    }
    return 0.0f;
}

// The version goes up on every call, even when the stored value stays the same.
void Material::SetFloat(std::string_view name, float value) {
    ++version_;
    for (auto& [key, stored] : floats_) {
        if (key == name) {
            stored = value;
            return;
        }
    }
    floats_.emplace_back(std::string(name), value);
}

// version_ is not carried over: the copy counts its own changes.
std::shared_ptr<Material> Material::Copy() const {
    auto copy = std::make_shared<Material>();
    copy->shader = shader;
    copy->color = color;
    copy->texture = texture;
    copy->floats_ = floats_;
    return copy;
}

// A JSON null is a valid empty slot and succeeds. A value that is no string, or a name with no
// Material behind it, fails and leaves out empty because it was reset first.
bool ReadField(MaterialPtr& out, const nlohmann::json& value, ContentContext& context) {
    out.reset();
    if (json_read::IsNull(value))
        return true;
    std::string name;
    if (!json_read::AsString(value, name, context))
        return false;
    const DataAsset* asset = context.FindAsset(name, TypeOf<Material>());
    if (!asset)
        return false;
    // Content keeps its materials for the whole run: hold them without owning.
    out = MaterialPtr(const_cast<Material*>(static_cast<const Material*>(asset)), [](Material*) {});
    return true;
}

void Renderer::Describe(TypeBuilder<Renderer>& type) {
    type.Field("visible", &Renderer::visible)
        .Field("castShadows", &Renderer::castShadows)
        .Field("materials", &Renderer::materials_);
}

// Clearing ownCopies_ makes the next materials() call copy these before handing them out, so the
// shared ones stay unchanged.
void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    ownCopies_ = false;
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
    ownCopies_ = false;
}

// Copies on first access: if two renderers share a material and one calls this, it gets its own
// copy while the other keeps the shared one. Later calls return the same copies until shared
// materials are set again. Empty slots stay null.
const std::vector<MaterialPtr>& Renderer::materials() {
    if (!ownCopies_) {
        for (MaterialPtr& material : materials_) {
            if (material)
                material = material->Copy();
        }
        ownCopies_ = true;
    }
    return materials_;
}

// Even a caller that only reads triggers the copying, and of every slot, not just the first. Null
// when there are no materials or the first slot is empty.
Material* Renderer::material() {
    const std::vector<MaterialPtr>& own = materials();
    return own.empty() ? nullptr : own.front().get();
}

// The given materials count as the renderer's own, so materials() returns these very pointers
// without copying.
void Renderer::SetMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    ownCopies_ = true;
}

void Renderer::SetMaterial(MaterialPtr material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type) {
    type.Inherit<Renderer>().Field("mesh", &MeshRenderer::mesh);
}

void LineRenderer::Describe(TypeBuilder<LineRenderer>& type) {
    type.Inherit<Renderer>()
        .Field("points", &LineRenderer::points)
        .Field("width", &LineRenderer::width)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    type.Inherit<Renderer>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius);
}

// Restarts the clock and arms the burst again; particles already alive stay until they age out or
// Clear is called.
void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0.0f;
    burstDone_ = false;
}

// Ends emission only. OnFrame still moves and ages the living particles, and calls onStopped once
// the last is gone.
void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

// Only a jump to the start or before it arms the burst again.
void ParticleSystem::SetTime(float seconds) {
    time_ = seconds;
    if (seconds <= 0.0f)
        burstDone_ = false;
}

void ParticleSystem::OnEnabled() {
    if (playOnAwake)
        Play();
}

void ParticleSystem::OnFrame() {
    const float dt = Component::time().DeltaTime();
    if (playing_) {
        if (!burstDone_) {
            Emit(burstCount);
            burstDone_ = true;
        }
        // The fraction is carried over so that low rates are not lost to rounding. At 10 per
        // second and a dt of 0.25, 2.5 are due: 2 are emitted and 0.5 is kept, so the next frame
        // reaches 3.0 and emits 3.
        emitCarry_ += rateOverTime * dt;
        const int due = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(due);
        Emit(due);
        time_ += dt;
        if (time_ >= duration) {
            if (looping) {
                // Subtracting keeps the overshoot: with a duration of 1, a time of 1.02 goes on at
                // 0.02. The next burst comes on the following frame.
                time_ -= duration;
                burstDone_ = false;
            } else {
                playing_ = false;
            }
        }
    }
    const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (Particle& particle : particles_) {
        // Velocity changes before position, and particles emitted above already take this step in
        // their first frame.
        particle.velocity += gravity * dt;
        particle.position += particle.velocity * dt;
        particle.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_ && !looping && particles_.empty() && onStopped) {
        // The callback is taken out before it is called, so it runs once and may itself set a new
        // onStopped or call Play.
        auto stopped = onStopped;
        onStopped = nullptr;
        stopped();
    }
}

void ParticleSystem::Emit(int count) {
    // At maxParticles living particles the rest of the count is dropped, not saved for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        glm::vec3 direction(0.0f, 0.0f, 1.0f);
        if (shape == ParticleShape::Sphere) {
            direction = Random::OnUnitSphere();
        } else if (shape == ParticleShape::Cone) {
            // Tilts away from +Z by a random share of shapeAngle, then turns around that axis.
            // With an angle of 30 and a Value of 0.5 the tilt is 15 degrees, so z is about 0.966
            // and the sideways part 0.259.
            const float spread = glm::radians(shapeAngle) * Random::Value();
            const float around = Random::Range(0.0f, 6.2831853f);
            direction = glm::vec3(std::sin(spread) * std::cos(around), std::sin(spread) * std::sin(around),
                                  std::cos(spread));
        }
        Particle particle;
        particle.position = object().TransformPoint(Random::InsideUnitSphere() * shapeRadius);
        particle.velocity = object().TransformDirection(direction) * startSpeed;
        particle.color = startColor;
        particle.size = startSize;
        particle.lifetime = startLifetime;
        particles_.push_back(particle);
    }
}

}  // namespace platform
