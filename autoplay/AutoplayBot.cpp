#include "autoplay/AutoplayBot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <glm/geometric.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace autoplay {
namespace {

// The painter paints what lies within about a metre; standing this close to a wall's surface is
// close enough, and further in the walls' own colliders push back.
constexpr float kReach = 0.7f;
constexpr float kStandOff = 0.5f;
// Below this much ground covered in half a second while steering, the painter is stuck.
constexpr float kStuckDistance = 0.08f;
constexpr double kStuckCheck = 0.5;
constexpr double kSidestep = 0.45;
// A person goes for paint once the tank looks dry, and comes back once it looks full.
constexpr float kDry = 0.03f;
constexpr float kFull = 0.97f;
// Standing this close to the spot under a pour is standing under it.
constexpr float kUnderPour = 0.25f;
// A person who gets no paint at a bucket or a pour (someone else stands under it) tries the next
// one after a while there, and leaves that one alone for some time.
constexpr float kAtSource = 1.5f;
constexpr double kSourcePatience = 3.0;
constexpr double kSourceRest = 15.0;
// The liquid shader's levels for a unit mesh: "_FillAmount" 1.2 shows it empty, -0.4 full.
constexpr float kLiquidEmpty = 1.2f;
constexpr float kLiquidFull = -0.4f;
// A goal further than this from the walkable mesh is off it; the nearest point on the mesh within
// kStandSearch is then the goal, reached once the painter is within kArrived of it.
constexpr float kOffMesh = 0.3f;
constexpr float kStandSearch = 3.0f;
// A person does not rethink the way at every glance: the path is planned again after this long,
// or once the goal has moved by more than a share of its distance (within the bounds).
constexpr double kReplan = 0.25;
constexpr float kReplanShare = 0.1f;
constexpr float kReplanMin = 0.1f;
constexpr float kReplanMax = 1.0f;
// A corner this close is reached.
constexpr float kCornerReached = 0.25f;
// Which faces of the target wall can be walked to is looked at again after this long.
constexpr double kFaceRecheck = 1.0;

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

// The point of the collider's bounds nearest to `from`, at from's height.
glm::vec3 NearestOnBounds(const platform::Collider& collider, const glm::vec3& from) {
    const platform::Collider::Bounds bounds = collider.WorldBounds();
    return {std::clamp(from.x, bounds.min.x, bounds.max.x), from.y,
            std::clamp(from.z, bounds.min.z, bounds.max.z)};
}

glm::vec2 Rotate90(glm::vec2 v, float sign) {
    return glm::vec2(-v.y, v.x) * sign;
}

// A person takes a moment between taps; panels also guard against taps right after they open.
constexpr double kTapPause = 0.6;
// And takes in what a panel says before tapping it.
constexpr double kReaction = 1.0;

// How long a purchase zone may take no money before the bot stops waiting there, and how long
// it then leaves that zone alone (unless its money changes).
constexpr double kZonePatience = 2.5;
constexpr double kZoneRest = 20.0;
constexpr double kZoneTrip = 15.0;
// Close enough to a place to stand still (the middle of a zone or station, a place to paint from).
constexpr float kArrived = 0.35f;
constexpr double kLookRound = 1.0;
constexpr std::int64_t kNoPrice = std::numeric_limits<std::int64_t>::max();

// Zones share their template's names: the path of names tells them apart.
std::string PathOf(const platform::SceneObject& object) {
    std::string path = object.name();
    for (const platform::SceneObject* at = object.parent(); at; at = at->parent())
        path = at->name() + "/" + path;
    return path;
}

// The number a label shows ("1250", "1,250", "$ 40"); none without digits.
std::optional<std::int64_t> NumberIn(std::string_view text) {
    std::int64_t value = 0;
    bool any = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (value > (kNoPrice - 9) / 10)
                return std::nullopt;
            value = value * 10 + (c - '0');
            any = true;
        } else if (c != ',' && c != ' ' && c != '$') {
            return std::nullopt;
        }
    }
    return any ? std::optional<std::int64_t>(value) : std::nullopt;
}

