/*
 * Builds a test engine without the game's types and fills its world with boxes and balls that may
 * carry a rigid body. A test makes its objects, asks for a contact log on those it watches, then
 * steps the scene and reads the log or queries the physics world. Each object gets its position
 * and layer first, then its collider, then its body. The scene owns the engine, so references to
 * its objects must not outlive it.
 */
#pragma once
// Small physics scenes built in code: one physics step per frame, objects made with a shape and,
// when asked, a rigid body, and a component that writes down the contacts its object hears.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

namespace physics_test {

// "Enter Ball@12": hook, the other collider's object, the physics step it came in.
class ContactLog : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ContactLog";
    std::vector<std::string> lines;

    // Cuts each line at its first '@', so "Enter Ball@12" becomes "Enter Ball". Object names in
    // logged scenes should therefore not contain that character.
    std::vector<std::string> Hooks() const {  // without the steps
        std::vector<std::string> hooks;
        for (const std::string& line : lines)
            hooks.push_back(line.substr(0, line.find('@')));
        return hooks;
    }

protected:
    void OnTriggerEnter(platform::Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(platform::Collider& other) override { Note("Stay", other); }
    void OnTriggerLeave(platform::Collider& other) override { Note("Leave", other); }
    void OnCollisionStart(platform::Collider& other) override { Note("Start", other); }
    void OnCollisionEnd(platform::Collider& other) override { Note("End", other); }

private:
    // The frame count can serve as the step number only because the scene runs one physics step
    // per frame. Frames of another length would break that match.
    void Note(const char* hook, platform::Collider& other) {
        lines.push_back(std::string(hook) + " " + other.object().name() + "@" +
                        std::to_string(time().FrameCount()));
    }
};

// None leaves the object with a collider and no rigid body of its own.
enum class Body { None, Dynamic, Floating, Kinematic };  // Floating: dynamic without gravity

class PhysicsScene {
public:
    // Passed as the length of every frame in Step; it has to equal the engine's physics step for
    // one frame to mean one step.
    static constexpr float kStep = 0.02f;

    PhysicsScene() : engine_(Options()) {}

    platform::World& world() { return engine_.world(); }
    platform::PhysicsWorld& physics() { return engine_->physics(); }
    // One frame of exactly one physics step.
    void Step(int count = 1) { engine_.Frames(count, kStep); }

    // The size is the full edge length, so a box of size 1 at x = 5 spans 4.5 to 5.5.
    platform::SceneObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                               Body body = Body::None, bool trigger = false, int layer = 0) {
        platform::SceneObject& object = Make(name, position, layer);
        auto* box = object.AddComponent<platform::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        AddBody(object, body);
        return object;
    }

    platform::SceneObject& Ball(const std::string& name, const glm::vec3& position, float radius,
                                Body body = Body::Floating, bool trigger = false, int layer = 0) {
        platform::SceneObject& object = Make(name, position, layer);
        auto* sphere = object.AddComponent<platform::SphereCollider>();
        sphere->radius = radius;
        sphere->isTrigger = trigger;
        AddBody(object, body);
        return object;
    }

    // Adds the log on the first call and returns the same one afterwards. Contacts from before
    // that first call are not in it, so ask for it before stepping.
    static ContactLog& Log(platform::SceneObject& object) {
        if (auto* log = object.GetComponent<ContactLog>())
            return *log;
        return *object.AddComponent<ContactLog>();
    }

private:
    // Static, because the constructor calls it while engine_ is not yet built.
    static testing_support::TestEngineOptions Options() {
        testing_support::TestEngineOptions options;
        options.registerGameTypes = false;
        return options;
    }

    platform::SceneObject& Make(const std::string& name, const glm::vec3& position, int layer) {
        platform::SceneObject& object = world().CreateObject(name);
        object.SetPosition(position);
        object.SetLayer(layer);
        return object;
    }

    // Dynamic sets gravity alone, Kinematic sets isKinematic alone, and Floating sets neither, so
    // it moves only when something pushes it or gives it a velocity.
    static void AddBody(platform::SceneObject& object, Body body) {
        if (body == Body::None)
            return;
        auto* rigid = object.AddComponent<platform::RigidBody>();
        rigid->isKinematic = body == Body::Kinematic;
        rigid->useGravity = body == Body::Dynamic;
    }

    testing_support::TestEngine engine_;
};

// The object must have a rigid body, as the pointer is followed unchecked; one made with
// Body::None does not qualify.
inline platform::RigidBody& BodyOf(platform::SceneObject& object) {
    return *object.GetComponent<platform::RigidBody>();
}

}  // namespace physics_test
