/*
 * Draws a debug panel over the game in an ImGui context of its own. HandleEvent stores the mouse
 * and button state between frames and returns true for events the game must not get. Draw hands
 * that state to ImGui, builds the panel and notes in items_ where widgets landed. Those rectangles
 * feed the next events, since OverPanel tests clicks against the panel as last drawn. Edits act on
 * the live scene while the panel is being built, so the tree is walked through handles.
 * ToggleInspector finds the inspector in a registry keyed by engine.
 */
#include "platform/inspector/Inspector.h"

#include <SDL.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <type_traits>
#include <variant>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"
#include "platform/ui/ImGuiContextScope.h"
#include "platform/window/Window.h"

namespace platform {
namespace {

// Which inspector belongs to which engine, for the game's ToggleInspector.
std::map<const Engine*, Inspector*>& Registry() {
    // The map is built on first use, so it does not depend on the order in which globals are set
    // up. It owns neither pointer: the constructor adds the entry and the destructor takes it out.
    static std::map<const Engine*, Inspector*> registry;
    return registry;
}

// SDL's left, middle, right to ImGui's 0, 2, 1; -1 for other buttons.
int ButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// The map's values are SDL scancodes because HandleEvent indexes KeysDown by scancode. A key ImGui
// looks up by name, such as Tab or the C of a copy shortcut, has to be listed here to work in the
// panel.
void MapKeys(ImGuiIO& io) {
    const std::pair<ImGuiKey_, SDL_Scancode> keys[] = {
        {ImGuiKey_Tab, SDL_SCANCODE_TAB},
        {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
        {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT},
        {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
        {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},
        {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
        {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN},
        {ImGuiKey_Home, SDL_SCANCODE_HOME},
        {ImGuiKey_End, SDL_SCANCODE_END},
        {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
        {ImGuiKey_Delete, SDL_SCANCODE_DELETE},
        {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
        {ImGuiKey_Space, SDL_SCANCODE_SPACE},
        {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
        {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
        {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
        {ImGuiKey_A, SDL_SCANCODE_A},
        {ImGuiKey_C, SDL_SCANCODE_C},
        {ImGuiKey_V, SDL_SCANCODE_V},
        {ImGuiKey_X, SDL_SCANCODE_X},
        {ImGuiKey_Y, SDL_SCANCODE_Y},
        {ImGuiKey_Z, SDL_SCANCODE_Z},
    };
    for (const auto& [key, scancode] : keys)
        io.KeyMap[key] = scancode;
}

std::string StoreValueText(const PersistentStore::Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            // Quotes tell the text "5" from the number 5 in the table. The other alternatives go
            // through std::to_string, so a new one that it does not accept fails to compile here.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return "\"" + v + "\"";
            else
                return std::to_string(v);
        },
        value);
}

const ImVec4 kInactive(0.55f, 0.55f, 0.55f, 1.0f);

}  // namespace

struct Inspector::Gui {
    ImGuiContext* context = nullptr;
    // Set by the first Draw that starts the backend; the destructor shuts the backend down only if
    // it is set.
    bool backendStarted = false;
    // Once set, Draw returns early from then on, so a failed start is logged once and not retried
    // each frame.
    bool backendFailed = false;
    bool popupOpen = false;  // a drop-down list was open at the end of the last frame
};

Inspector::Inspector(Engine& engine, const Window& window)
    : engine_(engine), window_(window), gui_(std::make_unique<Gui>()) {
    // Taken before CreateContext, which may make the new context current, and put back below.
    // Without this, ImGui calls made elsewhere could land in the inspector's context.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    gui_->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(gui_->context);
    ImGuiIO& io = ImGui::GetIO();
    // With no ini file ImGui keeps no window layout between runs, so the first-use position and
    // size in DrawPanel apply afresh in each run.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    MapKeys(io);
    ImGui::StyleColorsDark();
    ImGui::SetCurrentContext(previous);
    Registry()[&engine_] = this;
}

Inspector::~Inspector() {
    auto found = Registry().find(&engine_);
    // A later inspector for the same engine overwrites the entry, and destroying the older one
    // must not remove it.
    if (found != Registry().end() && found->second == this)
        Registry().erase(found);
    {
        // The backend shuts down in whichever context is current, so this one is made current
        // first. The inner block ends the scope before the context is destroyed.
        ImGuiContextScope scope(gui_->context);
        if (gui_->backendStarted)
            ImGui_ImplOpenGL3_Shutdown();
    }
    ImGui::DestroyContext(gui_->context);
}

// Answers from the last Draw. Nothing is found for a widget in a folded section or while the panel
// is closed, as Draw empties items_ first.
std::optional<InspectorRect> Inspector::ItemRect(std::string_view id) const {
    auto found = items_.find(id);
    if (found == items_.end())
        return std::nullopt;
    return found->second;
}

bool Inspector::OverPanel(glm::vec2 point) const {
    if (gui_->popupOpen)
        return true;  // a click anywhere closes the drop-down list, and stays here
    const std::optional<InspectorRect> panel = ItemRect("panel");
    return panel && panel->Contains(point);
}

bool Inspector::HandleEvent(const SDL_Event& event) {
    // F1 is tested before open_, since it must also open a closed panel. Repeats and the release
    // are kept from the game too, but a held key toggles once.
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.keysym.sym == SDLK_F1) {
        if (event.type == SDL_KEYDOWN && !event.key.repeat)
            Toggle();
        return true;
    }
    if (!open_)
        return false;
    ImGuiContextScope scope(gui_->context);
    ImGuiIO& io = ImGui::GetIO();
    // SDL reports the mouse in window points while the panel's rectangles are in pixels. At a
    // scale of 2, point (100, 50) becomes pixel (200, 100).
    const float scale = window_.pixelsPerPoint();
    switch (event.type) {
        case SDL_MOUSEMOTION:
            mouse_ =
                glm::vec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)) * scale;
            // The position is stored either way, so hovering works, but the game loses the motion
            // only during a drag that began on the panel.
            return mouseTaken_;
        case SDL_MOUSEBUTTONDOWN: {
            mouse_ =
                glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) * scale;
            const int index = ButtonIndex(event.button.button);
            // While one button is held from the panel, a second press belongs to the panel
            // wherever it lands. Otherwise a press off the panel goes to the game and leaves no
            // trace in the button state.
            if (index < 0 || (!mouseTaken_ && !OverPanel(mouse_)))
                return false;
            buttonHeld_[index] = true;
            // Held follows the button, while pressed lasts until the next Draw. A press and
            // release between two frames leaves held false and pressed true, and Draw still
            // reports the click.
            buttonPressed_[index] = true;
            mouseTaken_ = true;
            return true;
        }
        case SDL_MOUSEBUTTONUP: {
            mouse_ =
                glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) * scale;
            const int index = ButtonIndex(event.button.button);
            if (index < 0 || !buttonHeld_[index])
                return false;  // pressed on the game: the game has its release
            buttonHeld_[index] = false;
            // The drag ends with the last held button: with left and right down, releasing left
            // keeps mouseTaken_ true.
            mouseTaken_ = buttonHeld_[0] || buttonHeld_[1] || buttonHeld_[2];
            return true;
        }
        case SDL_MOUSEWHEEL:
            // The wheel is judged by the position stored from the latest motion or button event.
            if (!OverPanel(mouse_))
                return false;
            io.MouseWheel += static_cast<float>(event.wheel.y);
            io.MouseWheelH += static_cast<float>(event.wheel.x);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode code = event.key.keysym.scancode;
            // Recorded even when the key goes on to the game, so ImGui sees both the press and the
            // release if text focus changes in between. The bounds check protects the fixed-size
            // array.
            if (code >= 0 && code < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)))
                io.KeysDown[code] = event.type == SDL_KEYDOWN;
            const Uint16 mod = event.key.keysym.mod;
            io.KeyShift = (mod & KMOD_SHIFT) != 0;
            io.KeyCtrl = (mod & KMOD_CTRL) != 0;
            io.KeyAlt = (mod & KMOD_ALT) != 0;
            io.KeySuper = (mod & KMOD_GUI) != 0;
            return io.WantTextInput;  // typing in a field does not walk the painter
        }
        case SDL_TEXTINPUT:
            io.AddInputCharactersUTF8(event.text.text);
            return io.WantTextInput;
        default:
            return false;
    }
}