// The first label shown at or below `object` for which `accept` holds.
template <class Accept>
platform::Text* ShownLabel(const platform::SceneObject& object, Accept accept) {
    if (!object.activeInHierarchy())
        return nullptr;
    if (platform::Text* text = object.GetComponent<platform::Text>(); text && accept(*text))
        return text;
    for (const platform::SceneObject* child : object.children()) {
        if (platform::Text* found = ShownLabel(*child, accept))
            return found;
    }
    return nullptr;
}

// The price a purchase zone shows above it.
std::optional<std::int64_t> ShownPrice(const platform::SceneObject& zone) {
    platform::Text* label =
        ShownLabel(zone, [](const platform::Text& text) { return NumberIn(text.text).has_value(); });
    return label ? NumberIn(label->text) : std::nullopt;
}

// On a screen canvas rather than a world one.
bool OnScreen(const platform::SceneObject& object) {
    for (const platform::SceneObject* at = &object; at; at = at->parent()) {
        if (const platform::Canvas* canvas = at->GetComponent<platform::Canvas>())
            return canvas->renderMode == platform::CanvasMode::ScreenSpace;
    }
    return false;
}

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string AutoplayReport::Describe() const {
    std::string text = "walls painted " + std::to_string(wallsPainted) + " of " + std::to_string(wallsSeen) +
                       ", " + std::to_string(taps) + " tap(s)";
    if (refills > 0)
        text += ", " + std::to_string(refills) + " refill(s)";
    if (rewardSeenAt >= 0.0) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", rewardSeenAt);
        text += std::string(", reward handed over at ") + seconds + " s";
    } else {
        text += ", no reward handed over";
    }
    if (zonesEntered + upgradeTaps + truckRides > 0)
        text += "; base: " + std::to_string(zonesEntered) + " zone(s) entered, " +
                std::to_string(upgradeTaps) + " upgrade tap(s), " + std::to_string(truckRides) +
                " truck ride(s)";
    char seconds[32];
    if (offerSeenAt >= 0.0) {
        std::snprintf(seconds, sizeof seconds, "%.2f", offerSeenAt);
        text += std::string(", first offer open at ") + seconds + " s";
    }
    if (boardedAt >= 0.0) {
        std::snprintf(seconds, sizeof seconds, "%.2f", boardedAt);
        text += std::string(", boarded the truck at ") + seconds + " s";
    }
    return text;
}

AutoplayBot::AutoplayBot(platform::Engine& engine)
    : engine_(engine), paintableLayer_(engine.content().layers().IndexOf("Paintable")) {}

void AutoplayBot::Play() {
    platform::World& world = engine_.world();
    platform::Input& input = engine_.input();
    // What is on screen, read once for the frame's decisions.
    world.FindAll(texts_);
    world.FindAll(buttons_);
    LookAtWalls();
    WatchForReward();
    if (Tap()) {
        input.SetJoystick(glm::vec2(0.0f));
        return;
    }

    // The painter of the last frame while it is still the one tagged so; else it is looked for.
    platform::SceneObject* player = player_.get();
    if (!player || player->IsBeingDestroyed() || !player->activeInHierarchy() ||
        !player->CompareTag("Player")) {
        player = world.FindWithTag("Player");
        player_ = platform::Handle<platform::SceneObject>(player);
    }
    if (!player && errand_ == Errand::Truck && !boarded_) {
        boarded_ = true;  // gone into the truck
        ++report_.truckRides;
        if (report_.boardedAt < 0.0)
            report_.boardedAt = engine_.time().Now();
    }
    if (player)
        boarded_ = false;
    if (!player) {
        input.SetJoystick(glm::vec2(0.0f));
        return;
    }
    const glm::vec3 position = player->position();
    if (const std::optional<float> tank = TankLevel(*player)) {
        if (*tank > lastTank_ && sourceWaitFrom_ >= 0.0)
            sourceWaitFrom_ = engine_.time().Now();  // paint is coming in
        lastTank_ = *tank;
        if (!refilling_ && *tank <= kDry) {
            refilling_ = true;
            ++report_.refills;
            platform::Log::Info("[autoplay] tank dry: going for paint (refill " +
                                std::to_string(report_.refills) + ")");
        } else if (refilling_ && *tank >= kFull) {
            refilling_ = false;
        }
    }
    // Paint is fetched only while there is something left to paint.
    if (refilling_ && !unpainted_.empty() && Refill(position))
        return;
    platform::Collider* wall = ChooseWall(position);
    if (!wall && JobPad()) {
        PlayBase(position);
        return;
    }
    if (!wall) {
        // Nothing left to paint: stand still, so the house owner can come over.
        input.SetJoystick(glm::vec2(0.0f));
        return;
    }
    const glm::vec3 nearest = NearestOnBounds(*wall, position);
    if (glm::length(Flat(position - nearest)) < kReach) {
        input.SetJoystick(glm::vec2(0.0f));
        checkTime_ = engine_.time().Now();
        checkPosition_ = position;
        return;
    }
    input.SetJoystick(Unstick(position, SteerTowards(position, StandPoint(*wall, position))));
}

