/*
 * Stores 1 under the key pastZero from the hook that WallMaster calls once, after the owner is
 * alerted.
 */
#include "game/painting/ZeroWallMaster.h"

#include "platform/scene/TypeInfo.h"
#include "platform/store/PersistentStore.h"

namespace game {

void ZeroWallMaster::Describe(platform::TypeBuilder<ZeroWallMaster>& type) {
    type.Inherit<WallMaster>();
}

void ZeroWallMaster::PostOnAllComplete() {
    store().SetInt("pastZero", 1);
}

}  // namespace game
