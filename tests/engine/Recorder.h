#pragma once
// A component that writes every hook it receives into the running test's journal, so tests can
// read the order in which the engine calls components.

#include <string>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace engine_test {

// One test's record of hooks. Recorders write into the journal alive at the time and into none
// otherwise, so an engine torn down after its test leaves nothing behind for the next test.
class HookJournal {
public:
    HookJournal() {
        PC_ASSERT(Active() == nullptr, "keep one HookJournal per test, as a member of its fixture");
        Active() = this;
    }
    ~HookJournal() { Active() = nullptr; }
    HookJournal(const HookJournal&) = delete;
    HookJournal& operator=(const HookJournal&) = delete;

    std::vector<std::string> lines;

    static HookJournal*& Active() {
        static HookJournal* active = nullptr;
        return active;
    }
};

inline std::vector<std::string>& Journal() {
    PC_ASSERT(HookJournal::Active() != nullptr, "give the test's fixture a HookJournal member");
    return HookJournal::Active()->lines;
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
        if (HookJournal::Active() != nullptr)
            Journal().push_back((label.empty() ? object().name() : label) + ":" + hook);
    }
};

}  // namespace engine_test
