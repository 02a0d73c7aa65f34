#pragma once
// Desktop shortcuts for trying a level out: Q fails it, E wins it, R starts it. The game
// manager's own guards apply (Q and E only in game, R only when ready).

#include <string_view>

#include "platform/scene/Component.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace game {

class HotkeyAssistant : public platform::Component {
public:
    static constexpr std::string_view kTypeName = "HotkeyAssistant";
    static void Describe(platform::TypeBuilder<HotkeyAssistant>& type);

protected:
    void OnFrame() override;

private:
    void Begin();
    void Fail();
    void Win();
};

}  // namespace game
