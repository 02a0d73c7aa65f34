#include "game/GameTypes.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/input/GestureHandler.h"
#include "game/input/InputHandler.h"
#include "game/services/SoundModule.h"
#include "game/services/VibrationHandler.h"
#include "platform/content/Content.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void RegisterGameTypes(platform::ContentTypes& types) {
    types.Register<GameManager>();
    types.Register<LevelManager>();
    types.Register<VibrationHandler>();
    types.Register<SoundModule>();
    types.Register<InputHandler>();
    types.Register<GestureHandler>();
}

}  // namespace game