void AutoplayBot::LookAtWalls() {
    unpainted_.clear();
    if (paintableLayer_ < 0)
        return;
    // Walls that went with their scene are no longer known (another object may take the address).
    for (Seen& seen : walls_) {
        if (seen.address && !seen.object.get()) {
            seenAlive_.erase(seen.address);
            seen.address = nullptr;
        }
    }
    engine_.world().FindAll(colliders_);
    for (platform::Collider* collider : colliders_) {
        platform::SceneObject& object = collider->object();
        if (object.layer() != paintableLayer_)
            continue;
        unpainted_.push_back(collider);
        if (seenAlive_.insert(&object).second) {
            walls_.push_back(Seen{platform::Handle<platform::SceneObject>(&object), &object, false});
            ++report_.wallsSeen;
        }
    }
    // A wall that left the paintable layer has been painted; one that vanished with its scene was not.
    for (Seen& seen : walls_) {
        platform::SceneObject* object = seen.object.get();
        if (!seen.painted && object && object->layer() != paintableLayer_) {
            seen.painted = true;
            ++report_.wallsPainted;
        }
    }
}

std::optional<float> AutoplayBot::TankLevel(const platform::SceneObject& player) {
    // The tank is the liquid the painter carries: read how high it stands, as a person would.
    // Where it is on the painter is looked for once, and again when it shows something else.
    auto liquid = [](const platform::Renderer* renderer) -> const platform::Material* {
        const platform::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
        return material && material->shader == "Liquid" && material->HasFloat("_FillAmount") ? material
                                                                                             : nullptr;
    };
    if (tankOf_.get() != &player || !liquid(tank_.get())) {
        platform::Renderer* found = nullptr;
        auto look = [&](auto& self, const platform::SceneObject& object) -> void {
            for (const auto& component : object.components()) {
                auto* renderer = dynamic_cast<platform::Renderer*>(component.get());
                if (liquid(renderer)) {
                    found = renderer;
                    return;
                }
            }
            for (const platform::SceneObject* child : object.children()) {
                if (!found)
                    self(self, *child);
            }
        };
        look(look, player);
        tankOf_ = platform::Handle<platform::SceneObject>(const_cast<platform::SceneObject*>(&player));
        tank_ = platform::Handle<platform::Renderer>(found);
    }
    const platform::Material* material = liquid(tank_.get());
    if (!material)
        return std::nullopt;
    const float shown = material->GetFloat("_FillAmount");
    return std::clamp((kLiquidEmpty - shown) / (kLiquidEmpty - kLiquidFull), 0.0f, 1.0f);
}

bool AutoplayBot::Refill(const glm::vec3& position) {
    platform::World& world = engine_.world();
    const double now = engine_.time().Now();
    std::erase_if(sourceRest_, [&](const auto& rest) { return !rest.first || rest.second <= now; });
    // The nearest bucket to walk into, or the spot under a pipe's pour to stand on.
    platform::SceneObject* best = nullptr;
    bool bestIsPour = false;
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&](platform::SceneObject* object, bool pour) {
        if (std::any_of(sourceRest_.begin(), sourceRest_.end(),
                        [&](const auto& rest) { return rest.first.get() == object; }))
            return;
        const float d = glm::length(Flat(object->position() - position));
        if (d < bestDistance) {
            bestDistance = d;
            best = object;
            bestIsPour = pour;
        }
    };
    for (platform::SceneObject* bucket : world.FindAllWithTag("Bucket"))
        consider(bucket, false);
    for (platform::SceneObject* pour : world.FindAllWithTag("PipePoint"))
        consider(pour, true);
    if (!best)
        return false;
    if (bestDistance >= kAtSource) {
        sourceWaitFrom_ = -1.0;
    } else if (sourceWaitFrom_ < 0.0) {
        sourceWaitFrom_ = now;
    } else if (now - sourceWaitFrom_ > kSourcePatience) {
        sourceRest_.emplace_back(platform::Handle<platform::SceneObject>(best), now + kSourceRest);
        sourceWaitFrom_ = -1.0;
    }
    platform::Input& input = engine_.input();
    if (bestIsPour && bestDistance < kUnderPour) {
        input.SetJoystick(glm::vec2(0.0f));
        checkTime_ = engine_.time().Now();
        checkPosition_ = position;
        return true;
    }
    input.SetJoystick(Unstick(position, SteerTowards(position, best->position())));
    return true;
}

