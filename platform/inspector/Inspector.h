#pragma once
// The developer's inspector of a window run: a panel drawn over the game with the toolkit's own
// widgets. It shows the scene tree (active flags can be switched), the selected object's
// components with their designer fields read and written live through each type's field list
// (so a new component appears by its Describe alone), the store's keys and values, the time
// scale, and the frame's timings and draw calls. F1 opens and closes it; so does
// ToggleInspector from the game (a debug panel's button). While open it sees the window's input
// first and keeps what lands on it (a click on the panel, keys while typing) from the game.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/Object.h"
#include "platform/window/FrameStats.h"

union SDL_Event;

namespace platform {

class Component;
class Engine;
class SceneObject;
class Window;

// Drawable pixels from the top-left corner.
struct InspectorRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.y >= min.y && point.x < max.x && point.y < max.y;
    }
};

// What the panel shows of the window's frames (the renderer's and the interface's draw calls).
struct InspectorFrameFigures {
    FrameSample lastFrame;
    int worldDrawCalls = 0;
    int interfaceDrawCalls = 0;
};

class Inspector {
public:
    // Both must outlive the inspector; the window's GL context must be current while it lives.
    Inspector(Engine& engine, const Window& window);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    bool open() const { return open_; }
    void SetOpen(bool open) { open_ = open; }
    void Toggle() { open_ = !open_; }

    // Sees a window event before the game; true when the inspector keeps it (F1 always; while
    // open, mouse presses on the panel with their motion and release, and keys while typing).
    bool HandleEvent(const SDL_Event& event);
    // Draws the panel (when open) into the current framebuffer of the given size.
    void Draw(int width, int height, const InspectorFrameFigures& figures);

    SceneObject* selected() const { return selected_.get(); }
    void Select(SceneObject* object) { selected_ = object; }

    // Where the last drawn panel placed an item, for automation and tests: "object <path>" (a
    // tree row), "active <path>" (its active box), "field <Type>.<field>" (a field's widget of
    // the selected object), "panel" (the whole window).
    std::optional<InspectorRect> ItemRect(std::string_view id) const;

private:
    struct Gui;
    void DrawPanel(const InspectorFrameFigures& figures);
    void DrawFrameSection(const InspectorFrameFigures& figures);
    void DrawTree(SceneObject& object, const std::string& parentPath);
    void DrawSelected();
    void DrawComponent(Component& component, int index);
    void DrawStore();
    void Record(std::string id);
    bool OverPanel(glm::vec2 point) const;

    Engine& engine_;
    const Window& window_;
    std::unique_ptr<Gui> gui_;
    bool open_ = false;
    Handle<SceneObject> selected_;
    std::map<std::string, InspectorRect, std::less<>> items_;
    bool mouseTaken_ = false;  // a press began on the panel: its motion and release stay here
    bool buttonHeld_[3] = {false, false, false};
    bool buttonPressed_[3] = {false, false, false};  // pressed since the last frame
    glm::vec2 mouse_{-1.0f};
};

// The game's way to the inspector (a debug panel's button): opens or closes the inspector of
// the window run of `engine`. False, with a log line, when the run has none (headless).
bool ToggleInspector(Engine& engine);

}  // namespace platform
