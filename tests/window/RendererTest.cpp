// The renderer drawing real frames in a window (under xvfb-run, see GlTestMain.cpp): shader
// clipping, textures, instancing, shadows, ribbons and particles, read back as pixels.

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/gfx/FramebufferCapture.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/window/SyntheticEvents.h"
#include "platform/window/WindowLoop.h"
#include "tests/support/TestEngine.h"

namespace {

using platform::gfx::Image;

struct Rgb {
    float r, g, b;
    bool Red() const { return r > 0.55f && g < 0.35f && b < 0.35f; }
    bool Green() const { return g > 0.45f && r < 0.5f && b < 0.45f; }
    bool Blue() const { return b > 0.55f && r < 0.35f && g < 0.45f; }
    bool Yellow() const { return r > 0.6f && g > 0.55f && b < 0.35f; }
    float Brightness() const { return (r + g + b) / 3.0f; }
};

// A content folder of one empty scene, with textures the test writes.
std::filesystem::path MakeContent(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "textures");
    std::ofstream(root / "project.json") << R"({"scenes": ["scenes/Empty.json"]})";
    std::ofstream(root / "scenes" / "Empty.json") << R"({"objects": []})";
    return root;
}

platform::MaterialPtr MakeMaterial(const std::string& shader, glm::vec4 color) {
    auto material = std::make_shared<platform::Material>();
    material->shader = shader;
    material->color = color;
    return material;
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("PAINTCREW_UNDER_XVFB"))
            GTEST_SKIP() << "xvfb-run is not installed: these tests draw in a window on a virtual X server";
        Open({});
    }
    void Open(std::optional<int> msaaSamples) {
        loop_.reset();
        platform::WindowLoopOptions options;
        options.window.width = 240;
        options.window.height = 320;
        options.window.vsync = false;
        options.renderer.msaaSamples = msaaSamples;
        std::string error;
        loop_ = platform::WindowLoop::Open(options, &error);
        ASSERT_TRUE(loop_) << error;
        size_ = loop_->drawableSize();
        t->screen() = platform::Screen{size_.width, size_.height};
    }

    // A camera at `position` looking along its turned +z.
    platform::Camera& AddCamera(glm::vec3 position, glm::vec3 eulerDegrees) {
        platform::SceneObject& object = t.world().CreateObject("Main Camera");
        object.SetTag("MainCamera");
        object.SetPosition(position);
        object.SetRotation(platform::math::Euler(eulerDegrees));
        camera_ = object.AddComponent<platform::Camera>();
        return *camera_;
    }
    platform::MeshRenderer& AddMesh(const std::string& mesh, platform::MaterialPtr material,
                                    glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
        platform::SceneObject& object = t.world().CreateObject(mesh);
        object.SetPosition(position);
        object.SetLocalScale(scale);
        auto* renderer = object.AddComponent<platform::MeshRenderer>();
        renderer->mesh = mesh;
        renderer->SetSharedMaterial(std::move(material));
        return *renderer;
    }

    Image Draw() {
        loop_->renderer().Render(t.world(), size_.width, size_.height, 1.0f / 60.0f);
        return platform::gfx::CaptureWindow(size_.width, size_.height);
    }
    // The colour where a world point shows.
    Rgb At(const Image& image, glm::vec3 world) const {
        const glm::vec3 screen = camera_->WorldToScreenPoint(world);
        const int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
        const int y = std::clamp(image.height - 1 - static_cast<int>(screen.y), 0, image.height - 1);
        const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    int drawCalls() const { return loop_->renderer().lastFrame().drawCalls; }

    testing_support::TempDir content_;
    testing_support::TestEngine t{[this] {
        testing_support::TestEngineOptions options;
        options.content = MakeContent(content_.path());
        return options;
    }()};
    std::unique_ptr<platform::WindowLoop> loop_;
    platform::PixelSize size_;
    platform::Camera* camera_ = nullptr;
};