// A wall is painted from either face; the nearer face may be one the painter cannot get to
// (the inside of a closed house), so the far one is tried next.
glm::vec3 AutoplayBot::StandPoint(const platform::Collider& wall, const glm::vec3& from) {
    const platform::Collider::Bounds bounds = wall.WorldBounds();
    const glm::vec3 nearest = NearestOnBounds(wall, from);
    const bool thinAlongX = bounds.max.x - bounds.min.x < bounds.max.z - bounds.min.z;
    glm::vec3 faces[2] = {nearest, nearest};
    if (thinAlongX) {
        faces[0].x = bounds.min.x - kStandOff;
        faces[1].x = bounds.max.x + kStandOff;
    } else {
        faces[0].z = bounds.min.z - kStandOff;
        faces[1].z = bounds.max.z + kStandOff;
    }
    int sides[2] = {0, 1};
    if (glm::length(Flat(faces[1] - from)) < glm::length(Flat(faces[0] - from))) {
        std::swap(faces[0], faces[1]);
        std::swap(sides[0], sides[1]);
    }
    if (!engine_.navigation().HasMesh())
        return faces[0];
    for (int i = 0; i < 2; ++i) {
        if (FaceReachable(wall, sides[i], from, faces[i]))
            return faces[i];
    }
    return faces[0];
}

bool AutoplayBot::FaceReachable(const platform::Collider& wall, int side, const glm::vec3& from,
                                const glm::vec3& face) {
    const double now = engine_.time().Now();
    if (faceWall_.get() != &wall || now - faceAt_ >= kFaceRecheck) {
        faceWall_ = platform::Handle<platform::Collider>(const_cast<platform::Collider*>(&wall));
        faceAt_ = now;
        faceReachable_[0].reset();
        faceReachable_[1].reset();
    }
    std::optional<bool>& known = faceReachable_[side];
    if (!known)
        known = engine_.navigation().FindPath(from, face, facePath_);
    return *known;
}

platform::Collider* AutoplayBot::ChooseWall(const glm::vec3& from) {
    platform::Collider* current = target_.get();
    if (current && std::find(unpainted_.begin(), unpainted_.end(), current) != unpainted_.end())
        return current;
    platform::Collider* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (platform::Collider* wall : unpainted_) {
        const float d = glm::length(Flat(from - NearestOnBounds(*wall, from)));
        if (d < bestDistance) {
            bestDistance = d;
            best = wall;
        }
    }
    target_ = platform::Handle<platform::Collider>(best);
    return best;
}

bool AutoplayBot::PathTo(const glm::vec3& from, const glm::vec3& goal) {
    const double now = engine_.time().Now();
    const float moved = glm::length(goal - pathGoal_);
    const float allowed = std::clamp(kReplanShare * glm::length(Flat(goal - from)), kReplanMin, kReplanMax);
    if (pathAt_ >= 0.0 && now - pathAt_ < kReplan && now >= pathAt_ && moved <= allowed)
        return pathFound_;
    pathFound_ = engine_.navigation().FindPath(from, goal, path_);
    pathGoal_ = goal;
    pathAt_ = now;
    pathCorner_ = 0;
    return pathFound_;
}

