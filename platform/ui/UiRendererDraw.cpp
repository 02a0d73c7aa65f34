/*
 * Draws the whole interface each frame through ImGui's background draw list and its OpenGL 3
 * backend. Init reads the fonts and sprites into memory and bakes them into one atlas texture;
 * Draw rebakes that atlas when the screen's scale has moved too far, walks the object tree of each
 * canvas, adds the active joysticks on top and submits the result. What outlives a frame sits in
 * State, which exists from a successful Init until Shutdown, and Draw does nothing outside that
 * span. Init, Draw and Shutdown all make GL calls, so the GL context has to be current for them.
 */
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb_image.h>

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImGuiContextScope.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widgets.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using ui_draw::Box;

// Sizes in units at which the faces are baked (times the screen's scale); text in between is
// drawn from the next larger one, shrunk.
constexpr float kBakedUnits[ui_draw::Fonts::kSizes] = {26.0f, 40.0f, 62.0f, 96.0f};
// Pictures larger than this would crowd the atlas; interface sprites are small.
constexpr int kLargestSprite = 1024;

// A sprite's pixels stay in memory after loading because each rebake clears the atlas and copies
// them in again. atlasRect and placed describe the latest bake, except placed.texture, which
// FindSprite fills in.
struct LoadedSprite {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    int atlasRect = -1;
    ui_draw::Sprite placed;
};

// A file that cannot be opened gives an empty vector, the same as an empty file; Init treats both
// as a missing font.
std::vector<unsigned char> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Layout counts y upwards from the bottom of the screen, ImGui downwards from the top. The flip
// also swaps the two ends, so min stays the top left corner: on a screen 1000 high, y from 100 to
// 300 becomes 700 to 900.
Box ToBox(const ScreenRect& rect, float screenHeight) {
    return Box{{rect.min.x, screenHeight - rect.max.y}, {rect.max.x, screenHeight - rect.min.y}};
}

// Radii, outlines and text need one scale for both axes. Taking the smaller one keeps them inside
// a stretched element, and the absolute value keeps lengths positive when an axis is mirrored.
float UniformScale(const UiFrame& frame) {
    return std::min(std::abs(frame.pixelsPerUnit.x), std::abs(frame.pixelsPerUnit.y));
}

}  // namespace

struct UiRenderer::State {
    ImGuiContext* context = nullptr;
    bool backendStarted = false;
    bool deviceReady = false;  // the backend made its GL objects (on its first frame)
    std::vector<unsigned char> regularFace;
    std::vector<unsigned char> boldFace;
    std::map<std::string, LoadedSprite, std::less<>> sprites;
    // Sprite names already warned about, so a missing picture is logged once and not on each frame
    // that draws it.
    std::set<std::string, std::less<>> reportedMissing;
    ui_draw::Fonts fonts;
    // The scale of the latest bake, which Draw compares with the scale it now needs; 0 means
    // nothing is baked yet.
    float bakedScale = 0.0f;
    // Set by Draw before any tree is walked, because ToBox needs it for the flip of y.
    float screenHeight = 0.0f;
    UiDrawStats stats;

    // Reaches the atlas through ImGui::GetIO, so this state's context must be current.
    void BuildAtlas(float scale);
    void DrawTree(ImDrawList& list, const SceneObject& object, UiFrame frame, float alpha, bool groupForbids,
                  bool disabled);
    void DrawImage(ImDrawList& list, const Image& image, const UiFrame& frame, float alpha, bool disabled);
    const ui_draw::Sprite* FindSprite(const std::string& name);
};

UiRenderer::UiRenderer() = default;

UiRenderer::~UiRenderer() {
    // Without Shutdown the GL objects are left to the context; the ImGui side is freed here.
    if (state_ && state_->context)
        ImGui::DestroyContext(state_->context);
}

// Without a state this returns a shared default value, so callers need no check. Otherwise the
// reference points into State and must not be kept across Shutdown or another Init.
const UiDrawStats& UiRenderer::lastFrame() const {
    static const UiDrawStats none;
    return state_ ? state_->stats : none;
}

