#pragma once
// The object pool: copies of templates that are handed back instead of destroyed, and handed
// out again on the next spawn of the same template. A recycled copy is switched off where it
// is (its components get OnDisabled), its tweens stop, handles kept as a SpawnHandle read as
// none from then on, and it keeps its components' state; spawning it again moves
// it, switches it on (OnEnabled, not OnCreated nor OnFirstActive again) and lists it as
// spawned. Once a template has as many copies as play needs at once, spawning and recycling
// allocate nothing. Copies die with their scene like any object; the pool then forgets them.
//
//   SceneObject* puff = engine.pool().Spawn(puffTemplate, point, rotation);
//   ...
//   engine.pool().Recycle(*puff);

#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/content/FieldReaders.h"
#include "platform/core/Object.h"

namespace platform {

class SceneObject;
class World;

class ObjectPool {
public:
    explicit ObjectPool(World& world);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // A copy of `what` at a world pose, under `parent` or at the root: a recycled one when there
    // is one, a new one otherwise.
    SceneObject* Spawn(const TemplateRef& what, const glm::vec3& position, const glm::quat& rotation,
                       SceneObject* parent = nullptr);
    // Makes copies up front, switched off, until `count` wait for spawning.
    void Preload(const TemplateRef& what, int count, SceneObject* parent = nullptr);
    // Hands a spawned copy back. False, and nothing changes, for an object the pool did not
    // spawn (or already took back) and for one being destroyed.
    bool Recycle(SceneObject& object);
    // Hands back every live copy of `what` that is out.
    void RecycleAll(const TemplateRef& what);

    // The live copies of `what` that are out, in the order they were spawned (`out` is reused).
    void Spawned(const TemplateRef& what, std::vector<SceneObject*>& out) const;
    std::size_t SpawnedCount(const TemplateRef& what) const;
    std::size_t WaitingCount(const TemplateRef& what) const;

private:
    struct Stock {
        TemplateRef what;
        std::vector<Handle<SceneObject>> waiting;  // switched off, ready to spawn
        std::vector<Handle<SceneObject>> out;      // spawned and not handed back
    };
    Stock& StockOf(const TemplateRef& what);
    void TakeBack(SceneObject& copy);
    void Retire(SceneObject& object);
    const Stock* FindStock(const TemplateRef& what) const;

    static constexpr std::size_t kStocks = 32;
    static constexpr std::size_t kCopiesRoom = 64;
    World& world_;
    std::vector<Stock> stocks_;
};

}  // namespace platform
