/*
 * Enters the game's classes one by one into the ContentTypes table that the caller passes in. The
 * work is a single straight run of Register calls with no condition, loop or result, and it keeps
 * no state of its own: what it adds lives in the caller's table. Each class is handed over as a
 * template argument, so its full definition must be visible here, which is why this source
 * includes a header for every entry. Callers need only the small GameTypes.h, where ContentTypes
 * is merely declared.
 */
#include "game/GameTypes.h"

#include "game/camera/CamFollow.h"

#include "game/camera/CharacterMovementAccelerated.h"
#include "game/camera/CharacterMovementAcceleratedFixed.h"
#include "game/camera/ChildPuppet.h"
#include "game/camera/FixedCamFollow.h"
#include "game/camera/OccluderFader.h"
#include "game/camera/PerspCamScaler.h"
#include "game/economy/ResetAllTransactions.h"
#include "game/economy/Transaction.h"
#include "game/economy/TransactionCanvas.h"
#include "game/economy/TransactionInteraction.h"
#include "game/economy/Wallet.h"
#include "game/economy/WalletTest.h"
#include "game/flow/BezierFollower.h"
#include "game/flow/FadeMaster.h"
#include "game/flow/FinishLine.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStateEvents.h"
#include "game/flow/HotkeyAssistant.h"
#include "game/flow/JobStarter.h"
#include "game/flow/LevelManager.h"
#include "game/flow/TimescaleManager.h"
#include "game/input/ControlHandlingExample.h"
#include "game/input/GestureExample.h"
#include "game/input/GestureHandler.h"
#include "game/input/InputExample.h"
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
#include "game/services/AlwaysLookAtCamera.h"
#include "game/services/AnimateAlwaysRotate.h"
#include "game/services/AnimateAlwaysRotateAround.h"
#include "game/services/AnimateAlwaysRotateAroundFixed.h"
#include "game/services/AnimateAlwaysRotateFixed.h"
#include "game/services/AnimateObstacleHammer.h"
#include "game/services/AnimateObstacleSpike.h"
#include "game/services/DetachOnStart.h"
#include "game/services/EssentialsExample.h"
#include "game/services/HoverAnimationFixed.h"
#include "game/services/ModelCustomizer.h"
#include "game/services/Palette.h"
#include "game/services/ParticleManager.h"
#include "game/services/PeriodicUtil.h"
#include "game/services/PooledObject.h"
#include "game/services/PoolingExample.h"
#include "game/services/ReferenceExample.h"
#include "game/services/ReferenceList.h"
#include "game/services/RemoveOnBuild.h"
#include "game/services/RoutineExamples.h"
#include "game/services/SimpleZoningManager.h"
#include "game/services/SoundModule.h"
#include "game/services/TriggerEvent.h"
#include "game/services/VibrationHandler.h"
#include "game/services/ZonableObject.h"
#include "game/services/ZoningManager.h"
#include "game/supply/BucketStack.h"
#include "game/supply/CollectiblePaint.h"
#include "game/supply/DroppingFillerLiquid.h"
#include "game/supply/DroppingLiquid.h"
#include "game/supply/FillableCollectiblePaint.h"
#include "game/ui/CanvasHandler.h"
#include "game/ui/CanvasMessageText.h"
#include "game/ui/CollectibleBehavior.h"
#include "game/ui/MessageUI.h"
#include "game/ui/MessageWorld.h"
#include "game/ui/ScreenConfettiBehavior.h"
#include "game/ui/StarsManager.h"
#include "game/ui/TapToRetry.h"
#include "game/ui/TapToStart.h"
#include "game/ui/UIButtonDelay.h"
#include "game/ui/UICollectibleBehavior.h"
#include "game/ui/UICollectiblesHandler.h"
#include "game/ui/UIFadeOut.h"
#include "game/ui/UIMoveFromTo.h"
#include "game/ui/UIScaleFromTo.h"
#include "game/ui/UIShowFPS.h"
#include "game/ui/UIStageProgressBar.h"
#include "game/ui/UIStoredSettingButton.h"
#include "game/ui/UISwipeAnimation.h"
#include "game/ui/UISwipeToStart.h"
#include "game/ui/WavingText.h"
#include "game/ui/WawingText.h"
#include "game/ui/WorldPosCanvasText.h"
#include "game/unlocks/AreaInteraction.h"
#include "game/unlocks/BuildPipeBehaviour.h"
#include "game/unlocks/BuiltPipeBehaviour.h"
#include "game/unlocks/HintBehaviour.h"
#include "game/unlocks/HireWorkerBehavior.h"
#include "game/unlocks/Interactable.h"
#include "game/unlocks/InteractableArea.h"
#include "game/unlocks/PurchasableBehavior.h"
#include "game/unlocks/UpgradeAreaBehavior.h"
#include "game/unlocks/UpgradeBaseBehavior.h"
#include "game/unlocks/UpgradePlayerAreaBehavior.h"
#include "game/unlocks/UpgradePlayerUI.h"
#include "game/unlocks/UpgradeWorkerUI.h"
#include "game/unlocks/WaterInteract.h"
#include "game/workers/AIMovement.h"
#include "game/workers/WorkerAI.h"
#include "game/workers/WorkerLevel.h"
#include "platform/content/Content.h"
#include "platform/scene/TypeInfo.h"

