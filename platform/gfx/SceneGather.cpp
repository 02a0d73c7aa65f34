/*
 * Turns the world into flat lists of mesh items, particles and ribbon vertices for one frame.
 * Collect empties those lists, works out the character poses, then walks the active objects once
 * and hands each visible renderer to the method for its type. Meshes under a posed character pick
 * up its change on the way, so the poses have to be ready before the walk. Texture slots, walk
 * states and the warnings already given outlive the frame, so slot numbers stay valid, cycles run
 * on and messages do not repeat.
 */
#include "platform/gfx/SceneGather.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/MeshData.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace platform::gfx {
namespace {

// An object's frame without its scale: poses move characters in world units.
glm::mat4 RigidFrame(const SceneObject& object) {
    return glm::translate(glm::mat4(1.0f), object.position()) * glm::mat4_cast(object.rotation());
}

// Shader floats as the instance carries them; a band without limits shows everything.
glm::vec4 ShaderParams(const Material& material) {
    // The shaders read these by position: x is the liquid's fill, y and z the lower and upper
    // limits of the wall paint's band, w the share of pixels faded away. Floats with other names
    // are ignored.
    glm::vec4 params(0.0f, -1e30f, 1e30f, 0.0f);
    for (const auto& [name, value] : material.floats()) {
        if (name == "_FillAmount")
            params.x = value;
        else if (name == "_MinY")
            params.y = value;
        else if (name == "_MaxY")
            params.z = value;
        else if (name == "_Fade")
            params.w = value;
    }
    return params;
}

std::string MeshList() {
    std::string list;
    for (std::string_view name : PrimitiveNames())
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// Particles fade out over the last part of their life instead of popping.
float LifeFade(const Particle& particle) {
    // Avoids a division by zero; the zero alpha makes AddParticles skip the particle.
    if (particle.lifetime <= 0.0f)
        return 0.0f;
    // The share of life left. With a lifetime of 2 and an age of 1.7 it is 0.15, which gives half
    // opacity; up to 70% of the lifetime the particle keeps its full alpha.
    const float left = 1.0f - particle.age / particle.lifetime;
    return std::clamp(left / 0.3f, 0.0f, 1.0f);
}

}  // namespace

std::string ObjectPath(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* at = object.parent(); at; at = at->parent())
        path = at->name() + "/" + path;
    return path;
}

void SceneGather::Collect(const World& world, const glm::vec3& cameraPosition, float deltaTime) {
    items_.clear();
    particles_.clear();
    ribbons_.clear();
    CollectPoses(world, deltaTime);

    const TypeInfo& meshType = TypeOf<MeshRenderer>();
    const TypeInfo& particleType = TypeOf<ParticleSystem>();
    const TypeInfo& lineType = TypeOf<LineRenderer>();
    const DrawInterpolation& interpolation = world.engine().interpolation();
    for (const auto& owned : world.objects()) {
        const SceneObject& object = *owned;
        if (!object.activeInHierarchy() || object.IsBeingDestroyed())
            continue;
        // The matrix is built at the first visible mesh renderer and shared by the object's
        // others, so objects that draw no mesh skip the work.
        bool haveModel = false;
        glm::mat4 model(1.0f);
        for (const auto& component : object.components()) {
            const TypeInfo* type = &component->type();
            // Types are matched by the address of their TypeInfo. The casts below are unchecked
            // and rely on this filter.
            if (type != &meshType && type != &particleType && type != &lineType)
                continue;
            const auto& renderer = static_cast<const Renderer&>(*component);
            if (!renderer.enabled() || !renderer.visible)
                continue;
            if (type == &meshType) {
                if (!haveModel) {
                    model = object.LocalToWorld();
                    // Both changes multiply from the left, so they act in world space on the
                    // placed object: the interpolation correction first, then the pose.
                    if (const glm::mat4* between = interpolation.CorrectionFor(object))
                        model = *between * model;
                    if (const glm::mat4* pose = PoseFor(object))
                        model = *pose * model;
                    haveModel = true;
                }
                AddMesh(object, static_cast<const MeshRenderer&>(renderer), model, cameraPosition);
            } else if (type == &particleType) {
                AddParticles(static_cast<const ParticleSystem&>(renderer));
            } else {
                AddLine(object, static_cast<const LineRenderer&>(renderer), cameraPosition);
            }
        }
    }
}