TEST_F(Drawing, LiquidFillsFromTheBottomUpToItsFillAmount) {
    AddCamera({0, 0, -7}, {0, 0, 0});
    platform::MeshRenderer& tank =
        AddMesh("Cube", MakeMaterial("Liquid", {0.9f, 0.1f, 0.1f, 1}), {0, 0, 0}, {2, 4, 2});
    const glm::vec3 low(0, -1.5f, -1), high(0, 1.5f, -1);  // on the front face, a quarter from each end
    struct Case {
        float fill;
        bool lowRed, highRed;
    };
    // Full; three quarters (the surface at y 0.25, under the upper mark); a quarter; empty.
    for (const Case& c : {Case{-0.4f, true, true}, Case{0.0f, true, false}, Case{0.8f, true, false},
                          Case{1.2f, false, false}}) {
        tank.material()->SetFloat("_FillAmount", c.fill);
        const Image image = Draw();
        EXPECT_EQ(At(image, low).Red(), c.lowRed) << "fill " << c.fill;
        EXPECT_EQ(At(image, high).Red(), c.highRed) << "fill " << c.fill;
    }
}

TEST_F(Drawing, WallPaintShowsOnlyBetweenItsLimits) {
    AddCamera({0, 0, -7}, {0, 0, 0});
    platform::MeshRenderer& wall =
        AddMesh("Cube", MakeMaterial("WallPaint", {0.1f, 0.2f, 0.9f, 1}), {0, 0, 0}, {3, 4, 0.2f});
    wall.material()->SetFloat("_MinY", -0.5f);
    wall.material()->SetFloat("_MaxY", 0.0f);
    const Image image = Draw();
    EXPECT_TRUE(At(image, {0, -1.0f, -0.1f}).Blue());
    EXPECT_FALSE(At(image, {0, 1.0f, -0.1f}).Blue());
    wall.material()->SetFloat("_MaxY", 0.5f);
    EXPECT_TRUE(At(Draw(), {0, 1.0f, -0.1f}).Blue());
}

// "_Fade" leaves out its share of a mesh's pixels in an even pattern: across a patch, what is
// behind shows through in that share.
TEST_F(Drawing, AFadedMeshLetsThatShareOfWhatIsBehindShowThrough) {
    AddCamera({0, 0, -7}, {0, 0, 0});
    AddMesh("Quad", MakeMaterial("Unlit", {0.1f, 0.1f, 1.0f, 1}), {0, 0, 1}, {6, 6, 1});
    platform::MeshRenderer& front =
        AddMesh("Cube", MakeMaterial("Unlit", {1.0f, 0.1f, 0.1f, 1}), {0, 0, 0}, {3, 3, 3});
    // The mean red and blue over a patch of 21 x 21 pixels in the middle of the cube's face.
    auto mean = [&](const Image& image) {
        const glm::vec3 middle = camera_->WorldToScreenPoint({0, 0, -1.5f});
        float red = 0.0f, blue = 0.0f;
        for (int dy = -10; dy <= 10; ++dy) {
            for (int dx = -10; dx <= 10; ++dx) {
                const int x = static_cast<int>(middle.x) + dx;
                const int y = image.height - 1 - static_cast<int>(middle.y) + dy;
                const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
                red += p[0] / 255.0f;
                blue += p[2] / 255.0f;
            }
        }
        return glm::vec2(red, blue) / 441.0f;
    };
    // The edge smoothing after the frame blends a sparse pattern unevenly, so between the ends
    // and the middle the share only has to grow with the fade.
    float lastBlue = -1.0f;
    for (float fade : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        front.material()->SetFloat("_Fade", fade);
        const glm::vec2 seen = mean(Draw());
        if (fade == 0.0f || fade == 0.5f || fade == 1.0f) {
            EXPECT_NEAR(seen.x, 1.0f - 0.9f * fade, 0.08f) << "fade " << fade;
            EXPECT_NEAR(seen.y, 0.1f + 0.9f * fade, 0.08f) << "fade " << fade;
        }
        EXPECT_GT(seen.y, lastBlue + 0.1f) << "fade " << fade;
        lastBlue = seen.y;
    }
}

