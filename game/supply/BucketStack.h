#pragma once
// The waiting area next to a pipe: `columns` lanes of `rows` slots laid out on the ground in
// front of the stack (along its forward axis, lanes across its right axis). A full bucket goes
// into the lane with the most free slots: the buckets at the front of that lane move one slot
// back up to the first gap, the new one takes the front slot, and each moved bucket slides to
// its slot. A taken bucket leaves a gap that the lane's next arrival closes.

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/pool/SpawnHandle.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class BucketStack : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "BucketStack";
    static void Describe(platform::TypeBuilder<BucketStack>& type);

    float horizontalDistance = 1.0f;  // between lanes
    float depthDistance = 1.0f;       // between the slots of a lane
    int rows = 3;                     // slots per lane
    int columns = 3;                  // lanes
    float goPositionPeriod = 1.0f;    // seconds of one slide

    // Puts a bucket into the stack; call it right after CheckAvailable() said true.
    void AddObject(platform::SceneObject* newObj);
    // Recounts the free slots; true when one is free.
    bool CheckAvailable();

    // The occupant of slot `row` of lane `column`, or null (also for a taken bucket).
    platform::SceneObject* Occupant(int column, int row) const;
    // World position of a slot.
    glm::vec3 CalculatePosition(int c, int r) const;

protected:
    void OnFirstActive() override;

private:
    void CalculateCapasity();
    void CalculateEmptyCount();
    int ChooseColumn() const;
    void PutObject(int columnIndex, platform::SceneObject* newObj);
    void SlideColumn(int columnIndex, int slideUntil);
    platform::Routine GoPosition(platform::SpawnHandle<platform::SceneObject> obj, glm::vec3 newPos);
    bool IsFree(int column, int row) const;

    int capasity = 0;
    // A taken bucket (destroyed, or back in the pool) reads as none.
    std::vector<std::vector<platform::SpawnHandle<platform::SceneObject>>> arrayOfColumns;
    std::vector<int> columnAvailableCounts;
    int totalAvailable = 0;
};

}  // namespace game