// Everything is built in a local State and moved into state_ as the last step, so after a failure
// Draw finds no state and returns at once.
bool UiRenderer::Init(const UiRendererOptions& options, std::string* error) {
    auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    // The old state goes first, so a failed second Init leaves the renderer without any state, not
    // with the former one.
    if (state_)
        Shutdown();
    auto state = std::make_unique<State>();
    // Both faces are required. Their bytes stay in State because the atlas reads them from there
    // on each bake.
    for (auto [face, file] : {std::pair{&state->regularFace, "Quicksand-Medium.ttf"},
                              std::pair{&state->boldFace, "Quicksand-Bold.ttf"}}) {
        const fs::path path = options.fontDir / file;
        *face = ReadFile(path);
        if (face->empty())
            return fail("the interface font " + path.string() +
                        " is missing or empty: install the Debian package fonts-quicksand");
    }

    const fs::path spriteDir = options.contentDir / "sprites";
    std::error_code ignored;
    // Sprites are optional: with no content directory or no sprites folder the renderer starts
    // without any.
    if (!options.contentDir.empty() && fs::is_directory(spriteDir, ignored)) {
        for (const auto& entry : fs::recursive_directory_iterator(spriteDir, ignored)) {
            if (!entry.is_regular_file(ignored) || entry.path().extension() != ".png")
                continue;
            // The name an Image refers to is the path below the sprites folder, with forward
            // slashes and no extension: sprites/menu/coin.png becomes "menu/coin".
            const std::string name =
                entry.path().lexically_relative(spriteDir).replace_extension().generic_string();
            int width = 0;
            int height = 0;
            int channels = 0;
            // The last argument asks for four channels whatever the file holds, which the copy
            // below and the atlas rely on.
            unsigned char* pixels = stbi_load(entry.path().c_str(), &width, &height, &channels, 4);
            // One bad picture costs a warning and is skipped; unlike a missing font it does not
            // fail Init.
            if (!pixels) {
                Log::Warning("[ui] sprite " + entry.path().string() +
                             " cannot be read: " + stbi_failure_reason());
                continue;
            }
            if (width > kLargestSprite || height > kLargestSprite) {
                Log::Warning("[ui] sprite " + entry.path().string() + " is larger than " +
                             std::to_string(kLargestSprite) + " pixels a side: left out");
            } else {
                LoadedSprite& sprite = state->sprites[name];
                sprite.width = width;
                sprite.height = height;
                // Four bytes a pixel: 64 by 32 gives 8192 bytes. The cast comes first so that the
                // product is computed in size_t.
                sprite.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
            }
            // The pixels belong to stb_image and are freed here whether the sprite was kept or
            // left out.
            stbi_image_free(pixels);
        }
    }

    state->context = ImGui::CreateContext();
    // The calls below work on the current context, so the new one has to be current for the rest
    // of Init.
    ImGuiContextScope scope(state->context);
    ImGuiIO& io = ImGui::GetIO();
    // Null names stop ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    if (!ImGui_ImplOpenGL3_Init("#version 330")) {
        ImGui::DestroyContext(state->context);
        state->context = nullptr;
        return fail("the interface cannot draw: the OpenGL 3.3 backend did not start");
    }
    state->backendStarted = true;
    // A first bake at scale 1, in memory alone since deviceReady is still false. Draw replaces it
    // if the screen needs a clearly different scale.
    state->BuildAtlas(1.0f);
    state_ = std::move(state);
    return true;
}

// The backend must shut down while its context is current and alive, so the inner block ends the
// scope before the context is destroyed. A second call finds no state and returns.
void UiRenderer::Shutdown() {
    if (!state_)
        return;
    if (state_->context) {
        {
            ImGuiContextScope scope(state_->context);
            if (state_->backendStarted)
                ImGui_ImplOpenGL3_Shutdown();
        }
        ImGui::DestroyContext(state_->context);
    }
    state_.reset();
}