TEST_F(Drawing, ManyMeshesOfOneMaterialCostNoMoreDrawCalls) {
    AddCamera({0, 12, -14}, {40, 0, 0});
    const platform::MaterialPtr red = MakeMaterial("Lit", {0.9f, 0.2f, 0.2f, 1});
    AddMesh("Cube", red, {0, 0.5f, 0});
    Draw();
    const int one = drawCalls();
    // All in view: what the camera does not see is not drawn.
    for (int i = 0; i < 300; ++i)
        AddMesh("Cube", red,
                {static_cast<float>(i % 20) * 0.5f - 5.0f, 0.2f, static_cast<float>(i / 20) * 0.5f},
                {0.4f, 0.4f, 0.4f})
            .material()
            ->color = glm::vec4(0.2f, static_cast<float>(i) / 300.0f, 0.4f, 1.0f);  // own colour, same state
    Draw();
    EXPECT_EQ(drawCalls(), one);
    EXPECT_EQ(loop_->renderer().lastFrame().instances, 301);
    // Another shader is another batch, in the shadow pass and the main one.
    AddMesh("Sphere", MakeMaterial("Unlit", {1, 1, 1, 1}), {2, 1, 2});
    Draw();
    EXPECT_EQ(drawCalls(), one + 2);
}

TEST_F(Drawing, TexturesAreSampledAndAMissingOneDrawsPlain) {
    platform::gfx::Image blue;
    blue.width = blue.height = 2;
    for (int i = 0; i < 4; ++i)
        blue.rgba.insert(blue.rgba.end(), {20, 40, 230, 255});
    std::string error;
    ASSERT_TRUE(platform::gfx::WritePng(content_.path() / "textures" / "Blue.png", blue, &error)) << error;

    AddCamera({0, 0, -3}, {0, 0, 0});
    auto textured = MakeMaterial("Unlit", {1, 1, 1, 1});
    textured->texture = "Blue";
    AddMesh("Quad", textured, {-0.6f, 0, 0});
    auto missing = MakeMaterial("Unlit", {1, 1, 1, 1});
    missing->texture = "Nowhere";
    AddMesh("Quad", missing, {0.6f, 0, 0});
    platform::LogCapture log;
    const Image image = Draw();
    EXPECT_TRUE(At(image, {-0.6f, 0, 0}).Blue());
    EXPECT_GT(At(image, {0.6f, 0, 0}).Brightness(), 0.9f);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "[gfx] texture 'Nowhere' (textures/Nowhere.png)"));
}

// A plain mesh is lit at its vertices and a textured one at every pixel (its colour changes within
// a face): with a white texture both must show the same, on a ground far into the haze, on a sheet
// seen from behind and on the inside of a clipped mesh seen through its cut.
TEST_F(Drawing, LightAtTheVerticesShowsAsLightAtEveryPixel) {
    platform::gfx::Image white;
    white.width = white.height = 2;
    white.rgba.assign(16, 255);
    std::string error;
    ASSERT_TRUE(platform::gfx::WritePng(content_.path() / "textures" / "White.png", white, &error)) << error;
    struct Case {
        const char* name;
        const char* mesh;
        const char* shader;
        glm::vec3 scale, eulerDegrees;
    };
    const Case cases[] = {
        {"a ground 90 m wide", "Cube", "Lit", {90, 1, 90}, {0, 0, 0}},
        {"a sheet upside down", "Plane", "Lit", {6, 1, 6}, {180, 0, 0}},
        {"a tank half full, seen from above", "Cube", "Liquid", {3, 3, 3}, {0, 30, 0}},
    };
    AddCamera({0, 9, -14}, {25, 0, 0});  // the far edge of the ground lies deep in the haze
    Open(4);  // no edge smoothing, which may take a pixel one shade apart for an edge
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto material = MakeMaterial(c.shader, {0.55f, 0.7f, 0.45f, 1});
        material->SetFloat("_FillAmount", 0.4f);
        platform::MeshRenderer& mesh = AddMesh(c.mesh, material, {0, -0.5f, 0}, c.scale);
        mesh.object().SetRotation(platform::math::Euler(c.eulerDegrees));
        const Image plain = Draw();
        material->texture = "White";
        const Image textured = Draw();
        ASSERT_EQ(plain.rgba.size(), textured.rgba.size());
        int worst = 0, drawn = 0;
        for (std::size_t i = 0; i < plain.rgba.size(); i += 4) {
            drawn += plain.rgba[i + 1] > plain.rgba[i + 2] ? 1 : 0;  // greener than the sky
            for (std::size_t k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(static_cast<int>(plain.rgba[i + k]) - textured.rgba[i + k]));
        }
        EXPECT_GT(drawn, static_cast<int>(plain.rgba.size() / 4 / 20));
        EXPECT_LE(worst, 3);
        mesh.visible = false;
    }
}

