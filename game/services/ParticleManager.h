#pragma once
// The scene's one-shot effects. Each effect template gets a few copies when the level starts;
// playing an effect takes the copy of that effect used longest ago, moves it to the point and
// restarts it, so nothing is made or destroyed while the game runs. Effects are named by their
// index in the template list: 0 is the water splash, 1 the bucket taken by a collision.

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/painting/PaintColor.h"
#include "platform/content/FieldReaders.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class ParticleManager : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "ParticleManager";
    static void Describe(platform::TypeBuilder<ParticleManager>& type);

    // The newest manager wins; each level scene brings its own.
    static inline platform::Handle<ParticleManager> Instance;

    std::vector<platform::TemplateRef> particleEffectTemplates;  // index = effect id
    int poolSize = 3;                                            // copies made of each template

    void CallEffect(int effectId, const glm::vec3& pos);
    // The copy then stays under `parent` (keeping its world position), also on later plays.
    void CallEffect(int effectId, const glm::vec3& pos, platform::SceneObject* parent);
    // Tinted in the paint colour's particle colour; without a paint bank, as the template is.
    void CallEffect(int effectId, const glm::vec3& pos, PaintColor paintColor);

    // Number of effect queues (one per template once the level has started).
    std::size_t QueueCount() const { return particleEffects.size(); }

protected:
    void OnCreated() override;
    void OnFirstActive() override;

private:
    struct Copy {
        platform::Handle<platform::SceneObject> object;
        platform::Handle<platform::ParticleSystem> system;
    };
    // The copies of one effect; `next` is the front of the queue, which only ever rotates.
    struct Queue {
        std::vector<Copy> copies;
        std::size_t next = 0;
    };

    // Takes the front copy, plays it at pos and puts it at the back; null when there is none.
    platform::ParticleSystem* Play(int effectId, const glm::vec3& pos, platform::SceneObject** played);

    std::vector<Queue> particleEffects;
};

}  // namespace game