void SceneGather::CollectPoses(const World& world, float deltaTime) {
    // The entries hold plain pointers to scene objects, so they are rebuilt on each call and not
    // kept between frames.
    posed_.clear();
    for (PoserState& state : posers_)
        state.seen = false;
    const TypeInfo& animatorType = TypeOf<Animator>();
    for (const auto& owned : world.objects()) {
        const SceneObject& object = *owned;
        if (!object.activeInHierarchy())
            continue;
        for (const auto& component : object.components()) {
            if (&component->type() != &animatorType || !component->enabled())
                continue;
            auto* animator = static_cast<Animator*>(component.get());
            // The state is looked up by animator so that a walk cycle carries on from the frame
            // before.
            auto state = std::find_if(posers_.begin(), posers_.end(),
                                      [animator](const PoserState& s) { return s.animator == animator; });
            if (state == posers_.end()) {
                posers_.push_back(PoserState{animator, {}, false});
                // push_back may move the storage, so the iterator is taken again.
                state = posers_.end() - 1;
            }
            state->seen = true;
            // The poser advances before the rest test, so it also follows the speed and position
            // of a character that ends up with no visible pose.
            const CharacterPose pose = state->poser.Advance(animator->GetFloat("speed"), object.position(),
                                                            animator->SecondsSinceTrigger("give"), deltaTime);
            if (pose.IsRest())
                continue;
            const glm::mat4 frame = RigidFrame(object);
            // Read from the right: into the character's own frame, pose there, back to the world.
            // For an unrotated character at (5, 0, 0) and a lift of 0.1, the point (5, 1, 0)
            // becomes (0, 1, 0), (0, 1.1, 0) and then (5, 1.1, 0). Without the inverse, a turn
            // would swing the character round the world's origin.
            posed_.push_back(PosedCharacter{&object, frame * PoseTransform(pose) * glm::inverse(frame)});
        }
    }
    // Drops the state of animators that are gone, disabled or on inactive objects; one that comes
    // back starts with a new poser.
    std::erase_if(posers_, [](const PoserState& state) { return !state.seen; });
}

const glm::mat4* SceneGather::PoseFor(const SceneObject& object) const {
    if (posed_.empty())
        return nullptr;
    // The nearest posed character at or above the object.
    for (const SceneObject* at = &object; at; at = at->parent()) {
        // The search stops at the first match, so a posed character below another takes its own
        // change alone and the two are not combined.
        for (const PosedCharacter& character : posed_) {
            if (character.root == at)
                return &character.change;
        }
    }
    return nullptr;
}

void SceneGather::AddMesh(const SceneObject& object, const MeshRenderer& renderer, const glm::mat4& model,
                          const glm::vec3& cameraPosition) {
    const int primitive = PrimitiveIndex(renderer.mesh);
    if (primitive < 0) {
        const std::string path = ObjectPath(object);
        WarnOnce("mesh:" + path, "[gfx] " + path + ": MeshRenderer.mesh '" + renderer.mesh +
                                     "' is not a built-in mesh (" + MeshList() + "); it is not drawn");
        return;
    }
    // The lengths of the matrix's axes are its scale, and as the meshes are unit sized, also the
    // size in metres: a plane scaled by (10, 1, 10) measures 10 m each way in xz.
    const glm::vec3 size(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                         glm::length(glm::vec3(model[2])));
    const int mesh = MeshId(primitive, CellsFor(primitive, size));
    // Measured to the object's origin, not its nearest surface, and the same for each of its
    // materials.
    const float distance = glm::length(glm::vec3(model[3]) - cameraPosition);
    static const Material kDefault;  // a renderer without materials draws plain white Lit
    const std::vector<MaterialPtr>& materials = renderer.sharedMaterials();
    const std::size_t count = std::max<std::size_t>(materials.size(), 1);
    for (std::size_t i = 0; i < count; ++i) {
        // Each material draws the whole mesh again, so three materials give three items. An empty
        // slot in the list falls back to the default too.
        const Material& material = i < materials.size() && materials[i] ? *materials[i] : kDefault;
        DrawItem item;
        item.mesh = mesh;
        item.shader = ShaderOf(material);
        item.texture = material.texture.empty() ? 0 : TextureSlot(material.texture);
        item.castShadows = renderer.castShadows;
        item.cameraDistance = distance;
        glm::vec4 params = ShaderParams(material);
        // The stronger fade wins: 0.3 from the material and 0.5 from the renderer give 0.5, so a
        // renderer cannot undo its material's fade.
        params.w = std::max(params.w, renderer.fade);
        item.instance = MakeInstance(model, material.color, params);
        items_.push_back(item);
    }
}

