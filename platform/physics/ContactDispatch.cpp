#include "platform/physics/ContactDispatch.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {
std::uint64_t KeyOf(std::uint32_t a, std::uint32_t b) {
    return a < b ? (std::uint64_t{a} << 32) | b : (std::uint64_t{b} << 32) | a;
}
}  // namespace

ContactDispatch::ContactDispatch() {
    // Room for a busy scene's touching pairs made once: a step with more than ever does not
    // grow the lists.
    for (std::vector<Pair>* list : {&current_, &found_, &ends_, &starts_, &stays_})
        list->reserve(kRoom);
}

void ContactDispatch::Found(const Side& a, const Side& b, bool trigger) {
    Pair pair;
    pair.key = KeyOf(a.joinSeq, b.joinSeq);
    // Sides in join order, so a pair reads the same whichever way Bullet reported it.
    pair.a = a.joinSeq < b.joinSeq ? a : b;
    pair.b = a.joinSeq < b.joinSeq ? b : a;
    pair.trigger = trigger;
    found_.push_back(pair);
}

void ContactDispatch::EndStep() {
    std::sort(found_.begin(), found_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 found_.end());
    ends_.clear();
    starts_.clear();
    stays_.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < current_.size() || j < found_.size()) {
        if (j == found_.size() || (i < current_.size() && current_[i].key < found_[j].key)) {
            ends_.push_back(current_[i++]);
        } else if (i == current_.size() || found_[j].key < current_[i].key) {
            starts_.push_back(found_[j++]);
        } else {
            if (current_[i].trigger != found_[j].trigger) {
                // A collider turned into a trigger or back: the old contact ends, the new one starts.
                ends_.push_back(current_[i]);
                starts_.push_back(found_[j]);
            } else if (found_[j].trigger) {
                stays_.push_back(found_[j]);
            }
            ++i;
            ++j;
        }
    }
    current_.swap(found_);
}

void ContactDispatch::Deliver() {
    DeliverAll(ends_, true);
    DeliverAll(starts_, false);
    for (const Pair& pair : stays_)
        Send(Kind::Stay, pair);
    stays_.clear();
}

void ContactDispatch::DeliverAll(std::vector<Pair>& events, bool ending) {
    for (const Pair& pair : events) {
        if (pair.trigger)
            Send(ending ? Kind::Leave : Kind::Enter, pair);
        else
            Send(ending ? Kind::End : Kind::Start, pair);
    }
    events.clear();
}

void ContactDispatch::Forget(const Collider& collider) {
    auto involves = [&](const Pair& pair) {
        return pair.a.collider == &collider || pair.b.collider == &collider;
    };
    std::erase_if(current_, involves);
    // Events already queued are checked against the world as they are delivered.
}

void ContactDispatch::ForgetBody(const SceneObject& bodyObject) {
    for (Pair& pair : current_) {
        for (Side* side : {&pair.a, &pair.b}) {
            if (side->bodyObject == &bodyObject)
                side->bodyObject = nullptr;
        }
    }
}

void ContactDispatch::Clear() {
    current_.clear();
    found_.clear();
    ends_.clear();
    starts_.clear();
    stays_.clear();
}

bool ContactDispatch::InWorld(const Side& side) {
    const Collider& collider = *side.collider;
    return collider.slot_ >= 0 && collider.joinSeq_ == side.joinSeq && !collider.IsBeingDestroyed();
}

bool ContactDispatch::Receives(const Component& component) {
    return component.running_ && component.started_ && !component.destroyPending_ &&
           component.object_->activeInHierarchy();
}

void ContactDispatch::Send(Kind kind, const Pair& pair) {
    for (const auto& [self, other] : {std::pair{&pair.a, &pair.b}, std::pair{&pair.b, &pair.a}}) {
        SendTo(self->collider->object(), kind, pair, *other->collider);
        if (self->bodyObject && self->bodyObject != &self->collider->object())
            SendTo(*self->bodyObject, kind, pair, *other->collider);
    }
}

void ContactDispatch::SendTo(SceneObject& object, Kind kind, const Pair& pair, Collider& partner) {
    // Components added by a hook hear from the next event on; the list may grow meanwhile.
    const std::size_t count = object.components().size();
    const bool ending = kind == Kind::Leave || kind == Kind::End;
    for (std::size_t i = 0; i < count; ++i) {
        if (ending && (!InWorld(pair.a) || !InWorld(pair.b)))
            return;  // a hook took one of the colliders out of the world: no leave from it
        Component& component = *object.components()[i];
        if (!Receives(component))
            continue;
        switch (kind) {
            case Kind::Enter:
                component.OnTriggerEnter(partner);
                break;
            case Kind::Stay:
                component.OnTriggerStay(partner);
                break;
            case Kind::Leave:
                component.OnTriggerLeave(partner);
                break;
            case Kind::Start:
                component.OnCollisionStart(partner);
                break;
            case Kind::End:
                component.OnCollisionEnd(partner);
                break;
        }
    }
}

}  // namespace platform
