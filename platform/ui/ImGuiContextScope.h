#pragma once
// Makes an ImGui context current for a scope and puts back whichever was current before: the
// interface's renderer and the inspector each draw with a context of their own.

#include <imgui.h>

namespace platform {

class ImGuiContextScope {
public:
    explicit ImGuiContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~ImGuiContextScope() { ImGui::SetCurrentContext(previous_); }
    ImGuiContextScope(const ImGuiContextScope&) = delete;
    ImGuiContextScope& operator=(const ImGuiContextScope&) = delete;

private:
    ImGuiContext* previous_;
};

}  // namespace platform
