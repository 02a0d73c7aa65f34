#pragma once
// A bot that plays the game through the joystick alone, as a person would: it looks at what
// is on screen (the unpainted walls, the characters) and steers the painter towards them. It
// never calls the game's own logic, so it drives the end-to-end tests and benchmarks through
// exactly the input a player gives.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Object.h"

namespace platform {
class Animator;
class Button;
class Engine;
class Renderer;
class SceneObject;
class Collider;
class Text;
}  // namespace platform

namespace autoplay {

// What the bot saw during the run, for the run summary and the tests.
struct AutoplayReport {
    int wallsSeen = 0;           // distinct walls seen waiting for paint
    int wallsPainted = 0;        // of those, the ones that no longer wait
    int taps = 0;                // taps on the screen and its buttons
    double rewardSeenAt = -1.0;  // game seconds when a character was seen handing something over
    int zonesEntered = 0;        // purchase zones walked into to pay
    int upgradeTaps = 0;         // taps on an offer's upgrade button
    int truckRides = 0;          // walks onto the truck's job pad
    int refills = 0;             // times the bot went for paint with a dry tank
    double offerSeenAt = -1.0;   // game seconds when an upgrade offer was first seen open
    double boardedAt = -1.0;     // game seconds when the painter first climbed into the truck
    std::string Describe() const;
};

class AutoplayBot {
public:
    explicit AutoplayBot(platform::Engine& engine);

    // One frame of play: looks at the scene and sets the joystick. Call it as the frame's input
    // is read (after any scripted input, which it then overrides for the joystick only).
    void Play();
    const AutoplayReport& report() const { return report_; }

private:
    struct Seen {
        platform::Handle<platform::SceneObject> object;
        const platform::SceneObject* address = nullptr;  // while it lives, in seenAlive_
        bool painted = false;
    };

    // What the bot is walking to in the base.
    enum class Errand { None, Zone, Station, Truck };

    void LookAtWalls();
    // The base: pay into the zones it can afford, look at the offers of the upgrade stations,
    // then take the truck to the next job.
    void PlayBase(const glm::vec3& position);
    void ChooseErrand(const glm::vec3& position, std::int64_t money);
    // The money on the counter, as the screen shows it.
    std::optional<std::int64_t> Money() const;
    void ReadOffer();
    bool BaseIsWorthAVisit() const;
    // How full the painter's tank looks (0 empty, 1 full), or none when it shows no tank.
    std::optional<float> TankLevel(const platform::SceneObject& player);
    // Heads for the nearest bucket or the pipe's pour while the tank is being refilled; false
    // when there is nothing to refill from.
    bool Refill(const glm::vec3& position);
    platform::Collider* ChooseWall(const glm::vec3& from);
    glm::vec3 StandPoint(const platform::Collider& wall, const glm::vec3& from);
    glm::vec2 SteerTowards(const glm::vec3& from, const glm::vec3& goal);
    // The path to `goal` in path_, planned again when the goal has moved noticeably or the plan
    // is a moment old; false when there is none.
    bool PathTo(const glm::vec3& from, const glm::vec3& goal);
    // Whether the face of the target wall on the `side` (0: towards its smaller x or z, 1: the
    // other) can be walked to; looked at again after a while.
    bool FaceReachable(const platform::Collider& wall, int side, const glm::vec3& from,
                       const glm::vec3& face);
    glm::vec2 Unstick(const glm::vec3& from, glm::vec2 stick);
    void WatchForReward();
    // Taps what a player taps: "tap to start" and "tap to retry" on free screen space, and the
    // win panel's continue button. True while a tap is under way (the stick rests meanwhile).
    bool Tap();
    bool ShowsText(std::string_view text) const;
    platform::SceneObject* FindButton(std::string_view label) const;
    platform::Text* FindLabel(std::string_view label, bool onScreen = true) const;
    platform::SceneObject* JobPad() const;

    platform::Engine& engine_;
    int paintableLayer_ = -1;
    std::vector<Seen> walls_;
    std::unordered_set<const platform::SceneObject*> seenAlive_;  // the walls_ still alive
    platform::Handle<platform::SceneObject> player_;              // the painter found last frame
    std::vector<platform::Text*> texts_;                          // this frame's labels
    std::vector<platform::Button*> buttons_;                      // this frame's buttons
    std::vector<platform::Collider*> colliders_;
    std::vector<platform::Animator*> animators_;
    // Where the painter last looked at carries its tank.
    platform::Handle<platform::SceneObject> tankOf_;
    platform::Handle<platform::Renderer> tank_;
    std::vector<platform::Collider*> unpainted_;
    platform::Handle<platform::Collider> target_;
    bool refilling_ = false;
    float lastTank_ = 0.0f;
    // When the painter came within reach of the paint it heads for, or last got paint there; -1
    // while on the way.
    double sourceWaitFrom_ = -1.0;
    // Buckets and pours that gave nothing for a while, with the time until they are tried again.
    std::vector<std::pair<platform::Handle<platform::SceneObject>, double>> sourceRest_;
    std::vector<glm::vec3> path_;
    bool pathFound_ = false;
    glm::vec3 pathGoal_{0.0f};
    double pathAt_ = -1.0;
    std::size_t pathCorner_ = 0;  // the corner of path_ the painter heads for
    std::vector<glm::vec3> facePath_;
    platform::Handle<platform::Collider> faceWall_;
    double faceAt_ = -1.0;
    std::optional<bool> faceReachable_[2];
    // Stuck detection: where the painter was when the bot last checked, and when.
    glm::vec3 checkPosition_{0.0f};
    double checkTime_ = 0.0;
    double sidestepUntil_ = -1.0;
    float sidestepSign_ = 1.0f;
    AutoplayReport report_;
    bool touching_ = false;
    double nextTapAt_ = 0.0;
    double seenSince_ = -1.0;  // when the thing to tap came into sight

    // The base, remembered across visits as a person remembers prices.
    bool seenBase_ = false;
    std::optional<std::int64_t> cheapestInBase_;
    std::map<std::string, std::int64_t> stationPrice_;    // by station path: the offer's price last seen
    std::map<std::string, std::int64_t> stationChecked_;  // by station path: the money when last looked at
    std::map<std::string, double> zoneGaveUp_;            // by zone path: when paying there got nowhere
    Errand errand_ = Errand::None;
    platform::Handle<platform::SceneObject> errandTarget_;
    std::string errandName_;
    std::int64_t errandPrice_ = -1;
    double errandProgressAt_ = 0.0;  // when the price last went down, or the errand began
    double arrivedAt_ = -1.0;        // when the painter reached the zone of this errand
    bool offerSeen_ = false;         // the station's offer opened during this errand
    bool boarded_ = false;           // the painter is in the truck
};

}  // namespace autoplay
