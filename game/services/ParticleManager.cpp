/*
 * Plays effects from copies made up front, with one queue per template in template order. First
 * activation fills the queues; each CallEffect then goes through Play, which takes the copy at the
 * queue's next index, advances that index and restarts the copy. The overloads add a parent or a
 * tint to what Play hands back. A call made before the queues are filled, or with an id that has
 * no copies, logs a warning and plays nothing.
 */
#include "game/services/ParticleManager.h"

#include <string>

#include "game/painting/PaintMaterialBank.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeInfo.h"
#include "platform/scene/World.h"

namespace game {

void ParticleManager::Describe(platform::TypeBuilder<ParticleManager>& type) {
    type.Field("particleEffectTemplates", &ParticleManager::particleEffectTemplates)
        .Field("poolSize", &ParticleManager::poolSize, 1, 256);
}

void ParticleManager::OnCreated() {
    Instance = this;
}

void ParticleManager::OnFirstActive() {
    if (poolSize < 1) {
        platform::Log::Error("[services] the particle manager \"" + object().name() +
                             "\" has a pool size below 1; it keeps one copy of each effect");
        poolSize = 1;
    }
    // An unset template keeps an empty queue, so later ids still match their template's index.
    particleEffects.assign(particleEffectTemplates.size(), Queue{});
    for (std::size_t id = 0; id < particleEffectTemplates.size(); ++id) {
        const platform::TemplateRef& effect = particleEffectTemplates[id];
        if (!effect)
            continue;
        Queue& queue = particleEffects[id];
        for (int i = 0; i < poolSize; ++i) {
            platform::SceneObject* copy = world().Instantiate(effect, &object());
            queue.copies.push_back(Copy{copy, copy->GetComponentInChildren<platform::ParticleSystem>(true)});
            // Copies wait inactive until Play first turns them on.
            copy->SetActive(false);
        }
    }
}

platform::ParticleSystem* ParticleManager::Play(int effectId, const glm::vec3& pos,
                                                platform::SceneObject** played) {
    *played = nullptr;
    // The negative test comes before the casts, which would turn -1 into a huge index.
    if (effectId < 0 || static_cast<std::size_t>(effectId) >= particleEffects.size() ||
        particleEffects[static_cast<std::size_t>(effectId)].copies.empty()) {
        platform::Log::Warning("[services] no particle effect " + std::to_string(effectId) +
                               " is ready in \"" + object().name() + "\"");
        return nullptr;
    }
    Queue& queue = particleEffects[static_cast<std::size_t>(effectId)];
    const Copy& copy = queue.copies[queue.next];
    // With three copies next runs 0, 1, 2, 0, so a fourth call restarts the first copy even if it
    // is still playing.
    queue.next = (queue.next + 1) % queue.copies.size();
    platform::SceneObject* object = copy.object.get();
    if (!object)
        return nullptr;  // it went with a parent that was destroyed
    object->SetActive(true);
    platform::ParticleSystem* system = copy.system.get();
    if (system) {
        system->SetTime(0.0f);
        system->Play();  // a copy that finished stays active and idle: play it again
    }
    object->SetPosition(pos);
    *played = object;
    return system;
}

void ParticleManager::CallEffect(int effectId, const glm::vec3& pos) {
    platform::SceneObject* played = nullptr;
    Play(effectId, pos, &played);
}

void ParticleManager::CallEffect(int effectId, const glm::vec3& pos, platform::SceneObject* parent) {
    platform::SceneObject* played = nullptr;
    Play(effectId, pos, &played);
    // played is null when the id had no copy or the chosen copy was destroyed.
    if (played && parent)
        played->SetParent(parent, true);
}

void ParticleManager::CallEffect(int effectId, const glm::vec3& pos, PaintColor paintColor) {
    const PaintMaterialBank* bank = PaintMaterialBank::instance.get();
    platform::SceneObject* played = nullptr;
    platform::ParticleSystem* system = Play(effectId, pos, &played);
    if (bank && system)
        system->startColor = bank->GetParticleColor(paintColor);
}

}  // namespace game
