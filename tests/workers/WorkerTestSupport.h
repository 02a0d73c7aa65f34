/*
 * Yard starts a test engine, loads its first scene and places objects straight into the running
 * world, so a test lays out its yard and then steps frames through the public member t. MakeWorker
 * writes the stored level first and then hands over a finished object, whose level records belong
 * to the Yard. TouchBucket closes the loop by finding workers by tag and filling the one that
 * comes within reach. What the helpers return are plain references and pointers into the world,
 * valid only while the world keeps the object.
 */
#pragma once
// A yard for worker tests: the workers' test project (a 30 x 30 m floor with its navigation
// mesh), level records made in code, a house of walls, buckets as tagged objects that hand a
// worker who reaches them a full tank, and workers built as a scene builds them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "game/painting/PaintablePart.h"
#include "game/painting/WallMaster.h"
#include "game/workers/AIMovement.h"
#include "game/workers/WorkerAI.h"
#include "game/workers/WorkerLevel.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"
#include "tests/support/TestEngine.h"

namespace workers_test {

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

// Stands in for the supply chain's bucket: a worker within reach gets a full tank and the
// bucket goes, as a touched bucket does.
class TouchBucket final : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "TouchBucket";
    static void Describe(platform::TypeBuilder<TouchBucket>&) {}
    float reach = 0.8f;
    int touches = 0;

protected:
    void OnPhysicsStep() override {
        // A bucket already marked for destruction takes no more touches, so it fills one worker at
        // most.
        if (object().IsBeingDestroyed())
            return;
        for (platform::SceneObject* worker : world().FindAllWithTag("Worker")) {
            glm::vec3 d = worker->position() - object().position();
            // Height is dropped, so reach is measured across the floor.
            d.y = 0.0f;
            game::Painter* painter = worker->GetComponent<game::Painter>();
            if (painter && glm::length(d) <= reach) {
                ++touches;
                // A whole tank's worth is enough whatever is left: with 4 of 10 units still there,
                // adding 10 fills it. The call may also switch the worker to painting at once.
                painter->AddPaint(painter->maxPaintInTank);
                world().Destroy(&object());
                return;
            }
        }
    }
};

inline testing_support::TestEngineOptions YardContent() {
    testing_support::TestEngineOptions options;
    options.content = WORKERS_TEST_DATA;
    options.extraTypes = [](platform::ContentTypes& types) { types.Register<TouchBucket>(); };
    return options;
}

// Nothing here is owned. When the world removes the worker, as it does one never hired, all four
// pointers dangle, so a test that expects this takes a handle first.
struct Worker {
    platform::SceneObject* object = nullptr;
    game::WorkerAI* ai = nullptr;
    game::AIMovement* movement = nullptr;
    platform::NavAgent* agent = nullptr;
};

class Yard {
public:
    Yard() {
        t->scenes().LoadNow(0);
        // Walls get this layer and workers' masks are built from it, so both must use the same
        // index for a worker to find a wall.
        paintable_ = t->content().layers().IndexOf("Paintable");
        // Level records: tank 10, 20, 30; 10, 15, 20 a second; speeds 4, 5, 6.
        for (int i = 0; i < 3; ++i) {
            auto record = std::make_unique<game::WorkerLevel>();
            record->maxPaintInTank = 10.0f * static_cast<float>(i + 1);
            record->paintAmountPerAction = 10.0f + 5.0f * static_cast<float>(i);
            record->movingSpeed = 4.0f + static_cast<float>(i);
            record->price = 100 * i;
            // This number starts at 1, while the stored level is an index from 0: a stored 2 picks
            // the record whose level is 3.
            record->level = i + 1;
            levels_.push_back(std::move(record));
        }
    }

    platform::Engine& engine() { return t.engine(); }
    platform::World& world() { return t.world(); }

    // The house is created on first use and shared by every wall of the yard, so calling this
    // alone gives a house without walls.
    game::WallMaster& House() {
        if (!house_)
            house_ = t.world().CreateObject("House").AddComponent<game::WallMaster>();
        return *house_;
    }

