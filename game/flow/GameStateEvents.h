#pragma once
// Hands the game manager's class-wide events to calls wired in the content, so a scene can
// bind its own moments (slow motion at the win, a sound at the start) without code. The
// after-win call comes a while later in real time, so slow motion cannot stretch it.

#include <string_view>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/ContentEvent.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class GameStateEvents : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "GameStateEvents";
    static void Describe(platform::TypeBuilder<GameStateEvents>& type);

    platform::ContentEvent onStart;
    platform::ContentEvent onWin;
    platform::ContentEvent onFail;
    platform::ContentEvent afterWin;
    float afterWinSeconds = 1.0f;  // real seconds

protected:
    void OnFirstActive() override;

private:
    platform::Routine AfterWin();

    platform::Subscription start_;
    platform::Subscription win_;
    platform::Subscription fail_;
};

}  // namespace game
