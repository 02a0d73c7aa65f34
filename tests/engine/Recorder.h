#pragma once
// A component that writes every hook it receives into one shared journal, so tests can read
// the order in which the engine calls components.

#include <string>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace engine_test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "Recorder";
    static void Describe(platform::TypeBuilder<Recorder>& type) {
        type.Field("label", &Recorder::label).Operation("Ping", &Recorder::Ping);
    }

    std::string label;  // the object's name when empty
    bool keepAcrossLoads = false;

    void Ping() { Note("Ping"); }

protected:
    void OnCreated() override {
        Note("Created");
        if (keepAcrossLoads)
            world().KeepAcrossLoads(&object());
    }
    void OnEnabled() override { Note("Enabled"); }
    void OnSceneLoaded() override { Note("SceneLoaded"); }
    void OnFirstActive() override { Note("FirstActive"); }
    void OnPhysicsStep() override { Note("PhysicsStep"); }
    void OnFrame() override { Note("Frame"); }
    void OnAfterFrame() override { Note("AfterFrame"); }
    void OnDisabled() override { Note("Disabled"); }
    void OnDestroyed() override { Note("Destroyed"); }

    void Note(const char* hook) {
        Journal().push_back((label.empty() ? object().name() : label) + ":" + hook);
    }
};

}  // namespace engine_test