    // A wall 2 m long along x, 0.2 m thick, 2 m high, standing on the floor at `at`.
    game::PaintablePart& Wall(glm::vec3 at, float needed = 20.0f) {
        platform::SceneObject& object =
            t.world().CreateObject("Wall " + std::to_string(++walls_), &House().object());
        // The box is centred on the object, so it is lifted by half its height: at y = 2.3 the
        // centre is at 3.3 and the lower edge at 2.3.
        object.SetPosition(at + glm::vec3(0, 1, 0));
        object.SetLayer(paintable_);
        object.AddComponent<platform::BoxCollider>()->size = {2.0f, 2.0f, 0.2f};
        object.AddComponent<platform::LineRenderer>()->points = {{-1, -1, 0}, {1, -1, 0}};
        auto* part = object.AddComponent<game::PaintablePart>();
        part->neededPaint = needed;
        part->treshold = 0.0f;
        return *part;
    }

    platform::SceneObject& Bucket(glm::vec3 at) {
        platform::SceneObject& object = t.world().CreateObject("Bucket " + std::to_string(++buckets_));
        object.SetTag("Bucket");
        object.SetPosition(at);
        object.AddComponent<TouchBucket>();
        return object;
    }

    // Only a tagged position: it gives no paint, so a test has to add the pipe's paint itself.
    platform::SceneObject& PipePoint(glm::vec3 at) {
        platform::SceneObject& object = t.world().CreateObject("Pipe Point");
        object.SetTag("PipePoint");
        object.SetPosition(at);
        return object;
    }

    // A worker as the content makes one; `storedLevel` empty: never hired.
    Worker MakeWorker(glm::vec3 at, std::optional<int> storedLevel = 0, bool pipe = false, float tank = 0.0f,
                      const std::string& id = "Worker1") {
        // Written before the worker joins the world, so its first check of the level finds it. An
        // empty level leaves the key unset.
        if (storedLevel)
            t->store().SetInt(id + "_level", *storedLevel);
        // The object is staged until all its components are on it and their fields are set, so
        // none of them starts beside a half-built worker.
        std::vector<std::unique_ptr<platform::SceneObject>> staged;
        staged.push_back(t.world().CreateStaged(id));
        platform::SceneObject& object = *staged.back();
        object.SetTag("Worker");
        object.SetPosition(at);
        object.AddComponent<platform::RigidBody>()->isKinematic = true;
        auto* capsule = object.AddComponent<platform::CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        // Half of the 1.8 m height, which puts the capsule's foot at the object's position.
        capsule->center = {0, 0.9f, 0};
        auto* agent = object.AddComponent<platform::NavAgent>();
        agent->speed = 3.5f;
        agent->acceleration = 20.0f;
        agent->stoppingDistance = 0.1f;
        agent->radius = 0.4f;
        object.AddComponent<platform::Animator>();
        auto* ai = object.AddComponent<game::WorkerAI>();
        ai->painterID = id;
        // These three values differ from those of every level record, so a test can tell whether a
        // record was applied.
        ai->maxPaintInTank = 7.0f;
        ai->paintAmountPerAction = 3.0f;
        ai->movingSpeed = 2.0f;
        ai->remainigPaintInTank = tank;
        ai->checkRadius = 1.0f;
        ai->paintableMask = platform::LayerMask::Of({paintable_});
        ai->workerLevels = LevelRefs();
        auto* movement = object.AddComponent<game::AIMovement>();
        movement->wallMask = platform::LayerMask::Of({paintable_});
        movement->fillWithPipe = pipe;
        t.world().Adopt(std::move(staged));
        // Adopt took over the owning pointer, not the object itself, so these addresses still
        // hold.
        return Worker{&object, ai, movement, agent};
    }

    std::vector<platform::AssetRef<game::WorkerLevel>> LevelRefs() const {
        std::vector<platform::AssetRef<game::WorkerLevel>> refs;
        for (const auto& record : levels_)
            refs.emplace_back(record.get());
        return refs;
    }
    // The index is not checked and must be 0 to 2.
    const game::WorkerLevel& Level(int index) const { return *levels_[static_cast<std::size_t>(index)]; }

    testing_support::TestEngine t{YardContent()};

private:
    std::vector<std::unique_ptr<game::WorkerLevel>> levels_;
    game::WallMaster* house_ = nullptr;
    int paintable_ = 0;
    int walls_ = 0;
    int buckets_ = 0;
};

// Distance in plan, ignoring y, so a wall's raised centre can be compared with a destination on
// the floor: offsets of 3 in x and 4 in z give 5 at any height.
inline float Across(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace workers_test