void SceneGather::AddParticles(const ParticleSystem& system) {
    const Material* material = system.sharedMaterial();
    const glm::vec4 tint = material ? material->color : glm::vec4(1.0f);
    for (const Particle& particle : system.particles()) {
        glm::vec4 color = particle.color * tint;
        color.w *= LifeFade(particle);
        if (color.w <= 0.0f || particle.size <= 0.0f)
            continue;
        particles_.push_back(ParticleInstance{glm::vec4(particle.position, particle.size), color});
    }
}

void SceneGather::AddLine(const SceneObject& object, const LineRenderer& line,
                          const glm::vec3& cameraPosition) {
    if (line.points.size() < 2 || line.width <= 0.0f)
        return;
    const Material* material = line.sharedMaterial();
    const glm::vec4 color = material ? material->color : glm::vec4(1.0f);
    // A member used as scratch space, so its memory is reused from line to line.
    linePoints_.clear();
    for (const glm::vec3& point : line.points)
        linePoints_.push_back(line.useWorldSpace ? point : object.TransformPoint(point));

    const std::size_t count = linePoints_.size();
    const float halfWidth = line.width * 0.5f;
    // The offset from the centre line to the ribbon's edge at point i. It is perpendicular to both
    // the line and the way to the camera, which turns the flat side to the viewer. The direction
    // runs from the previous point to the next, so a bend gets an averaged side; an end point
    // stands in for its missing neighbour.
    auto side = [&](std::size_t i) {
        const glm::vec3 previous = linePoints_[i > 0 ? i - 1 : i];
        const glm::vec3 next = linePoints_[i + 1 < count ? i + 1 : i];
        glm::vec3 along = next - previous;
        const glm::vec3 toCamera = cameraPosition - linePoints_[i];
        glm::vec3 across = glm::cross(along, toCamera);
        // The cross product vanishes when the line points at the camera or the neighbours
        // coincide. The up axis is tried next, then plain x, as for a vertical line seen from
        // straight above; normalising a zero vector would give NaN.
        if (glm::dot(across, across) < 1e-12f)
            across = glm::cross(along, glm::vec3(0.0f, 1.0f, 0.0f));
        if (glm::dot(across, across) < 1e-12f)
            across = glm::vec3(1.0f, 0.0f, 0.0f);
        return glm::normalize(across) * halfWidth;
    };
    glm::vec3 sideA = side(0);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        // Neighbouring segments share the side at their common point, so their edges meet without
        // a gap. Four points give three segments and 18 vertices.
        const glm::vec3 sideB = side(i + 1);
        const glm::vec3 a = linePoints_[i], b = linePoints_[i + 1];
        const RibbonVertex a0{a - sideA, -1.0f, color}, a1{a + sideA, 1.0f, color};
        const RibbonVertex b0{b - sideB, -1.0f, color}, b1{b + sideB, 1.0f, color};
        ribbons_.insert(ribbons_.end(), {a0, b0, b1, a0, b1, a1});
        sideA = sideB;
    }
}

int SceneGather::TextureSlot(const std::string& name) {
    // Slots count from 1, as 0 means no texture. Names are only appended, so a slot keeps its
    // number: with two names stored, a new one becomes slot 3.
    const auto at = std::find(textureNames_.begin(), textureNames_.end(), name);
    if (at != textureNames_.end())
        return static_cast<int>(at - textureNames_.begin()) + 1;
    textureNames_.push_back(name);
    return static_cast<int>(textureNames_.size());
}

ShaderKind SceneGather::ShaderOf(const Material& material) {
    if (const std::optional<ShaderKind> kind = ShaderKindByName(material.shader))
        return *kind;
    // The material's name is part of the warning's key, so each named material with a bad shader
    // is reported once.
    const std::string where =
        material.assetName().empty() ? "" : " in material '" + material.assetName() + "'";
    WarnOnce("shader:" + material.shader + where, "[gfx] unknown shader '" + material.shader + "'" + where +
                                                      " (known: Lit, Liquid, WallPaint, Transparent, Unlit); "
                                                      "drawing it Lit");
    return ShaderKind::Lit;
}

void SceneGather::WarnOnce(const std::string& key, const std::string& text) {
    // insert reports true only for a new key, so a fault that recurs each frame is logged once.
    if (warned_.insert(key).second)
        Log::Warning(text);
}

}  // namespace platform::gfx