glm::vec2 AutoplayBot::SteerTowards(const glm::vec3& from, const glm::vec3& goal) {
    glm::vec3 next = goal;
    if (engine_.navigation().HasMesh() && PathTo(from, goal)) {
        // The first corner ahead that is not where the painter already stands.
        while (pathCorner_ < path_.size() && glm::length(Flat(path_[pathCorner_] - from)) <= kCornerReached)
            ++pathCorner_;
        if (pathCorner_ < path_.size())
            next = path_[pathCorner_];
    }
    const glm::vec3 toward = Flat(next - from);
    const float length = glm::length(toward);
    if (length < 1e-4f)
        return glm::vec2(0.0f);
    // Full stick far away, easing off near the goal so the painter does not overshoot.
    const float strength = std::clamp(glm::length(Flat(goal - from)) / 1.2f, 0.35f, 1.0f);
    return glm::vec2(toward.x, toward.z) / length * strength;
}

glm::vec2 AutoplayBot::Unstick(const glm::vec3& from, glm::vec2 stick) {
    const double now = engine_.time().Now();
    if (now < sidestepUntil_)
        return glm::normalize(Rotate90(stick, sidestepSign_) + stick * 0.3f);
    if (now - checkTime_ >= kStuckCheck) {
        const bool stuck = glm::length(Flat(from - checkPosition_)) < kStuckDistance;
        checkTime_ = now;
        checkPosition_ = from;
        if (stuck && glm::length(stick) > 0.0f) {
            sidestepUntil_ = now + kSidestep;
            sidestepSign_ = -sidestepSign_;
        }
    }
    return stick;
}

bool AutoplayBot::Tap() {
    platform::Input& input = engine_.input();
    constexpr int kFinger = 0;
    if (touching_) {
        const auto& touches = input.touches();
        const auto finger = std::find_if(touches.begin(), touches.end(),
                                         [](const platform::Touch& touch) { return touch.id == kFinger; });
        input.TouchUp(kFinger, finger != touches.end() ? finger->position : glm::vec2(0.0f));
        touching_ = false;
        return true;
    }
    const double now = engine_.time().UnscaledNow();
    if (now < nextTapAt_)
        return false;
    std::optional<glm::vec2> where;
    platform::SceneObject* button = nullptr;
    platform::SceneObject* toBase = FindButton("to base");
    platform::SceneObject* onward = FindButton("continue");
    if (toBase && onward) {
        button = BaseIsWorthAVisit() ? toBase : onward;
    } else {
        button = onward ? onward : toBase;
    }
    bool upgrade = false;
    if (!button) {
        // An open offer: upgrade when the button can be pressed, else close it.
        if (platform::SceneObject* offer = FindButton("upgrade")) {
            button = offer;
            upgrade = true;
        } else if (FindLabel("upgrade")) {
            for (std::string_view close : {"later", "close", "x"}) {
                if ((button = FindButton(close)))
                    break;
            }
        }
        ReadOffer();
    }
    if (button) {
        where = button->GetComponent<platform::RectTransform>()->ScreenRectangle().center();
    } else if (ShowsText("tap to start") || ShowsText("tap to retry")) {
        // Free screen space: a tap on a button or a panel would not count.
        const platform::Screen& screen = engine_.screen();
        for (float y : {0.3f, 0.45f, 0.6f, 0.2f}) {
            const glm::vec2 point(static_cast<float>(screen.width) * 0.5f,
                                  static_cast<float>(screen.height) * y);
            if (!engine_.ui().IsPointerOverUi(point)) {
                where = point;
                break;
            }
        }
    }
    if (!where) {
        seenSince_ = -1.0;
        return false;
    }
    if (seenSince_ < 0.0)
        seenSince_ = now;
    if (now - seenSince_ < kReaction)
        return false;
    input.TouchDown(kFinger, *where);
    touching_ = true;
    nextTapAt_ = now + kTapPause;
    seenSince_ = -1.0;
    ++report_.taps;
    report_.upgradeTaps += upgrade ? 1 : 0;
    return true;
}

bool AutoplayBot::ShowsText(std::string_view text) const {
    for (const platform::Text* label : texts_) {
        if (SameLetters(label->text, text))
            return true;
    }
    return false;
}

// An interactable button on screen whose label reads `label`.
platform::SceneObject* AutoplayBot::FindButton(std::string_view label) const {
    for (platform::Button* button : buttons_) {
        if (!button->interactable || !button->object().GetComponent<platform::RectTransform>())
            continue;
        if (auto* text = button->object().GetComponentInChildren<platform::Text>();
            text && SameLetters(text->text, label))
            return &button->object();
    }
    return nullptr;
}