// Bakes both faces at all sizes and packs the sprites beside them, so text, shapes and sprites
// share one texture and ImGui can merge their draw commands. ImGui locks the atlas during a frame,
// so this has to run before ImGui::NewFrame. Font pointers from an earlier bake are dead
// afterwards.
void UiRenderer::State::BuildAtlas(float scale) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    // Drops the former fonts, rectangles and pixels; without it each rebake would add to them.
    atlas.Clear();
    atlas.Flags |= ImFontAtlasFlags_NoMouseCursors;
    // Fixes the width in place of ImGui's own estimate; the height follows from what has to be
    // packed.
    atlas.TexDesiredWidth = 4096;
    for (int i = 0; i < ui_draw::Fonts::kSizes; ++i) {
        // Whole pixel sizes, with a floor of 8: at scale 1.5 the four sizes are 39, 60, 93 and
        // 144, while at 0.25 the smallest would be 7 and is raised to 8.
        const float pixels = std::max(8.0f, std::round(kBakedUnits[i] * scale));
        ImFontConfig config;
        // The vectors in State own the font bytes. If the atlas owned them, it would free memory
        // it did not allocate, and the next bake would find nothing to read.
        config.FontDataOwnedByAtlas = false;
        // Small text gains most from finer horizontal placement; for large glyphs the doubled
        // width would mostly cost atlas space. At scale 1, 26 and 40 are doubled, 62 and 96 are
        // not.
        config.OversampleH = pixels < 48.0f ? 2 : 1;
        config.OversampleV = 1;
        const auto index = static_cast<std::size_t>(i);
        fonts.pixels[index] = pixels;
        fonts.regular[index] = atlas.AddFontFromMemoryTTF(
            regularFace.data(), static_cast<int>(regularFace.size()), pixels, &config);
        fonts.bold[index] =
            atlas.AddFontFromMemoryTTF(boldFace.data(), static_cast<int>(boldFace.size()), pixels, &config);
    }
    // Each sprite gets a border of its own edge pixels, so filtering never pulls in a neighbour.
    for (auto& [name, sprite] : sprites)
        sprite.atlasRect = atlas.AddCustomRectRegular(sprite.width + 2, sprite.height + 2);
    // Packing happens here, so all fonts and rectangles must be added before it, and positions can
    // be read after it.
    atlas.Build();

    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Returns the atlas's own RGBA buffer, so what is copied into it below is what the backend
    // uploads.
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    for (auto& [name, sprite] : sprites) {
        const ImFontAtlasCustomRect* rect = atlas.GetCustomRectByIndex(sprite.atlasRect);
        for (int row = 0; row < sprite.height + 2; ++row) {
            // Clamping repeats the outermost rows to make the border: for a sprite 3 high, the
            // five atlas rows take source rows 0, 0, 1, 2, 2. Columns work the same way.
            const int from = std::clamp(row - 1, 0, sprite.height - 1);
            for (int column = 0; column < sprite.width + 2; ++column) {
                const int source = std::clamp(column - 1, 0, sprite.width - 1);
                std::copy_n(
                    sprite.rgba.data() + (static_cast<std::size_t>(from) * sprite.width + source) * 4, 4,
                    pixels + (static_cast<std::size_t>(rect->Y + row) * width + rect->X + column) * 4);
            }
        }
        // Texture coordinates leave the border out. A sprite 32 wide in a rectangle at X 100 of an
        // atlas 4096 wide runs from 101/4096 to 133/4096.
        const glm::vec2 texel(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
        const glm::vec2 corner(static_cast<float>(rect->X + 1), static_cast<float>(rect->Y + 1));
        const glm::vec2 size(static_cast<float>(sprite.width), static_cast<float>(sprite.height));
        sprite.placed.uvMin = corner * texel;
        sprite.placed.uvMax = (corner + size) * texel;
        sprite.placed.pixels = size;
    }
    // The texture on the GPU has to be replaced after a rebake. Before the first frame there is
    // none, and the backend creates it itself in its NewFrame.
    if (deviceReady) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    bakedScale = scale;
}

// Returns null for an unknown name, and the caller then draws a plain shape. The pointer leads
// into the map's own entry, so it must not outlive State.
const ui_draw::Sprite* UiRenderer::State::FindSprite(const std::string& name) {
    const auto found = sprites.find(name);
    if (found == sprites.end()) {
        if (reportedMissing.insert(name).second)
            Log::Warning("[ui] no sprite \"" + name + "\" (content/sprites/" + name +
                         ".png): drawn as a flat shape");
        return nullptr;
    }
    // Read again on each lookup, because the texture gets its id in the first frame and a new one
    // may follow a rebake.
    found->second.placed.texture = ImGui::GetIO().Fonts->TexID;
    return &found->second.placed;
}

