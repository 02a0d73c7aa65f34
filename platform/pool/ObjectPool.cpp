#include "platform/pool/ObjectPool.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"

namespace platform {

namespace {

// Copies that died with their scene leave only empty handles behind.
void ForgetGone(std::vector<Handle<SceneObject>>& copies) {
    std::erase_if(copies, [](const Handle<SceneObject>& copy) { return !copy || copy->IsBeingDestroyed(); });
}

}  // namespace

// A copy going back ends its spawn: handles to it read as none, its tweens stop, as they would
// on a destroyed object, and it is switched off.
void ObjectPool::TakeBack(SceneObject& copy) {
    Retire(copy);
    copy.SetActive(false);
}

void ObjectPool::Retire(SceneObject& object) {
    ++object.recycleCount_;
    world_.engine().tweens().KillAll(object);
    for (SceneObject* child : object.children())
        Retire(*child);
}

ObjectPool::ObjectPool(World& world) : world_(world) {
    stocks_.reserve(kStocks);
}

ObjectPool::Stock& ObjectPool::StockOf(const TemplateRef& what) {
    PC_ASSERT(what != nullptr, "The pool spawns templates: check that the template field is set in content.");
    for (Stock& stock : stocks_) {
        if (stock.what == what)
            return stock;
    }
    Stock& stock = stocks_.emplace_back(Stock{what, {}, {}});
    // Room for the copies play has out at once, made with the stock: spawning and handing back
    // never grow its lists.
    stock.waiting.reserve(kCopiesRoom);
    stock.out.reserve(kCopiesRoom);
    return stock;
}

const ObjectPool::Stock* ObjectPool::FindStock(const TemplateRef& what) const {
    for (const Stock& stock : stocks_) {
        if (stock.what == what)
            return &stock;
    }
    return nullptr;
}

SceneObject* ObjectPool::Spawn(const TemplateRef& what, const glm::vec3& position, const glm::quat& rotation,
                               SceneObject* parent) {
    Stock& stock = StockOf(what);
    SceneObject* copy = nullptr;
    while (!stock.waiting.empty() && !copy) {
        SceneObject* candidate = stock.waiting.back().get();
        stock.waiting.pop_back();
        if (candidate && !candidate->IsBeingDestroyed())
            copy = candidate;
    }
    if (copy) {
        copy->SetParent(parent, false);
        copy->SetPositionAndRotation(position, rotation);
        copy->SetActive(true);
    } else {
        copy = world_.Instantiate(what, position, rotation, parent);
    }
    ForgetGone(stock.out);
    stock.out.emplace_back(copy);
    return copy;
}

void ObjectPool::Preload(const TemplateRef& what, int count, SceneObject* parent) {
    Stock& stock = StockOf(what);
    ForgetGone(stock.waiting);
    // All are made before any is switched off, so that what they take on the way in (their
    // colliders' places in the physics world) waits for them at once.
    const std::size_t first = stock.waiting.size();
    while (static_cast<int>(stock.waiting.size()) < count)
        stock.waiting.emplace_back(world_.Instantiate(what, parent));
    for (std::size_t i = first; i < stock.waiting.size(); ++i) {
        if (SceneObject* copy = stock.waiting[i].get())
            copy->SetActive(false);
    }
}

bool ObjectPool::Recycle(SceneObject& object) {
    if (object.IsBeingDestroyed())
        return false;
    for (Stock& stock : stocks_) {
        const auto found = std::find(stock.out.begin(), stock.out.end(), &object);
        if (found == stock.out.end())
            continue;
        stock.out.erase(found);
        TakeBack(object);
        stock.waiting.emplace_back(&object);
        return true;
    }
    return false;
}

void ObjectPool::RecycleAll(const TemplateRef& what) {
    Stock* stock = nullptr;
    for (Stock& candidate : stocks_) {
        if (candidate.what == what)
            stock = &candidate;
    }
    if (!stock)
        return;
    // Switching a copy off may run hooks that recycle more: take them one at a time.
    while (!stock->out.empty()) {
        const Handle<SceneObject> copy = stock->out.back();
        stock->out.pop_back();
        if (!copy || copy->IsBeingDestroyed())
            continue;
        TakeBack(*copy);
        stock->waiting.push_back(copy);
    }
}

void ObjectPool::Spawned(const TemplateRef& what, std::vector<SceneObject*>& out) const {
    out.clear();
    if (const Stock* stock = FindStock(what)) {
        for (const Handle<SceneObject>& copy : stock->out) {
            if (copy && !copy->IsBeingDestroyed())
                out.push_back(copy.get());
        }
    }
}

std::size_t ObjectPool::SpawnedCount(const TemplateRef& what) const {
    const Stock* stock = FindStock(what);
    if (!stock)
        return 0;
    return static_cast<std::size_t>(std::count_if(stock->out.begin(), stock->out.end(), [](const auto& copy) {
        return copy && !copy->IsBeingDestroyed();
    }));
}

std::size_t ObjectPool::WaitingCount(const TemplateRef& what) const {
    const Stock* stock = FindStock(what);
    if (!stock)
        return 0;
    return static_cast<std::size_t>(
        std::count_if(stock->waiting.begin(), stock->waiting.end(),
                      [](const auto& copy) { return copy && !copy->IsBeingDestroyed(); }));
}

}  // namespace platform