namespace game {

// Adding a type takes two edits here, its include and its Register line; with only the include the
// class compiles but never enters the table. Removing or renaming a class needs both edits too.
// Each class is listed once, and the list follows neither the order of the includes nor the
// alphabet, so search for a name before adding it. The table is taken by reference and must be
// filled before content that names these types is read.
void RegisterGameTypes(platform::ContentTypes& types) {
    types.Register<GameManager>();
    types.Register<LevelManager>();
    types.Register<VibrationHandler>();
    types.Register<SoundModule>();
    // PaintPalette and the Palette further down are two classes with their own headers; an entry
    // for one does not cover the other.
    types.Register<PaintPalette>();
    types.Register<PaintMaterialBank>();
    types.Register<PaintTank>();
    types.Register<Wall>();
    types.Register<PaintablePart>();
    types.Register<PaintableWall>();
    types.Register<WallMaster>();
    types.Register<ZeroWallMaster>();
    // The template argument has to match the class name letter for letter, so this spelling can
    // change only together with the class and its header.
    types.Register<RenderIntervalCalcualtorBeh>();
    types.Register<Player>();
    types.Register<PlayerLevel>();
    types.Register<PlayerLevelCanvas>();
    types.Register<WorkerLevel>();
    types.Register<WorkerAI>();
    types.Register<AIMovement>();
    types.Register<HouseOwner>();
    types.Register<IKDirector>();
    types.Register<CollectiblePaint>();
    types.Register<FillableCollectiblePaint>();
    types.Register<BucketStack>();
    types.Register<DroppingFillerLiquid>();
    types.Register<DroppingLiquid>();
    types.Register<ParticleManager>();
    types.Register<PooledObject>();
    types.Register<PoolingExample>();
    // FixedCamFollow and CamFollow are both listed because they are separate components, not two
    // names for one. The first moves in the physics step and the second in the frame update, and
    // each keeps its own static Instance, so code that reads one Instance does not find a camera
    // of the other type.
    types.Register<FixedCamFollow>();
    types.Register<CamFollow>();
    // OccluderFader with no target of its own takes the target of a FixedCamFollow on the same
    // object. It does not look for a CamFollow, so beside that camera its target has to be set.
    types.Register<OccluderFader>();
    types.Register<InputHandler>();
    types.Register<GestureHandler>();
    types.Register<CanvasHandler>();
    types.Register<MessageWorld>();
    types.Register<MessageUI>();
    types.Register<CanvasMessageText>();
    types.Register<WorldPosCanvasText>();
    types.Register<UICollectiblesHandler>();
    types.Register<UIMoveFromTo>();
    // UICollectibleBehavior and CollectibleBehavior are separate classes, so both lines are
    // needed.
    types.Register<UICollectibleBehavior>();
    types.Register<CollectibleBehavior>();
    types.Register<ScreenConfettiBehavior>();
    types.Register<TapToStart>();
    types.Register<UISwipeToStart>();
    types.Register<TapToRetry>();
    types.Register<UIStoredSettingButton>();
    types.Register<UIScaleFromTo>();
    // WavingText is not the WawingText registered further down: the two differ by one letter and
    // have a header each. Merging them would take one name away from content.
    types.Register<WavingText>();
    types.Register<Wallet>();
    // No build switch surrounds this entry or the example types below, so they are registered in
    // every build that calls this function.
    types.Register<WalletTest>();
    types.Register<Transaction>();
    types.Register<TransactionCanvas>();
    types.Register<ResetAllTransactions>();
    types.Register<TransactionInteraction>();
    types.Register<Interactable>();
    types.Register<InteractableArea>();
    types.Register<AreaInteraction>();
    types.Register<UpgradeAreaBehavior>();
    types.Register<UpgradePlayerUI>();
    types.Register<UpgradeWorkerUI>();
    types.Register<TimescaleManager>();
    types.Register<HotkeyAssistant>();
    types.Register<FinishLine>();
    types.Register<GameStateEvents>();
    types.Register<UIStageProgressBar>();
    types.Register<StarsManager>();
    types.Register<UIFadeOut>();
    types.Register<UIShowFPS>();
    types.Register<UISwipeAnimation>();
    types.Register<UIButtonDelay>();
    types.Register<WawingText>();
    types.Register<InputExample>();
    types.Register<ControlHandlingExample>();
    types.Register<GestureExample>();
    types.Register<PerspCamScaler>();
    // Both runner controllers describe themselves by inheriting the description of RunnerMovement,
    // which has no entry of its own here. A field described there reaches both of them, while
    // content has to name one of the two concrete classes.
    types.Register<CharacterMovementAcceleratedFixed>();
    types.Register<CharacterMovementAccelerated>();
    // ChildPuppet describes two operations besides its fields, ActivatePuppet and
    // InactivatePuppet, so renaming those methods means editing its Describe as well.
    types.Register<ChildPuppet>();
    types.Register<ReferenceList>();
    types.Register<ReferenceExample>();
    types.Register<Palette>();
    types.Register<ZoningManager>();
    types.Register<ZonableObject>();
    types.Register<SimpleZoningManager>();
    // The names with and without Fixed are distinct classes, each with its own header, so neither
    // entry stands in for the other.
    types.Register<AnimateAlwaysRotate>();
    types.Register<AnimateAlwaysRotateFixed>();
    types.Register<AnimateAlwaysRotateAround>();
    types.Register<AnimateAlwaysRotateAroundFixed>();
    types.Register<AnimateObstacleHammer>();
    types.Register<AnimateObstacleSpike>();
    types.Register<HoverAnimationFixed>();
    types.Register<AlwaysLookAtCamera>();
    types.Register<DetachOnStart>();
    types.Register<RemoveOnBuild>();
    types.Register<PeriodicUtil>();
    types.Register<RoutineExamples>();
    types.Register<ModelCustomizer>();
    types.Register<TriggerEvent>();
    types.Register<EssentialsExample>();
    types.Register<BezierFollower>();
    types.Register<FadeMaster>();
    types.Register<JobStarter>();
    types.Register<PurchasableBehavior>();
    types.Register<HireWorkerBehavior>();
    // BuildPipeBehaviour and BuiltPipeBehaviour differ in one letter only and are two classes;
    // check the spelling when editing either line.
    types.Register<BuildPipeBehaviour>();
    types.Register<BuiltPipeBehaviour>();
    // This type has an entry of its own despite the Base in its name, so content may name it
    // directly, unlike RunnerMovement.
    types.Register<UpgradeBaseBehavior>();
    types.Register<UpgradePlayerAreaBehavior>();
    types.Register<HintBehaviour>();
    types.Register<WaterInteract>();
}

}  // namespace game