// Names that IsIcon accepts are drawn as icons; everything else becomes a Shape, with a sprite if
// one is found. Lengths in the Image are in units and are multiplied by the scale here, as ui_draw
// works in pixels.
void UiRenderer::State::DrawImage(ImDrawList& list, const Image& image, const UiFrame& frame, float alpha,
                                  bool disabled) {
    const float scale = UniformScale(frame);
    Box box = ToBox(frame.Screen(), screenHeight);
    glm::vec4 colour = image.color;
    colour.w *= alpha;
    if (disabled)
        colour = ui_draw::DisabledLook(colour);
    // A fully transparent colour ends the call here, so the outline and shadow are left out too.
    if (colour.w <= 0.0f)
        return;

    if (ui_draw::IsIcon(image.sprite)) {
        // An icon's shadow is the same icon in a dark tint, drawn first and lower by half the
        // shadow length: 8 units at scale 1.5 move it 6 pixels down.
        if (image.shadow > 0.0f) {
            const float drop = image.shadow * scale * 0.5f;
            ui_draw::Icon(list, image.sprite,
                          Box{box.min + glm::vec2(0.0f, drop), box.max + glm::vec2(0.0f, drop)},
                          glm::vec4(0.05f, 0.05f, 0.15f, 0.3f * colour.w));
        }
        ui_draw::Icon(list, image.sprite, box, colour);
        return;
    }
    // An empty name means a flat shape by choice, so it skips the lookup and its warning.
    const ui_draw::Sprite* sprite = image.sprite.empty() ? nullptr : FindSprite(image.sprite);
    // The box is fitted before Shape sees it, so rounding, shadow and outline follow the picture
    // and not the element's full area.
    if (sprite && image.preserveAspect)
        box = ui_draw::FitAspect(box, sprite->pixels);

    ui_draw::ShapeLook look;
    look.color = colour;
    look.radius = image.cornerRadius * scale;
    look.shadow = image.shadow * scale;
    look.bevel = image.bevel * scale;
    look.outlineWidth = image.outlineWidth * scale;
    // The outline fades with its groups but keeps its own colour when disabled.
    look.outlineColor = glm::vec4(glm::vec3(image.outlineColor), image.outlineColor.w * alpha);
    look.filled = image.imageType == ImageType::Filled;
    look.fillMethod = image.fillMethod;
    look.fillAmount = image.fillAmount;
    ui_draw::Shape(list, box, look, sprite);
}

// Paints an object, then its children in order, so later siblings and deeper objects end up on
// top. The frame, alpha and both flags are passed by value: what an object changes reaches its own
// subtree and leaves its siblings alone.
void UiRenderer::State::DrawTree(ImDrawList& list, const SceneObject& object, UiFrame frame, float alpha,
                                 bool groupForbids, bool disabled) {
    // Groups multiply: alpha 0.5 inside 0.5 gives 0.25. A nested group can forbid input but cannot
    // allow it again.
    if (const CanvasGroup* group = OwnEnabled<CanvasGroup>(object)) {
        alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        groupForbids = groupForbids || !group->interactable;
    }
    // Alpha can only shrink further down, so the whole subtree is skipped.
    if (alpha <= 0.001f)
        return;
    if (const Button* button = OwnEnabled<Button>(object)) {
        const float press = button->pressAnimation();
        if (press != 1.0f) {
            // Shrinks about its middle, with everything on it.
            const glm::vec2 centre = frame.Screen().center();
            // Moving the origin towards the centre by the same factor keeps the middle in place:
            // with the centre at 100, the origin at 60 and press 0.9, the origin becomes 64.
            frame.origin = centre + (frame.origin - centre) * press;
            frame.pixelsPerUnit *= press;
        }
        // The disabled look starts at a button and passes to everything on it. A group that
        // forbids input does not by itself grey images or text outside a button.
        disabled = disabled || !button->interactable || groupForbids;
    }
    if (const Image* image = OwnEnabled<Image>(object))
        DrawImage(list, *image, frame, alpha, disabled);
    if (const Slider* slider = OwnEnabled<Slider>(object)) {
        const float scale = UniformScale(frame);
        glm::vec4 background = slider->backgroundColor;
        glm::vec4 fill = slider->fillColor;
        background.w *= alpha;
        fill.w *= alpha;
        // Passed on as the handle flag: a slider that takes no input is drawn as a plain progress
        // bar without a knob.
        const bool takesInput = slider->interactable && !groupForbids;
        ui_draw::SliderBar(list, ToBox(frame.Screen(), screenHeight), slider->NormalizedValue(), background,
                           fill, slider->padding * scale, takesInput);
    }
    if (const Text* text = OwnEnabled<Text>(object)) {
        const float scale = UniformScale(frame);
        ui_draw::LabelLook look;
        look.base = TextStyle{text->fontSize, text->color, text->bold};
        look.pixelsPerUnit = scale;
        look.alignment = text->alignment;
        look.alpha = alpha;
        look.disabled = disabled;
        look.outlineWidth = text->outlineWidth * scale;
        look.outlineColor = text->outlineColor;
        look.shadow = text->shadow * scale;
        look.shrinkToFit = text->shrinkToFit;
        ui_draw::Label(list, fonts, ToBox(frame.Screen(), screenHeight), text->text, look);
    }
    for (const SceneObject* child : object.children()) {
        // UiSystem::Walk filters children in the same way; the two must agree, or touches would
        // land on things that are not drawn.
        if (child->activeInHierarchy() && !child->IsBeingDestroyed())
            DrawTree(list, *child, ChildFrame(frame, *child), alpha, groupForbids, disabled);
    }
}

