#include "game/camera/OccluderFader.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vector_relational.hpp>

#include "game/camera/FixedCamFollow.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeInfo.h"

namespace game {
namespace {

using Bounds = platform::Collider::Bounds;

// Does the segment from `a` to `b` pass through the box?
bool SegmentCrosses(const glm::vec3& a, const glm::vec3& b, const glm::vec3& low, const glm::vec3& high) {
    const glm::vec3 d = b - a;
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-7f) {
            if (a[axis] < low[axis] || a[axis] > high[axis])
                return false;
            continue;
        }
        float t0 = (low[axis] - a[axis]) / d[axis];
        float t1 = (high[axis] - a[axis]) / d[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

// The world box around a renderer's unit mesh, placed by `toWorld`: its centre plus the half
// extent each axis of the matrix spreads over, rather than all eight corners placed one by one.
Bounds DrawnBounds(const glm::mat4& toWorld) {
    const glm::vec3 centre(toWorld[3]);
    const glm::vec3 half = (glm::abs(glm::vec3(toWorld[0])) + glm::abs(glm::vec3(toWorld[1])) +
                            glm::abs(glm::vec3(toWorld[2]))) *
                           0.5f;
    return Bounds{centre - half, centre + half};
}

// Grows the box by what the object and those below it draw: a wall's paint cursor reaches past
// its end, a tree's crown past its trunk's collider.
// Each object's matrix is its parent's times its own, handed down rather than worked out again
// from the root for every piece.
void GrowByDrawn(const platform::SceneObject& object, const glm::mat4& toWorld, Bounds& box) {
    if (object.GetComponent<platform::MeshRenderer>()) {
        const Bounds drawn = DrawnBounds(toWorld);
        box.min = glm::min(box.min, drawn.min);
        box.max = glm::max(box.max, drawn.max);
    }
    for (const platform::SceneObject* child : object.children()) {
        if (child->activeInHierarchy())
            GrowByDrawn(*child, toWorld * child->LocalMatrix(), box);
    }
}

}  // namespace

void OccluderFader::Describe(platform::TypeBuilder<OccluderFader>& type) {
    type.DrawingOnly()
        .Field("target", &OccluderFader::target)
        .Field("occluderMask", &OccluderFader::occluderMask)
        .Field("sightBottom", &OccluderFader::sightBottom, -100.0f, 100.0f)
        .Field("sightTop", &OccluderFader::sightTop, -100.0f, 100.0f)
        .Field("sightHalfWidth", &OccluderFader::sightHalfWidth, 0.0f, 10.0f)
        .Field("sightSpacing", &OccluderFader::sightSpacing, 0.05f, 10.0f)
        .Field("fadeAmount", &OccluderFader::fadeAmount, 0.0f, 1.0f)
        .Field("fadeSeconds", &OccluderFader::fadeSeconds, 0.0f, 10.0f);
}

bool OccluderFader::IsClearing(const platform::SceneObject& object) const {
    return std::any_of(occluders_.begin(), occluders_.end(),
                       [&](const Occluder& o) { return o.inTheWay && o.object.get() == &object; });
}

float OccluderFader::FadeOf(const platform::SceneObject& object) const {
    for (const Occluder& o : occluders_) {
        if (o.object.get() == &object)
            return o.fade;
    }
    return 0.0f;
}

void OccluderFader::OnFirstActive() {
    occluders_.reserve(kReservedOccluders);
    // A record for every piece that may fade, made now: the first sight of one in play then
    // allocates nothing.
    for (platform::Collider* collider : world().FindAll<platform::Collider>()) {
        if (collider->isTrigger || !occluderMask.Contains(collider->object().layer()))
            continue;
        Piece& known = pieces_[collider];
        known.collider = platform::Handle<platform::Collider>(collider);
        if (const platform::SceneObject* parent = collider->object().parent())
            known.trim.reserve(parent->children().size());
    }
}

platform::SceneObject* OccluderFader::Followed() const {
    if (target)
        return target.get();
    const auto* follow = object().GetComponent<FixedCamFollow>();
    return follow ? follow->target.get() : nullptr;
}

void OccluderFader::OnAfterFrame() {
    for (Occluder& o : occluders_)
        o.inTheWay = false;
    if (const platform::SceneObject* followed = Followed())
        MarkInTheWay(*followed);

    // Without a fade time the change is at once.
    const float step = fadeSeconds > 0.0f ? fadeAmount * time().DeltaTime() / fadeSeconds : fadeAmount;
    for (Occluder& o : occluders_) {
        platform::SceneObject* faded = o.object.get();
        if (!faded)
            continue;
        const float goal = o.inTheWay ? fadeAmount : 0.0f;
        o.fade = o.fade < goal ? std::min(goal, o.fade + step) : std::max(goal, o.fade - step);
        Apply(*faded, o.fade);
    }
    std::erase_if(occluders_, [](const Occluder& o) { return !o.object || (!o.inTheWay && o.fade <= 0.0f); });
}

void OccluderFader::OnDisabled() {
    for (const Occluder& o : occluders_) {
        if (platform::SceneObject* faded = o.object.get())
            Apply(*faded, 0.0f);
    }
    occluders_.clear();
}

void OccluderFader::MarkInTheWay(const platform::SceneObject& followed) {
    Sight sight;
    sight.eye = object().position();
    sight.bottom = followed.position() + platform::math::kUp * sightBottom;
    const float height = std::max(sightTop - sightBottom, 0.0f);
    sight.lines = 1 + static_cast<int>(std::ceil(height / sightSpacing));
    sight.rise = sight.lines > 1 ? height / static_cast<float>(sight.lines - 1) : 0.0f;
    // Every point of the view lies within half a spacing of a line and within the width of the
    // middle, so a box grown by both that a line crosses is in the way, and only such a box.
    sight.margin = glm::vec3(sightHalfWidth, sight.rise * 0.5f, sightHalfWidth);
    const glm::vec3 top =
        sight.bottom + platform::math::kUp * (sight.rise * static_cast<float>(sight.lines - 1));
    sight.low = glm::min(sight.eye, glm::min(sight.bottom, top));
    sight.high = glm::max(sight.eye, glm::max(sight.bottom, top));

    const glm::vec3 middle = (sight.eye + sight.bottom + platform::math::kUp * (height * 0.5f)) * 0.5f;
    const float reach = glm::length(sight.eye - sight.bottom) * 0.5f + height + sightHalfWidth;
    engine().physics().OverlapSphere(middle, reach, occluderMask, nearby_, false);
    for (platform::Collider* collider : nearby_) {
        platform::SceneObject& piece = collider->object();
        if (IsClearing(piece))
            continue;
        Piece& known = PieceOf(*collider);
        if (!InTheWay(sight, known.box))
            continue;
        Mark(piece);
        MarkTrimBeside(known, piece, sight);
    }
}

OccluderFader::Piece& OccluderFader::PieceOf(platform::Collider& collider) {
    Piece& known = pieces_[&collider];
    const platform::SceneObject& piece = collider.object();
    // Another collider may have taken the address of one that is gone.
    if (known.collider.get() != &collider) {
        known = Piece{};
        known.collider = platform::Handle<platform::Collider>(&collider);
    } else if (!piece.ChangedBelowSince(known.boxAt)) {
        return known;
    }
    known.boxAt = piece.world().changeClock();
    known.box = collider.WorldBounds();
    GrowByDrawn(piece, piece.LocalToWorld(), known.box);
    return known;
}

// Trim is what is drawn beside the piece without a collider of its own: its drawn siblings.
void OccluderFader::FindTrim(Piece& known, const platform::SceneObject& piece) {
    const platform::SceneObject& parent = *piece.parent();
    const auto& siblings = parent.children();
    if (known.trimAt > 0 && !parent.ChangedSince(known.trimAt)) {
        // Something below the parent changed: still good if no sibling itself did.
        if (parent.changedBelowAt() <= known.trimAt)
            return;
        if (siblings.size() == known.siblings &&
            std::none_of(siblings.begin(), siblings.end(), [&](const platform::SceneObject* sibling) {
                return sibling->changedAt() > known.trimAt;
            }))
            return;
    }
    known.trimAt = parent.world().changeClock();
    known.siblings = siblings.size();
    known.trim.clear();
    for (platform::SceneObject* trim : siblings) {
        // The drawn ones first: that look-up is the cheap one.
        if (trim == &piece || !trim->activeInHierarchy() || !trim->GetComponent<platform::MeshRenderer>() ||
            trim->GetComponent<platform::Collider>())
            continue;
        known.trim.push_back(Trim{trim, DrawnBounds(trim->LocalToWorld())});
    }
}

void OccluderFader::MarkTrimBeside(Piece& known, const platform::SceneObject& piece, const Sight& sight) {
    if (!piece.parent())
        return;
    FindTrim(known, piece);
    for (const Trim& trim : known.trim) {
        if (!IsClearing(*trim.object) && InTheWay(sight, trim.box))
            Mark(*trim.object);
    }
}

bool OccluderFader::InTheWay(const Sight& sight, Bounds box) {
    box.min -= sight.margin;
    box.max += sight.margin;
    // Every line lies in the box around them all: one that misses it misses every line.
    if (glm::any(glm::lessThan(box.max, sight.low)) || glm::any(glm::greaterThan(box.min, sight.high)))
        return false;
    for (int line = 0; line < sight.lines; ++line) {
        const glm::vec3 from = sight.bottom + platform::math::kUp * (sight.rise * static_cast<float>(line));
        if (SegmentCrosses(from, sight.eye, box.min, box.max))
            return true;
    }
    return false;
}

void OccluderFader::Mark(platform::SceneObject& hit) {
    for (Occluder& o : occluders_) {
        if (o.object.get() == &hit) {
            o.inTheWay = true;
            return;
        }
    }
    occluders_.push_back(Occluder{&hit, 0.0f, true});
}

void OccluderFader::Apply(platform::SceneObject& faded, float fade) {
    // The object's own renderers and those below it: a tree's trunk carries the collider, its
    // crown the leaves. The fade is each renderer's own, so materials stay shared and batched.
    for (const auto& component : faded.components()) {
        auto* renderer = dynamic_cast<platform::MeshRenderer*>(component.get());
        if (renderer && !component->IsBeingDestroyed())
            renderer->fade = fade;
    }
    for (platform::SceneObject* child : faded.children())
        Apply(*child, fade);
}

}  // namespace game