// A label that reads `label`: of the screen's interface, on a button or not (the offer's upgrade
// button shows even when it cannot be pressed), or else one floating in the world.
platform::Text* AutoplayBot::FindLabel(std::string_view label, bool onScreen) const {
    for (platform::Text* text : texts_) {
        if (text->object().activeInHierarchy() && SameLetters(text->text, label) &&
            OnScreen(text->object()) == onScreen)
            return text;
    }
    return nullptr;
}

// The money counter: the number beside the coin at the top of the screen.
std::optional<std::int64_t> AutoplayBot::Money() const {
    for (platform::Text* text : texts_) {
        const platform::SceneObject& object = text->object();
        if (object.name() == "Amount" && object.parent() && object.parent()->name() == "Money" &&
            object.activeInHierarchy())
            return NumberIn(text->text);
    }
    return std::nullopt;
}

// The pad behind the truck that a painter stands on to ride to the next job.
platform::SceneObject* AutoplayBot::JobPad() const {
    platform::Text* label = FindLabel("next job", false);
    for (platform::SceneObject* at = label ? &label->object() : nullptr; at; at = at->parent()) {
        if (platform::Collider* trigger = at->GetComponent<platform::Collider>();
            trigger && trigger->isTrigger)
            return at;
    }
    return nullptr;
}

// What the open offer asks: its price, or none at the top level ("-").
void AutoplayBot::ReadOffer() {
    platform::Text* upgrade = FindLabel("upgrade");
    if (!upgrade)
        return;
    if (report_.offerSeenAt < 0.0)
        report_.offerSeenAt = engine_.time().Now();
    if (errand_ != Errand::Station || errandName_.empty())
        return;  // walked into a station on the way somewhere else
    offerSeen_ = true;
    // The offer's labels: the price is the one that is a plain number.
    platform::SceneObject* panel =
        upgrade->object().parent() ? upgrade->object().parent()->parent() : nullptr;
    std::int64_t price = kNoPrice;
    if (panel) {
        if (platform::Text* label = ShownLabel(
                *panel, [](const platform::Text& text) { return NumberIn(text.text).has_value(); }))
            price = *NumberIn(label->text);
    }
    stationPrice_[errandName_] = price;
}

bool AutoplayBot::BaseIsWorthAVisit() const {
    if (!seenBase_)
        return true;
    const std::optional<std::int64_t> money = Money();
    return money && cheapestInBase_ && *money >= *cheapestInBase_;
}

