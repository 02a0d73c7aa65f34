#pragma once
// Eases the engine's global time scale into slow motion and back within 0.05 s of real time.
// The scene content binds SlowmoOn and SlowmoOff to its moments (the win, a near miss).

#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class TimescaleManager : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "TimescaleManager";
    static void Describe(platform::TypeBuilder<TimescaleManager>& type);

    static constexpr float kSlidePeriod = 0.05f;  // real seconds

    // The newest one wins; each scene brings its own.
    static inline platform::Handle<TimescaleManager> instance;

    float slowTimeScale = 0.2f;
    float normalTimescale = 1.0f;

    // Once per scene: a second call, even after SlowmoOff, is ignored.
    void SlowmoOn();
    void SlowmoOff();

    float currentTimeScale() const { return currentTimeScale_; }
    bool slowingDown() const { return slowingDown_; }

protected:
    void OnCreated() override;

private:
    void StartSlide(float targetTimeScale);
    platform::Routine SlideTimescale(float targetTimeScale);

    float currentTimeScale_ = 1.0f;
    bool slowingDown_ = false;
};

}  // namespace game
