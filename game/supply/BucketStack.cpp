/*
 * Keeps spawned objects in a grid of lanes and rows. A new one enters row 0 of the lane with the
 * most free slots and pushes those before the first gap one row further. The grid changes at once,
 * while routines slide the objects to their places over goPositionPeriod. Call CheckAvailable
 * before each AddObject: it recounts the free slots by which the lane is chosen, and AddObject
 * does not update them.
 */
#include "game/supply/BucketStack.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void BucketStack::Describe(platform::TypeBuilder<BucketStack>& type) {
    type.Field("horizontalDistance", &BucketStack::horizontalDistance, -100.0f, 100.0f)
        .Field("depthDistance", &BucketStack::depthDistance, -100.0f, 100.0f)
        .Field("rows", &BucketStack::rows, 1, 64)
        .Field("columns", &BucketStack::columns, 1, 64)
        .Field("goPositionPeriod", &BucketStack::goPositionPeriod, 0.0f, 60.0f);
}

void BucketStack::OnFirstActive() {
    CalculateCapasity();
}

// Rebuilds the grid empty, so it forgets whatever it held. The free counts start at 0 and mean
// nothing until CalculateEmptyCount has run.
void BucketStack::CalculateCapasity() {
    if (rows < 0 || columns < 0) {
        platform::Log::Error("[supply] the bucket stack \"" + object().name() +
                             "\" has a negative size; it holds no bucket");
        // A negative size cast to size_t would become a huge allocation.
        rows = std::max(rows, 0);
        columns = std::max(columns, 0);
    }
    const auto lanes = static_cast<std::size_t>(columns);
    arrayOfColumns.assign(
        lanes, std::vector<platform::SpawnHandle<platform::SceneObject>>(static_cast<std::size_t>(rows)));
    columnAvailableCounts.assign(lanes, 0);
    totalAvailable = 0;
    capasity = rows * columns;
}

glm::vec3 BucketStack::CalculatePosition(int c, int r) const {
    const platform::SceneObject& self = object();
    // Integer division: with an even number of lanes the extra one is on the left.
    const int fromCentre = c - columns / 2;
    return self.position() + self.forward() * (depthDistance * static_cast<float>(r + 1)) +
           self.right() * (horizontalDistance * static_cast<float>(fromCentre));
}

// Slots need no explicit release: one is free once its object is gone or is being destroyed. Both
// indices must be in range; Occupant checks them for outside callers.
bool BucketStack::IsFree(int column, int row) const {
    const platform::SceneObject* occupant =
        arrayOfColumns[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)].get();
    return !occupant || occupant->IsBeingDestroyed();
}

platform::SceneObject* BucketStack::Occupant(int column, int row) const {
    if (column < 0 || column >= static_cast<int>(arrayOfColumns.size()) || row < 0 || row >= rows)
        return nullptr;
    return IsFree(column, row)
               ? nullptr
               : arrayOfColumns[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)].get();
}

// Counts afresh from the slots, because objects can vanish without the stack being told.
void BucketStack::CalculateEmptyCount() {
    totalAvailable = 0;
    for (int c = 0; c < static_cast<int>(arrayOfColumns.size()); ++c) {
        int free = 0;
        for (int r = 0; r < rows; ++r)
            free += IsFree(c, r) ? 1 : 0;
        columnAvailableCounts[static_cast<std::size_t>(c)] = free;
        totalAvailable += free;
    }
}

bool BucketStack::CheckAvailable() {
    if (static_cast<int>(arrayOfColumns.size()) != columns)
        CalculateCapasity();  // asked before the stack's first step
    CalculateEmptyCount();
    return totalAvailable > 0;
}

// The strict comparison gives ties to the lowest index: free counts of 2, 3 and 3 choose lane 1.
// With no lanes it would still return 0, which is why AddObject rules that out first.
int BucketStack::ChooseColumn() const {
    int best = 0;
    for (int c = 1; c < static_cast<int>(columnAvailableCounts.size()); ++c) {
        if (columnAvailableCounts[static_cast<std::size_t>(c)] >
            columnAvailableCounts[static_cast<std::size_t>(best)])
            best = c;
    }
    return best;
}

void BucketStack::AddObject(platform::SceneObject* newObj) {
    if (static_cast<int>(arrayOfColumns.size()) != columns)
        CalculateCapasity();
    if (arrayOfColumns.empty() || rows == 0)
        return;
    PutObject(ChooseColumn(), newObj);
}

void BucketStack::PutObject(int columnIndex, platform::SceneObject* newObj) {
    int slideUntil = -1;
    for (int r = 0; r < rows; ++r) {
        // Stops at the gap nearest row 0. With rows 0, 1 and 3 taken, it is row 2, so the first
        // two objects move and the one in row 3 stays.
        if (IsFree(columnIndex, r)) {
            slideUntil = r;
            break;
        }
    }
    if (slideUntil < 0) {
        // A full lane would push its front bucket out of the grid: the new one stays where it is.
        platform::Log::Warning("[supply] the bucket stack \"" + object().name() +
                               "\" was given a bucket with no free slot in its lane");
        return;
    }
    SlideColumn(columnIndex, slideUntil);
    // A null object still closes the gap but leaves row 0 free.
    if (!newObj)
        return;
    arrayOfColumns[static_cast<std::size_t>(columnIndex)][0] = newObj;
    StartRoutine(GoPosition(newObj, CalculatePosition(columnIndex, 0)));
}

void BucketStack::SlideColumn(int columnIndex, int slideUntil) {
    auto& lane = arrayOfColumns[static_cast<std::size_t>(columnIndex)];
    // Works from the gap back to row 0 so that no handle is overwritten before it is moved. For a
    // gap at 2, row 1 goes to 2, then row 0 to 1, leaving row 0 empty; a gap at 0 moves nothing.
    for (int k = slideUntil; k >= 1; --k) {
        lane[static_cast<std::size_t>(k)] = lane[static_cast<std::size_t>(k - 1)];
        lane[static_cast<std::size_t>(k - 1)] = nullptr;
        if (platform::SceneObject* moved = lane[static_cast<std::size_t>(k)].get())
            StartRoutine(GoPosition(moved, CalculatePosition(columnIndex, k)));
    }
}

// Slides level: the bucket keeps its height.
platform::Routine BucketStack::GoPosition(platform::SpawnHandle<platform::SceneObject> obj,
                                          glm::vec3 newPos) {
    // Copied once, so a change to the field during a slide does not alter its speed.
    const float period = goPositionPeriod;
    float counter = 0.0f;
    if (!obj)
        co_return;
    const glm::vec3 firstPos = obj->position();
    newPos.y = firstPos.y;
    // The object may be destroyed between frames, so the handle is tested again after each wait. A
    // period of 0 skips the loop and places the object at once.
    while (counter < period && obj) {
        // The share of the way covered: 0.25 s of a 0.5 s period puts the object halfway.
        const float t = period > 0.0f ? std::clamp(counter / period, 0.0f, 1.0f) : 1.0f;
        obj->SetPosition(firstPos + (newPos - firstPos) * t);
        counter += time().DeltaTime();
        co_await platform::NextFrame{};
    }
    // The loop ends before the share reaches 1, so this step sets the exact target.
    if (obj)
        obj->SetPosition(newPos);
}

}  // namespace game
