#include "game/GameTypes.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/input/GestureHandler.h"
#include "game/input/InputHandler.h"
#include "game/services/SoundModule.h"
#include "game/services/VibrationHandler.h"
#include "game/ui/CanvasHandler.h"
#include "game/ui/CanvasMessageText.h"
#include "game/ui/CollectibleBehavior.h"
#include "game/ui/MessageUI.h"
#include "game/ui/MessageWorld.h"
#include "game/ui/ScreenConfettiBehavior.h"
#include "game/ui/TapToRetry.h"
#include "game/ui/TapToStart.h"
#include "game/ui/UICollectibleBehavior.h"
#include "game/ui/UICollectiblesHandler.h"
#include "game/ui/UIMoveFromTo.h"
#include "game/ui/UIScaleFromTo.h"
#include "game/ui/UIStoredSettingButton.h"
#include "game/ui/UISwipeToStart.h"
#include "game/ui/WavingText.h"
#include "game/ui/WorldPosCanvasText.h"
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
    types.Register<CanvasHandler>();
    types.Register<MessageWorld>();
    types.Register<MessageUI>();
    types.Register<CanvasMessageText>();
    types.Register<WorldPosCanvasText>();
    types.Register<UICollectiblesHandler>();
    types.Register<UIMoveFromTo>();
    types.Register<UICollectibleBehavior>();
    types.Register<CollectibleBehavior>();
    types.Register<ScreenConfettiBehavior>();
    types.Register<TapToStart>();
    types.Register<UISwipeToStart>();
    types.Register<TapToRetry>();
    types.Register<UIStoredSettingButton>();
    types.Register<UIScaleFromTo>();
    types.Register<WavingText>();
}

}  // namespace game
