/*
 * Polls three keys each frame and forwards at most one press to the current game manager. The
 * manager is looked up through its handle on each press, so no pointer is kept across scene loads.
 */
#include "game/flow/HotkeyAssistant.h"

#include "game/flow/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/scene/TypeInfo.h"

namespace game {

void HotkeyAssistant::Describe(platform::TypeBuilder<HotkeyAssistant>&) {}

void HotkeyAssistant::OnFrame() {
    const platform::Input& input = engine().input();
    // One key per frame; Q wins over E and R pressed together.
    if (input.GetKeyDown("Q"))
        Fail();
    else if (input.GetKeyDown("E"))
        Win();
    else if (input.GetKeyDown("R"))
        Begin();
}

void HotkeyAssistant::Begin() {
    // With no live manager the key press does nothing.
    if (GameManager* manager = GameManager::instance.get())
        manager->LevelInGame();
}

void HotkeyAssistant::Fail() {
    if (GameManager* manager = GameManager::instance.get())
        manager->Fail();
}

void HotkeyAssistant::Win() {
    if (GameManager* manager = GameManager::instance.get())
        manager->Win();
}

}  // namespace game
