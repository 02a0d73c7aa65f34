/*
 * Adds the engine's built-in types to the ContentTypes it is given, with one Register call for
 * each type. Engine::Create runs this on the new engine's types_ before the game's registerTypes
 * callback and before LoadProject reads the content, so these types are already registered when
 * either of them runs.
 */
#include "platform/engine/PlatformTypes.h"

#include "platform/animation/Animator.h"
#include "platform/animation/ArmIK.h"
#include "platform/animation/LookAtIK.h"
#include "platform/camera/Camera.h"
#include "platform/content/Content.h"
#include "platform/feedback/Audio.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/navigation/NavAgent.h"
#include "platform/path/BezierWalker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace platform {

// The engine's own component and asset types, as content names them.
void RegisterPlatformTypes(ContentTypes& types) {
    // Only the type itself is passed, as a template argument, so each class must be fully included
    // above. A new engine type needs its header there and its own line here.
    types.Register<Camera>();
    types.Register<AudioSource>();
    types.Register<Text>();
    types.Register<BoxCollider>();
    types.Register<SphereCollider>();
    types.Register<CapsuleCollider>();
    types.Register<RigidBody>();
    types.Register<RectTransform>();
    types.Register<Canvas>();
    types.Register<CanvasGroup>();
    types.Register<Image>();
    types.Register<Button>();
    types.Register<Slider>();
    types.Register<NavAgent>();
    types.Register<Animator>();
    types.Register<ArmIK>();
    types.Register<LookAtIK>();
    types.Register<VirtualJoystick>();
    types.Register<Material>();
    types.Register<MeshRenderer>();
    types.Register<LineRenderer>();
    types.Register<ParticleSystem>();
    types.Register<BezierWalker>();
}

}  // namespace platform