void Inspector::Draw(int width, int height, const InspectorFrameFigures& figures) {
    // Cleared before the early return, so a closed panel leaves no rectangle behind to claim
    // clicks.
    items_.clear();
    if (!open_ || width <= 0 || height <= 0 || gui_->backendFailed)
        return;
    ImGuiContextScope scope(gui_->context);
    // The backend starts at the first visible draw, not in the constructor, so a run that leaves
    // the panel closed does not start it. This needs the OpenGL context to be current.
    if (!gui_->backendStarted) {
        if (!ImGui_ImplOpenGL3_Init("#version 330")) {
            gui_->backendFailed = true;
            open_ = false;
            Log::Error("[inspector] cannot draw: the OpenGL 3.3 backend did not start");
            return;
        }
        gui_->backendStarted = true;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    // The display size is already in pixels, so no framebuffer scale is added. High-density
    // screens are handled by enlarging the font instead.
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    io.FontGlobalScale = std::max(1.0f, window_.pixelsPerPoint());
    // Unscaled time keeps the panel responsive when its own slider sets the time scale to 0. The
    // floor is there because ImGui needs a positive step.
    io.DeltaTime = std::max(1e-4f, engine_.time().UnscaledDeltaTime());
    // ImGui reads -FLT_MAX as no mouse at all, so a negative x hovers over nothing.
    io.MousePos = mouse_.x < 0.0f ? ImVec2(-FLT_MAX, -FLT_MAX) : ImVec2(mouse_.x, mouse_.y);
    for (int i = 0; i < 3; ++i) {
        io.MouseDown[i] = buttonHeld_[i] || buttonPressed_[i];  // a click within one frame still counts
        buttonPressed_[i] = false;
    }

    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    DrawPanel(figures);
    // Asked after the panel is built, so a list opened or closed in this frame counts for the
    // events before the next one. The flags make it match a popup with whatever id, at whatever
    // level.
    gui_->popupOpen = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Must follow its widget directly, since ImGui reports the rectangle of the last item. emplace
// keeps the first entry when an id repeats, so of two siblings with the same name the first drawn
// is found.
void Inspector::Record(std::string id) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    items_.emplace(std::move(id), InspectorRect{{min.x, min.y}, {max.x, max.y}});
}

void Inspector::DrawPanel(const InspectorFrameFigures& figures) {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_FirstUseEver);
    // The width is capped by the display: at font scale 2 on a 1080 by 1920 screen the panel
    // starts 960 wide and 1440 high.
    ImGui::SetNextWindowSize(
        ImVec2(std::min(io.DisplaySize.x, 480.0f * io.FontGlobalScale), io.DisplaySize.y * 0.75f),
        ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.92f);
    // Begin returns false for a folded window, yet End must still be called, so it sits outside
    // the block. The close button clears open_, which takes effect in the next Draw.
    if (ImGui::Begin("Inspector  (F1)", &open_)) {
        DrawFrameSection(figures);
        if (ImGui::CollapsingHeader("Scene", ImGuiTreeNodeFlags_DefaultOpen)) {
            ImGui::BeginChild("tree", ImVec2(0.0f, ImGui::GetTextLineHeightWithSpacing() * 12.0f), true);
            // Roots first: switching an active flag may run hooks that make objects.
            std::vector<Handle<SceneObject>> roots;
            for (const std::unique_ptr<SceneObject>& object : engine_.world().objects()) {
                if (!object->parent() && !object->IsBeingDestroyed())
                    roots.emplace_back(object.get());
            }
            // Each handle is tested just before use, because a hook run by an earlier tree may
            // have destroyed this root.
            for (const Handle<SceneObject>& root : roots) {
                if (root)
                    DrawTree(*root, std::string());
            }
            ImGui::EndChild();
        }
        if (ImGui::CollapsingHeader("Selected", ImGuiTreeNodeFlags_DefaultOpen))
            DrawSelected();
        if (ImGui::CollapsingHeader("Store", ImGuiTreeNodeFlags_DefaultOpen))
            DrawStore();
    }
    // Read before End, while the panel is still the current window. It is recorded for a folded
    // window too, so the title bar keeps its clicks.
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    items_["panel"] = InspectorRect{{pos.x, pos.y}, {pos.x + size.x, pos.y + size.y}};
    ImGui::End();
}