TEST_F(Drawing, TheSunCastsAShadowAwayFromItself) {
    AddCamera({0, 12, 0}, {90, 0, 0});  // looking straight down
    AddMesh("Plane", MakeMaterial("Lit", {0.9f, 0.9f, 0.9f, 1}), {0, 0, 0}, {20, 1, 20});
    AddMesh("Cube", MakeMaterial("Lit", {0.9f, 0.9f, 0.9f, 1}), {0, 2, 0}, {1, 1, 1});
    const Image image = Draw();
    // The sun comes from -x, +y, -z: the shadow of a thing 2 high falls about (0.9, 0, 1.1) from it.
    const glm::vec3 towardsSun = glm::normalize(glm::vec3(-0.45f, 1.0f, -0.55f));
    const glm::vec3 shadow = glm::vec3(0, 2, 0) - towardsSun * (2.0f / towardsSun.y);
    const float shaded = At(image, shadow).Brightness();
    const float lit = At(image, {-3, 0, -3}).Brightness();
    EXPECT_LT(shaded, lit - 0.15f) << "shadow " << shaded << ", sunlit ground " << lit;
}

TEST_F(Drawing, LinesAndParticlesShowInTheirColours) {
    AddCamera({0, 0, -6}, {0, 0, 0});
    platform::SceneObject& hose = t.world().CreateObject("Hose");
    auto* line = hose.AddComponent<platform::LineRenderer>();
    line->points = {{-2, 1, 0}, {2, 1, 0}};
    line->width = 0.4f;
    line->SetSharedMaterial(MakeMaterial("Unlit", {0.95f, 0.85f, 0.1f, 1}));

    platform::SceneObject& puff = t.world().CreateObject("Puff");
    puff.SetPosition({0, -1, 0});
    auto* particles = puff.AddComponent<platform::ParticleSystem>();
    particles->startSpeed = 0.0f;
    particles->startSize = 0.8f;
    particles->shapeRadius = 0.0f;
    particles->startLifetime = 10.0f;
    particles->rateOverTime = 30.0f;
    particles->startColor = {0.2f, 0.8f, 0.2f, 1.0f};
    t.Frames(10);

    const Image image = Draw();
    EXPECT_TRUE(At(image, {0, 1, 0}).Yellow());
    EXPECT_FALSE(At(image, {0, 1.5f, 0}).Yellow());
    EXPECT_TRUE(At(image, {0, -1, 0}).Green());
    EXPECT_EQ(loop_->renderer().lastFrame().ribbonSegments, 1);
    EXPECT_GT(loop_->renderer().lastFrame().particles, 0);
}

TEST_F(Drawing, EdgesAreSmoothedWithMultisamplingOrAfterTheFrame) {
    // A tilted red card on a green one, both unlit: without smoothing every pixel is one or the other.
    AddCamera({0, 0, -4}, {0, 0, 0});
    AddMesh("Quad", MakeMaterial("Unlit", {0, 1, 0, 1}), {0, 0, 1}, {10, 10, 1});
    AddMesh("Quad", MakeMaterial("Unlit", {1, 0, 0, 1}), {0, 0, 0})
        .object()
        .SetRotation(platform::math::Euler(0, 0, 27));
    auto blended = [](const Image& image) {
        int count = 0;
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            const int r = image.rgba[i], g = image.rgba[i + 1];
            count += r > 40 && g > 40 ? 1 : 0;
        }
        return count;
    };
    for (const std::optional<int> samples : {std::optional<int>(0), std::optional<int>(4)}) {
        Open(samples);
        EXPECT_GT(blended(Draw()), 100) << "multisampling " << *samples;
    }
}