namespace {

// The floating stick where the finger holds it: a soft ring and a knob that follows the drag.
void DrawJoystick(ImDrawList& list, const VirtualJoystick& stick, const Screen& screen) {
    const float radius = stick.radiusPixels();
    const auto toImage = [&](glm::vec2 p) { return ImVec2(p.x, static_cast<float>(screen.height) - p.y); };
    const ImVec2 centre = toImage(stick.origin());
    const ImVec2 knob = toImage(stick.handle());
    list.AddCircleFilled(centre, radius, IM_COL32(255, 255, 255, 56), 48);
    // The ring is 4% of the radius wide but at least 2 pixels: 4 at radius 100, 2 at radius 30.
    list.AddCircle(centre, radius, IM_COL32(255, 255, 255, 150), 48, std::max(2.0f, radius * 0.04f));
    const float knobRadius = radius * 0.42f;
    // The knob's shadow, slightly lower and drawn first so that the knob covers most of it.
    list.AddCircleFilled(ImVec2(knob.x, knob.y + knobRadius * 0.12f), knobRadius, IM_COL32(0, 0, 0, 45), 32);
    list.AddCircleFilled(knob, knobRadius, IM_COL32(255, 255, 255, 235), 32);
}

}  // namespace

// The order matters: display size, atlas, the backend's NewFrame, ImGui::NewFrame, drawing,
// Render. An early return leaves the former statistics in place.
void UiRenderer::Draw(World& world, const Screen& screen) {
    if (!state_ || !state_->context || screen.width <= 0 || screen.height <= 0)
        return;
    State& state = *state_;
    ImGuiContextScope scope(state.context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(screen.width), static_cast<float>(screen.height));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // ImGui asserts that time moves forward between frames, so a step of 0 is raised to a tiny
    // one.
    io.DeltaTime = std::max(1e-4f, world.engine().time().UnscaledDeltaTime());
    state.screenHeight = io.DisplaySize.y;

    UiSystem& ui = world.engine().ui();
    // The list belongs to UiSystem and is refilled by the next CanvasesInOrder call, so none may
    // happen while the loops below run.
    const std::vector<Canvas*>& canvases = ui.CanvasesInOrder();
    // Bake the text for the sharpest screen canvas; rebake when the window changes much.
    float scale = static_cast<float>(screen.height) / 960.0f;
    bool anyScreenCanvas = false;
    for (const Canvas* canvas : canvases) {
        if (canvas->renderMode == CanvasMode::ScreenSpace && canvas->referenceHeight > 0.0f) {
            const float own = static_cast<float>(screen.height) / canvas->referenceHeight;
            // The first screen canvas replaces the default even if its scale is smaller; later
            // ones can only raise it. On a screen 1920 high, reference heights 1200 and 960 give
            // 1.6 and 2.0, and 2.0 is used.
            scale = anyScreenCanvas ? std::max(scale, own) : own;
            anyScreenCanvas = true;
        }
    }
    // The limits keep the atlas from growing without bound on huge screens or tiny reference
    // heights.
    scale = std::clamp(scale, 0.25f, 4.0f);
    // Baking is slow, so small changes are tolerated: an atlas baked at 1.0 serves scales from
    // about 0.83 to 1.2, and resizing a window does not rebake on each frame.
    if (state.bakedScale <= 0.0f || scale > state.bakedScale * 1.2f || scale < state.bakedScale / 1.2f)
        state.BuildAtlas(scale);

    ImGui_ImplOpenGL3_NewFrame();
    state.deviceReady = true;
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const Canvas* canvas : canvases) {
        const Camera* camera = canvas->renderMode == CanvasMode::WorldSpace ? Camera::Main(world) : nullptr;
        // CanvasFrame may give no frame, and the canvas is then skipped for this frame.
        if (const std::optional<UiFrame> frame = CanvasFrame(*canvas, screen, camera))
            state.DrawTree(list, canvas->object(), *frame, 1.0f, false, false);
    }
    // Sticks come after the canvases and so lie on top of them.
    for (const VirtualJoystick* stick : world.FindAll<VirtualJoystick>()) {
        if (stick->active())
            DrawJoystick(list, *stick, screen);
    }
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    ImGui_ImplOpenGL3_RenderDrawData(data);

    // Counted after rendering from ImGui's draw data, which stays valid until the next
    // ImGui::NewFrame. drawCalls is the number of commands over all lists.
    state.stats = UiDrawStats{};
    for (int i = 0; i < data->CmdListsCount; ++i)
        state.stats.drawCalls += data->CmdLists[i]->CmdBuffer.Size;
    state.stats.vertices = data->TotalVtxCount;
}

}  // namespace platform
