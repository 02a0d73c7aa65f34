#include "game/camera/CamFollow.h"
#include "game/camera/FixedCamFollow.h"
#include "game/flow/BezierFollower.h"
#include "game/flow/FadeMaster.h"
#include "game/flow/GameManager.h"
#include "game/flow/JobStarter.h"
#include "game/flow/LevelManager.h"
#include "game/input/GestureHandler.h"
#include "game/input/InputHandler.h"
#include "game/painting/HouseOwner.h"
#include "game/painting/IKDirector.h"
#include "game/painting/PaintMaterialBank.h"
#include "game/painting/PaintPalette.h"
#include "game/painting/PaintTank.h"
#include "game/painting/PaintablePart.h"
#include "game/painting/PaintableWall.h"
#include "game/painting/Player.h"
#include "game/painting/PlayerLevel.h"
#include "game/painting/PlayerLevelCanvas.h"
#include "game/painting/RenderIntervalCalcualtorBeh.h"
#include "game/painting/Wall.h"
#include "game/painting/WallMaster.h"
#include "game/painting/ZeroWallMaster.h"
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
#include "game/unlocks/BuildPipeBehaviour.h"
#include "game/unlocks/BuiltPipeBehaviour.h"
#include "game/unlocks/HintBehaviour.h"
#include "game/unlocks/HireWorkerBehavior.h"
#include "game/unlocks/PurchasableBehavior.h"
#include "game/unlocks/UpgradeBaseBehavior.h"
#include "game/unlocks/UpgradePlayerAreaBehavior.h"
#include "game/unlocks/WaterInteract.h"
#include "game/workers/AIMovement.h"
#include "game/workers/WorkerAI.h"
#include "game/workers/WorkerLevel.h"
#include "platform/content/Content.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void RegisterGameTypes(platform::ContentTypes& types) {
    types.Register<GameManager>();
    types.Register<LevelManager>();
    types.Register<VibrationHandler>();
    types.Register<SoundModule>();
    types.Register<PaintPalette>();
    types.Register<PaintMaterialBank>();
    types.Register<PaintTank>();
    types.Register<Wall>();
    types.Register<PaintablePart>();
    types.Register<PaintableWall>();
    types.Register<WallMaster>();
    types.Register<ZeroWallMaster>();
    types.Register<RenderIntervalCalcualtorBeh>();
    types.Register<Player>();
    types.Register<PlayerLevel>();
    types.Register<PlayerLevelCanvas>();
    types.Register<WorkerLevel>();
    types.Register<WorkerAI>();
    types.Register<AIMovement>();
    types.Register<HouseOwner>();
    types.Register<IKDirector>();
    types.Register<FixedCamFollow>();
    types.Register<CamFollow>();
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
    types.Register<BezierFollower>();
    types.Register<FadeMaster>();
    types.Register<JobStarter>();
    types.Register<PurchasableBehavior>();
    types.Register<HireWorkerBehavior>();
    types.Register<BuildPipeBehaviour>();
    types.Register<BuiltPipeBehaviour>();
    types.Register<UpgradeBaseBehavior>();
    types.Register<UpgradePlayerAreaBehavior>();
    types.Register<HintBehaviour>();
    types.Register<WaterInteract>();
}

}  // namespace game