TEST_F(Drawing, TheSkyBehindTheEdgeSmoothingIsTheSkyOfAMultisampledFrame) {
    // Looking a little up from low down, where the haze on the ground changes fastest, just
    // under the horizon.
    AddCamera({0, 2, 0}, {-5, 20, 0});
    Open(0);
    const Image smoothed = Draw();
    Open(4);
    const Image exact = Draw();
    ASSERT_EQ(smoothed.rgba.size(), exact.rgba.size());
    int worst = 0;
    for (std::size_t i = 0; i < exact.rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(static_cast<int>(smoothed.rgba[i + c]) - exact.rgba[i + c]));
    }
    EXPECT_LE(worst, 8);
    // Sky above, ground below.
    const std::size_t top = static_cast<std::size_t>(exact.width / 2) * 4;
    const std::size_t bottom = exact.rgba.size() - top - 4;
    EXPECT_GT(exact.rgba[top + 2], exact.rgba[bottom + 2] + 20);
}

TEST_F(Drawing, WithoutACameraOnlyTheSkyIsDrawnAndThatIsSaidOnce) {
    AddMesh("Cube", MakeMaterial("Lit", {1, 0, 0, 1}), {0, 0, 5});
    platform::LogCapture log;
    const Image first = Draw();
    Draw();
    int warnings = 0;
    for (const platform::LogLine& line : log.Lines())
        warnings += line.text.find("no active camera tagged MainCamera") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // One colour everywhere.
    EXPECT_EQ(std::vector<std::uint8_t>(first.rgba.begin(), first.rgba.begin() + 4),
              std::vector<std::uint8_t>(first.rgba.end() - 4, first.rgba.end()));
}

TEST_F(Drawing, TheLoopFollowsTheWindowSizeTakesScreenshotsAndEndsAtTheCloseButton) {
    AddCamera({0, 2, -5}, {15, 0, 0});
    AddMesh("Cube", MakeMaterial("Lit", {0.9f, 0.1f, 0.1f, 1}), {0, 0.5f, 0});
    std::string error;
    ASSERT_TRUE(loop_->Attach(t.engine(), nullptr, &error)) << error;
    const std::filesystem::path small = content_.path() / "small.png", large = content_.path() / "large.png";
    loop_->RequestScreenshot({1, small});
    loop_->RequestScreenshot({2, large});
    EXPECT_TRUE(loop_->RunFrame(t.engine()));
    EXPECT_EQ(t->screen().width, size_.width);
    EXPECT_EQ(t->screen().height, size_.height);
    EXPECT_TRUE(loop_->RunFrame(t.engine()));

    // A bigger window: the game sees the new size before its next frame.
    loop_->window().SetSize(size_.width * 2, size_.height * 3 / 2);
    EXPECT_TRUE(loop_->RunFrame(t.engine()));
    const platform::PixelSize full = loop_->drawableSize();
    ASSERT_GT(full.width, size_.width);
    EXPECT_EQ(t->screen().width, full.width);
    EXPECT_EQ(t->screen().height, full.height);
    EXPECT_TRUE(loop_->RunFrame(t.engine()));

    for (const auto& [file, expected] : {std::pair{small, size_}, std::pair{large, full}}) {
        const std::optional<Image> shot = platform::gfx::ReadPng(file, &error);
        ASSERT_TRUE(shot.has_value()) << error;
        EXPECT_EQ(shot->width, expected.width);
        EXPECT_EQ(shot->height, expected.height);
        // The cube is in the middle of the picture at either size.
        const std::uint8_t* middle = &shot->rgba[(static_cast<std::size_t>(shot->height / 2) * shot->width +
                                                  static_cast<std::size_t>(shot->width / 2)) *
                                                 4];
        EXPECT_TRUE((Rgb{middle[0] / 255.0f, middle[1] / 255.0f, middle[2] / 255.0f}.Red())) << file;
    }
    ASSERT_EQ(loop_->screenshots().size(), 2u);
    EXPECT_TRUE(loop_->screenshots()[1].taken);
    EXPECT_TRUE(loop_->screenshots()[1].error.empty());
    EXPECT_EQ(loop_->stats().count(), 4);

    platform::synthetic::CloseRequest(loop_->window());
    EXPECT_FALSE(loop_->RunFrame(t.engine()));
}

}  // namespace