void AutoplayBot::PlayBase(const glm::vec3& position) {
    platform::Input& input = engine_.input();
    seenBase_ = true;
    const std::int64_t money = Money().value_or(0);
    const double now = engine_.time().Now();

    // What the base still offers, at the prices it shows or that the bot remembers.
    std::optional<std::int64_t> cheapest;
    auto consider = [&](std::int64_t price) { cheapest = std::min(cheapest.value_or(price), price); };
    for (platform::SceneObject* zone : engine_.world().FindAllWithTag("Transaction")) {
        if (const std::optional<std::int64_t> price = ShownPrice(*zone))
            consider(*price);
    }
    platform::SceneObject* pad = JobPad();
    for (platform::SceneObject* station : engine_.world().FindAllWithTag("InteractableArea")) {
        if (station == pad || !station->activeInHierarchy())
            continue;
        const auto known = stationPrice_.find(PathOf(*station));
        if (known == stationPrice_.end())
            consider(0);  // never looked at: worth a look
        else if (known->second != kNoPrice)
            consider(known->second);
    }
    cheapestInBase_ = cheapest;

    // The errand in hand: done, or still worth it?
    platform::SceneObject* target = errandTarget_.get();
    if (errand_ != Errand::None && (!target || !target->activeInHierarchy()))
        errand_ = Errand::None;
    if (errand_ == Errand::Zone) {
        const std::optional<std::int64_t> price = ShownPrice(*target);
        const bool there = glm::length(Flat(target->position() - position)) < kArrived * 2.0f;
        if (there && arrivedAt_ < 0.0)
            arrivedAt_ = now;
        if (!price) {
            errand_ = Errand::None;  // bought
        } else if (*price != errandPrice_) {
            errandPrice_ = *price;
            errandProgressAt_ = now;
        } else if ((arrivedAt_ >= 0.0 && now - std::max(arrivedAt_, errandProgressAt_) > kZonePatience) ||
                   now - errandProgressAt_ > kZoneTrip) {
            // Standing in it gets nowhere (too little money for an instalment), or it cannot be reached.
            zoneGaveUp_[errandName_] = now;
            errand_ = Errand::None;
        }
    } else if (errand_ == Errand::Station) {
        const bool open = FindLabel("upgrade") != nullptr;
        if (offerSeen_ && !open) {
            // Looked at and closed: come back when the money has changed.
            stationChecked_[errandName_] = money;
            errand_ = Errand::None;
        } else if (!offerSeen_ && now - errandProgressAt_ > 6.0) {
            stationChecked_[errandName_] = money;  // it never opened
            errand_ = Errand::None;
        }
    }
    // On the way to the truck, a look round now and then: prices show up as the zones get ready.
    if (errand_ == Errand::Truck && now - errandProgressAt_ > kLookRound)
        errand_ = Errand::None;
    if (errand_ == Errand::None)
        ChooseErrand(position, money);
    target = errandTarget_.get();
    if (errand_ == Errand::None || !target) {
        input.SetJoystick(glm::vec2(0.0f));
        return;
    }
    const glm::vec3 goal = target->position();
    if (glm::length(Flat(goal - position)) < kArrived) {
        input.SetJoystick(glm::vec2(0.0f));
        checkTime_ = now;
        checkPosition_ = position;
        return;
    }
    input.SetJoystick(Unstick(position, SteerTowards(position, goal)));
}

void AutoplayBot::ChooseErrand(const glm::vec3& position, std::int64_t money) {
    const double now = engine_.time().Now();
    auto nearest = [&](platform::SceneObject* a, platform::SceneObject* b) {
        if (!a)
            return b;
        return glm::length(Flat(b->position() - position)) < glm::length(Flat(a->position() - position)) ? b
                                                                                                         : a;
    };
    platform::SceneObject* choice = nullptr;
    for (platform::SceneObject* zone : engine_.world().FindAllWithTag("Transaction")) {
        const std::optional<std::int64_t> price = ShownPrice(*zone);
        if (!price || *price > money)
            continue;
        const auto gaveUp = zoneGaveUp_.find(PathOf(*zone));
        if (gaveUp != zoneGaveUp_.end() && now - gaveUp->second < kZoneRest)
            continue;
        choice = nearest(choice, zone);
    }
    errandProgressAt_ = now;
    arrivedAt_ = -1.0;
    offerSeen_ = false;
    if (choice) {
        errand_ = Errand::Zone;
        errandPrice_ = ShownPrice(*choice).value_or(-1);
        ++report_.zonesEntered;
    } else {
        platform::SceneObject* pad = JobPad();
        for (platform::SceneObject* station : engine_.world().FindAllWithTag("InteractableArea")) {
            if (station == pad || !station->activeInHierarchy())
                continue;
            const auto checked = stationChecked_.find(PathOf(*station));
            if (checked != stationChecked_.end() && checked->second == money)
                continue;
            const auto known = stationPrice_.find(PathOf(*station));
            if (known != stationPrice_.end() && known->second > money)
                continue;
            choice = nearest(choice, station);
        }
        if (choice) {
            errand_ = Errand::Station;
        } else if (pad) {
            errand_ = Errand::Truck;
            choice = pad;
        }
    }
    errandTarget_ = platform::Handle<platform::SceneObject>(choice);
    errandName_ = choice ? PathOf(*choice) : std::string();
}

void AutoplayBot::WatchForReward() {
    if (report_.rewardSeenAt >= 0.0)
        return;
    // A character making its giving gesture is handing the reward over.
    engine_.world().FindAll(animators_);
    for (platform::Animator* animator : animators_) {
        if (animator->object().CompareTag("Player"))
            continue;
        if (animator->SecondsSinceTrigger("give") >= 0.0f) {
            report_.rewardSeenAt = engine_.time().Now();
            return;
        }
    }
}

}  // namespace autoplay
