#pragma once
// The pop of the canvas texts: a label grows from a tenth of its size in 0.3 s and, from
// shrinkAfterSeconds after its creation, shrinks to nothing in 0.2 s and is removed.

namespace platform {
class SceneObject;
class Tweens;
}  // namespace platform

namespace game {

void PopText(platform::Tweens& tweens, platform::SceneObject& label, float shrinkAfterSeconds);

}  // namespace game