void Inspector::DrawFrameSection(const InspectorFrameFigures& figures) {
    if (!ImGui::CollapsingHeader("Frame", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    const FrameSample& frame = figures.lastFrame;
    ImGui::Text("Frame %.2f ms   work %.2f ms", frame.frameSeconds * 1000.0, frame.workSeconds * 1000.0);
    ImGui::Text("Physics step %.3f ms", engine_.time().LastPhysicsStepCost() * 1000.0);
    ImGui::Text("Draw calls %d   (world %d, interface %d)",
                figures.worldDrawCalls + figures.interfaceDrawCalls, figures.worldDrawCalls,
                figures.interfaceDrawCalls);
    float scale = engine_.time().TimeScale();
    // ImGui lets a value typed into a slider go past its limits, so the floor is applied again: -1
    // becomes 0, while 6 is passed on.
    if (ImGui::SliderFloat("Time scale", &scale, 0.0f, 4.0f, "%.2f"))
        engine_.time().SetTimeScale(std::max(0.0f, scale));
    Record("time scale");
}

void Inspector::DrawTree(SceneObject& object, const std::string& parentPath) {
    const std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
    // The address, not the name, keeps the ImGui ids of same-named siblings apart. The path is
    // used for the recorded ids, such as "active Root/Child".
    ImGui::PushID(&object);
    // The box shows the object's own flag while the dimming below follows the whole hierarchy, so
    // a ticked object under an inactive parent is ticked and grey.
    bool active = object.activeSelf();
    if (ImGui::Checkbox("##active", &active))
        object.SetActive(active);
    Record("active " + path);
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.children().empty())
        flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &object)
        flags |= ImGuiTreeNodeFlags_Selected;
    const bool dimmed = !object.activeInHierarchy();
    if (dimmed)
        ImGui::PushStyleColor(ImGuiCol_Text, kInactive);
    const bool expanded = ImGui::TreeNodeEx("##node", flags, "%s", object.name().c_str());
    if (dimmed)
        ImGui::PopStyleColor();
    Record("object " + path);
    // A click on the arrow also counts as a click on the item; leaving it out lets a branch be
    // opened without changing the selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen())
        selected_ = &object;
    if (expanded) {
        // A copy: switching a child's active flag may run hooks that add objects.
        const std::vector<Handle<SceneObject>> children(object.children().begin(), object.children().end());
        for (const Handle<SceneObject>& child : children) {
            if (child)
                DrawTree(*child, path);
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void Inspector::DrawSelected() {
    SceneObject* object = selected_.get();
    if (!object) {
        ImGui::TextDisabled("Click an object in the scene tree.");
        return;
    }
    ImGui::Text("%s", object->name().c_str());
    if (!object->tag().empty() && object->tag() != "Untagged") {
        ImGui::SameLine();
        ImGui::TextDisabled("tag %s", object->tag().c_str());
    }
    const std::vector<std::unique_ptr<Component>>& components = object->components();
    // The index serves as the ImGui id, so two components of one type do not share widget state.
    // Indexing and reading the size again on each pass also hold up if the vector grows during an
    // edit, which iterators would not.
    for (std::size_t i = 0; i < components.size(); ++i)
        DrawComponent(*components[i], static_cast<int>(i));
}

void Inspector::DrawComponent(Component& component, int index) {
    const TypeInfo& type = component.type();
    ImGui::PushID(index);
    const bool expanded =
        ImGui::TreeNodeEx("##component", ImGuiTreeNodeFlags_DefaultOpen, "%s", type.name().c_str());
    if (expanded) {
        bool enabled = component.enabled();
        if (ImGui::Checkbox("enabled", &enabled))
            component.SetEnabled(enabled);
        // The field functions take an untyped address, so it has to be that of the Component base;
        // a derived pointer could hold a different address.
        void* target = static_cast<Component*>(&component);
        for (const FieldInfo& field : type.fields()) {
            const char* label = field.name.c_str();
            // The widgets edit this local copy, and the component changes only through field.set
            // below. The kind must match the alternative held in the variant, or std::get throws.
            FieldValue value = field.get(target);
            bool changed = false;
            switch (field.kind) {
                case FieldKind::Bool:
                    changed = ImGui::Checkbox(label, &std::get<bool>(value));
                    break;
                case FieldKind::Integer: {
                    const std::int64_t step = 1;
                    changed =
                        ImGui::InputScalar(label, ImGuiDataType_S64, &std::get<std::int64_t>(value), &step);
                    break;
                }
                case FieldKind::Number:
                    changed = ImGui::InputDouble(label, &std::get<double>(value), 0.1, 1.0, "%.3f");
                    break;
                case FieldKind::Text:
                    changed = ImGui::InputText(label, &std::get<std::string>(value));
                    break;
                case FieldKind::Vector2:
                    // ImGui takes the components as adjacent floats starting at x. A drag of 50
                    // pixels at this speed changes the value by 0.5.
                    changed = ImGui::DragFloat2(label, &std::get<glm::vec2>(value).x, 0.01f);
                    break;
                case FieldKind::Vector3:
                    changed = ImGui::DragFloat3(label, &std::get<glm::vec3>(value).x, 0.01f);
                    break;
                case FieldKind::Rotation:
                    // Equal limits of 0 mean no limits to ImGui, so angles may pass 360. A drag of
                    // 40 pixels turns by 20 degrees.
                    changed =
                        ImGui::DragFloat3(label, &std::get<glm::vec3>(value).x, 0.5f, 0.0f, 0.0f, "%.1f deg");
                    break;
                case FieldKind::Colour:
                    changed = ImGui::ColorEdit4(label, &std::get<glm::vec4>(value).x);
                    break;
                case FieldKind::Enum: {
                    // A reference into value, so picking an option changes what is later given to
                    // field.set.
                    std::string& name = std::get<std::string>(value);
                    if (ImGui::BeginCombo(label, name.c_str())) {
                        for (const std::string& option : field.enumNames) {
                            if (ImGui::Selectable(option.c_str(), option == name)) {
                                name = option;
                                changed = true;
                            }
                        }
                        ImGui::EndCombo();
                    }
                    break;
                }
                case FieldKind::ReadOnly:
                    ImGui::LabelText(label, "%s", std::get<std::string>(value).c_str());
                    break;
            }
            Record("field " + type.name() + "." + field.name);
            // The order matters: set is called only after an edit and only if the field has one. A
            // false result is logged and the edited copy is dropped.
            if (changed && field.set && !field.set(target, value))
                Log::Warning("[inspector] " + type.name() + "." + field.name + " does not take that value");
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void Inspector::DrawStore() {
    const auto& values = engine_.store().All();
    if (values.empty()) {
        ImGui::TextDisabled("The store is empty.");
        return;
    }
    // EndTable may be called only when BeginTable returned true, which it does not when the table
    // is out of view.
    if (!ImGui::BeginTable("store", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV))
        return;
    for (const auto& [key, value] : values) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(key.c_str());
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(StoreValueText(value).c_str());
    }
    ImGui::EndTable();
}

// The result says whether an inspector was found, not whether the panel is now open.
bool ToggleInspector(Engine& engine) {
    auto found = Registry().find(&engine);
    if (found == Registry().end()) {
        Log::Info("[inspector] this run has no inspector: it opens in a window run");
        return false;
    }
    found->second->Toggle();
    return true;
}

}  // namespace platform
