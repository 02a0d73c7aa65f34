/*
 * Draws one frame of a World with OpenGL, from a shadow map through opaque and blended geometry to
 * the window. Render gathers the scene into batches, uploads their instances to one buffer, and
 * has the shadow pass and both mesh passes read ranges of it. The GL objects and the per-frame
 * lists live in Gpu, which Create fills through Init before the first Render. The sample count
 * steers the second half of the frame: above zero the sky is drawn into the multisampled target
 * and the result is resolved, while at zero the frame is a texture and a last pass smooths it and
 * adds the sky. The passes depend on GL state that Render sets between them, so their order
 * matters.
 */
#include "platform/gfx/WorldRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/gfx/DrawBatches.h"
#include "platform/gfx/GlProgram.h"
#include "platform/gfx/MeshData.h"
#include "platform/gfx/PngFile.h"
#include "platform/gfx/SceneGather.h"
#include "platform/gfx/ShaderSources.h"
#include "platform/gfx/ShadowFit.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform::gfx {
namespace {

// Indexed by the shader kind's numeric value, as MeshProgram casts it, so the order here and in
// kVariantNames must match the enum. Each define ends in a newline because Init joins further
// defines straight after it.
constexpr std::array<const char*, kShaderKindCount> kVariantDefines{
    "", "#define LIQUID\n#define BOTH_SIDES\n", "#define WALLPAINT\n#define BOTH_SIDES\n",
    "#define TRANSPARENT\n", "#define UNLIT\n"};
constexpr std::array<const char*, kShaderKindCount> kVariantNames{"Lit", "Liquid", "WallPaint", "Transparent",
                                                                  "Unlit"};
// Attributes 0 to 2 hold a mesh's position, normal and uv, so the instance attributes take 3 to
// 11: model columns at 3 to 6, normal rows at 7 to 9, colour at 10 and params at 11.
constexpr GLuint kInstanceFirstAttribute = 3;
constexpr GLuint kInstanceAttributes = 9;  // four model columns, three normal rows, colour, params

// With a buffer bound, GL reads the pointer argument of an attribute as a byte offset into that
// buffer, hence the cast from a number.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Plain GL names with no destructor: copies share the same objects, and ~Gpu is what deletes them.
// A vao of 0 means the mesh has not been made yet.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    bool twoSided = false;
};

// A growable stream buffer, refilled every frame.
struct StreamBuffer {
    GLuint id = 0;
    std::size_t capacity = 0;

    // Replaces the whole content and leaves the buffer bound to GL_ARRAY_BUFFER. The id stays the
    // same when the storage grows, so vertex arrays that point at this buffer remain valid.
    void Upload(const void* data, std::size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, id);
        if (bytes > capacity) {
            // Growing at least twofold keeps a slowly rising count from needing a larger size
            // every frame: at capacity 1000, a request for 1200 bytes gives 2000, and one for 5000
            // gives 5000.
            capacity = std::max(bytes, capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        } else {
            // Orphan last frame's storage so the driver need not wait for it.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        }
        // An empty list may come with a null data pointer, which is then not read.
        if (bytes > 0)
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }
};

// glUniform calls act on the program in use, so this helper and the similar ones need
// program.Use() to have been called first.
void SetMat4(GlProgram& program, const char* name, const glm::mat4& value) {
    glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}
void SetVec3(GlProgram& program, const char* name, const glm::vec3& value) {
    glUniform3fv(program.Uniform(name), 1, glm::value_ptr(value));
}
// As the shaders' ToLinear.
glm::vec3 Linear(const glm::vec3& display) {
    // Squaring treats the display curve as a power of 2: 0.5 becomes 0.25, while 0 and 1 stay as
    // they are.
    return display * display;
}

// Flat primitives are seen from both sides.
bool IsTwoSided(std::string_view primitive) {
    // Any other name counts as a closed shape, whose back faces the passes may cull. A new
    // single-sheet primitive has to be added here or it vanishes when seen from behind.
    return primitive == "Plane" || primitive == "Quad";
}

// The sky grid behind the edge smoothing: its rows and columns.
constexpr int kSkyRows = 32;
// The column count reaches the shader as a uniform in Present, while the row count is compiled
// into it as SKY_ROWS.
constexpr int kSkyColumns = 4;

// Where the sky grid's rows start up the screen (-1 to 1), then the top: each a quarter taller
// than the one before it away from the horizon (at `horizon`, clamped to the screen), as the
// sky and the haze on the ground change fastest there.
std::array<float, kSkyRows + 1> SkyRows(float horizon) {
    // A horizon off the screen is pulled to the nearer edge, so all the rows then grow away from
    // that edge.
    horizon = std::clamp(horizon, -1.0f, 1.0f);
    // Shares the rows out by how much of the screen lies on each side of the horizon. At horizon
    // 0.5 the upper part is a quarter of the height, so 8 rows go above and 24 below.
    const int above =
        std::clamp(static_cast<int>(std::lround((1.0f - horizon) * 0.5f * kSkyRows)), 0, kSkyRows);
    const int below = kSkyRows - above;
    constexpr float kGrowth = 1.25f;
    // `k` of `count` rows away from the horizon, towards an edge `span` away.
    auto away = [](int k, int count, float span) {
        // With no rows on this side the formula below would divide zero by zero; the k = 0 step
        // still asks for it when everything lies above the horizon.
        if (count == 0)
            return 0.0f;
        // A geometric sum scaled so that k = count lands on the edge. With 16 rows over a span of
        // 1, the first is about 0.007 tall and the last about 0.2.
        return span * (std::pow(kGrowth, static_cast<float>(k)) - 1.0f) /
               (std::pow(kGrowth, static_cast<float>(count)) - 1.0f);
    };
    std::array<float, kSkyRows + 1> rows{};
    // Fills downwards from the horizon, which sits at index `below`, so the array rises from
    // bottom to top. k = 0 writes the horizon itself, which is why the upper loop starts at 1.
    for (int k = 0; k <= below; ++k)
        rows[static_cast<std::size_t>(below - k)] = horizon - away(k, below, horizon + 1.0f);
    for (int k = 1; k <= above; ++k)
        rows[static_cast<std::size_t>(below + k)] = horizon + away(k, above, 1.0f - horizon);
    // Pins both ends to the exact screen edges. Besides rounding, this covers a side too thin to
    // get a row: at horizon 0.98 no row goes above, and without the pin the grid would stop at
    // 0.98.
    rows.front() = -1.0f;
    rows.back() = 1.0f;
    return rows;
}

void SetFloat(GlProgram& program, const char* name, float value) {
    glUniform1f(program.Uniform(name), value);
}
void SetInt(GlProgram& program, const char* name, int value) {
    glUniform1i(program.Uniform(name), value);
}

}  // namespace

// Holds every GL object of the renderer together with the lists of the current frame. It must be
// filled and destroyed while the GL context is current, since both make GL calls.
struct WorldRenderer::Gpu {
    RendererOptions options;
    SceneGather gather;
    DrawBatches batches;

    std::vector<GpuMesh> meshes;        // by MeshId, each made when first drawn
    std::vector<GpuMesh> shadowMeshes;  // the primitives as cast, by their index
    // By shader kind, each without and with fading, each plain and textured (see MeshProgram).
    std::array<GlProgram, 4 * kShaderKindCount> meshPrograms;
    GlProgram shadowProgram, clippedShadowProgram, skyProgram, ribbonProgram, particleProgram, smoothProgram;
    StreamBuffer instances, ribbons, particles;
    GLuint ribbonVao = 0, particleVao = 0, emptyVao = 0;

    GLuint shadowFbo = 0, shadowMap = 0;
    // Only one of sceneColor and sceneTexture is attached at a time: the renderbuffer when samples
    // is above 0, the texture otherwise.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0, sceneTexture = 0;
    // The size is that of the last target made, and lets EnsureSceneTarget skip work. `samples` is
    // set in Init and may fall to 0 later if the driver refuses a multisampled target.
    int sceneWidth = 0, sceneHeight = 0, samples = 0;

    GLuint white = 0;
    std::vector<GLuint> textures;  // by texture slot - 1; white for one that failed
    std::unordered_set<std::string> warned;
    // Counts the draws of the current frame over all passes, shadows included; the resolving blit
    // in Present is not counted.
    int drawCalls = 0;
    int shadowSize = 0;

    ~Gpu();
    bool Init(std::string* error);
    static GpuMesh MakeMesh(const MeshData& data, bool twoSided);
    const GpuMesh& Mesh(int id);
    void EnsureSceneTarget(int width, int height);
    void Present(int width, int height, const Camera& camera, const glm::vec3& cameraPosition);
    void SetSkyUniforms(GlProgram& program, const Camera& camera, const glm::vec3& cameraPosition) const;
    void LoadTextures(const World& world);
    GLuint TextureFor(int slot) const;
    // The index is 4 times the kind, plus 2 for fading, plus 1 for a texture, the same layout Init
    // decodes. Kind 1, faded and textured, is 4 + 2 + 1 = 7.
    GlProgram& MeshProgram(const Batch& batch) {
        return meshPrograms[4 * static_cast<std::size_t>(batch.shader) + (batch.faded ? 2 : 0) +
                            (batch.texture > 0 ? 1 : 0)];
    }
    void BindInstances(std::uint32_t first) const;
    void SetSceneUniforms(GlProgram& program, const glm::vec3& cameraPosition) const;
    void ShadowPass(const SunView& sun);
    void OpaqueAndTransparent(const glm::mat4& viewProj, const glm::vec3& cameraPosition, const SunView& sun,
                              bool transparent);
    void Sky(const Camera& camera, const glm::vec3& cameraPosition);
    void Ribbons(const glm::mat4& viewProj, const glm::vec3& cameraPosition);
    void Particles(const glm::mat4& viewProj, const glm::vec3& cameraPosition, const Camera& camera);
    void WarnOnce(const std::string& text) {
        // insert reports false for a text already in the set, so a condition that lasts for many
        // frames is logged once. The whole text is the key: the same problem with another size or
        // name is logged again.
        if (warned.insert(text).second)
            Log::Warning(text);
    }
};

// Also runs after an Init that stopped halfway. GL ignores the name 0 in its delete calls, so
// members that were never made need no checks.
WorldRenderer::Gpu::~Gpu() {
    for (std::vector<GpuMesh>* list : {&meshes, &shadowMeshes}) {
        for (GpuMesh& mesh : *list) {
            glDeleteVertexArrays(1, &mesh.vao);
            glDeleteBuffers(1, &mesh.vertices);
            glDeleteBuffers(1, &mesh.indices);
        }
    }
    const GLuint buffers[] = {instances.id, ribbons.id, particles.id};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {ribbonVao, particleVao, emptyVao};
    glDeleteVertexArrays(3, arrays);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteRenderbuffers(1, &sceneColor);
    glDeleteRenderbuffers(1, &sceneDepth);
    glDeleteTextures(1, &shadowMap);
    glDeleteTextures(1, &sceneTexture);
    glDeleteTextures(1, &white);
    for (GLuint texture : textures) {
        // Slots whose file could not be read share the white texture, which has just been deleted
        // above.
        if (texture != white)
            glDeleteTextures(1, &texture);
    }
}

// Makes everything that does not depend on the window's size or the scene. On failure it writes
// the reason and returns false, leaving what was made to the destructor. `error` must not be null;
// Create passes its own string.
bool WorldRenderer::Gpu::Init(std::string* error) {
    const char* glName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string rendererName = glName ? glName : "unknown";
    // epoxy gives the version as major times 10 plus minor, so 33 is 3.3, and a 2.1 context is
    // reported from 21 as "2.1".
    if (epoxy_gl_version() < 33) {
        *error = "the renderer needs OpenGL 3.3; this context offers " +
                 std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    // A software rasteriser (no GPU, or a test's virtual screen) pays about double for
    // multisampling and much for a big shadow map: it smooths edges in one pass after the frame
    // instead, and half the shadow resolution still gives soft, clean shadows.
    bool software = false;
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader"})
        software = software || rendererName.find(name) != std::string::npos;
    // The lower limit applies to every renderer, the upper one only to software: a requested 4096
    // stays 4096 on a GPU and becomes 1024 without one.
    shadowSize = std::max(options.shadowMapSize, 256);
    if (software)
        shadowSize = std::min(shadowSize, 1024);
    // Every shadow tap costs the software rasteriser a texture read per pixel: it takes one.
    const std::string shadowTaps = software ? "#define ONE_SHADOW_TAP\n" : "";
    // Builds every combination up front, so no shader is compiled during a frame. Index 6, for
    // instance, is kind 1 with remainder 2: faded and untextured, named "Liquid faded".
    for (std::size_t i = 0; i < meshPrograms.size(); ++i) {
        const std::size_t kind = i / 4;
        const bool faded = i % 4 >= 2;
        const bool textured = i % 2 == 1;
        if (!meshPrograms[i].Build(
                std::string(kVariantNames[kind]) + (faded ? " faded" : "") + (textured ? " textured" : ""),
                shaders::kMeshVertex, shaders::kMeshFragment,
                shadowTaps + kVariantDefines[kind] + (faded ? "#define FADED\n" : "") +
                    (textured ? "#define TEXTURED\n" : ""),
                error))
            return false;
    }
    if (!shadowProgram.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, "", error) ||
        !clippedShadowProgram.Build("clipped shadow", shaders::kShadowVertex, shaders::kShadowFragment,
                                    "#define CLIPPED\n", error) ||
        !skyProgram.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, "", error) ||
        !ribbonProgram.Build("ribbon", shaders::kRibbonVertex, shaders::kRibbonFragment, "", error) ||
        !particleProgram.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, "", error) ||
        !smoothProgram.Build("edge smoothing", shaders::kSkyGridVertex, shaders::kEdgeSmoothFragment,
                             "#define SKY_ROWS " + std::to_string(kSkyRows) + "\n", error))
        return false;

    glGenBuffers(1, &instances.id);
    glGenBuffers(1, &ribbons.id);
    glGenBuffers(1, &particles.id);
    // Default entries have vao 0, which Mesh reads as not made yet. The shadow meshes below are
    // made at once, in the order of PrimitiveNames, because ShadowPass indexes them by draw.mesh.
    meshes.resize(kMeshIdCount);
    for (std::string_view name : PrimitiveNames())
        shadowMeshes.push_back(MakeMesh(*BuildPrimitive(name, kShadowRoundSegments), IsTwoSided(name)));

    // A core profile context refuses to draw without a vertex array bound, even when the shader
    // reads no attributes. The sky and the edge smoothing bind this one.
    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &ribbonVao);
    glBindVertexArray(ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, ribbons.id);
    glEnableVertexAttribArray(0);
    // The call records the buffer bound at this moment in the vertex array, so drawing later needs
    // only ribbonVao bound, not the buffer.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          Offset(offsetof(RibbonVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          Offset(offsetof(RibbonVertex, across)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          Offset(offsetof(RibbonVertex, color)));

    glGenVertexArrays(1, &particleVao);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particles.id);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          Offset(offsetof(ParticleInstance, positionSize)));
    // Divisor 1 steps the attribute once per instance, so all four corners of a particle read the
    // same position, size and colour.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          Offset(offsetof(ParticleInstance, color)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);

    // A white pixel stands in for "no texture", so every mesh shader samples one.
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    const int size = shadowSize;
    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    // 16 bits resolve a hundredth of the shadow's depth bias; a software rasteriser clears,
    // writes and reads half the bytes.
    glTexImage2D(GL_TEXTURE_2D, 0, software ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, size, size, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // GL's default minifying filter expects mipmaps, which this texture does not have, so sampling
    // needs the filter set. With comparison on, linear filtering commonly blends the results of
    // neighbouring depth tests, which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the outcome of a depth test instead of the depth: 1 where the
    // reference is no farther than the stored depth, which means lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // This framebuffer has no colour attachment. GL 3.3 would call it incomplete if a colour
    // buffer were still selected for drawing or reading.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        *error = "the shadow map framebuffer is incomplete (status " + std::to_string(status) + ")";
        return false;
    }

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // An explicit request wins over the default of 4, or 0 in software, but stays within what the
    // driver offers: 8 with a limit of 4 gives 4.
    samples = std::clamp(options.msaaSamples.value_or(software ? 0 : 4), 0, static_cast<int>(maxSamples));
    // One sample smooths nothing, so it is turned into 0, which selects the edge smoothing path
    // instead.
    if (samples == 1)
        samples = 0;
    Log::Info("[gfx] OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
              std::to_string(epoxy_gl_version() % 10) + " on " + rendererName + "; shadow map " +
              std::to_string(shadowSize) + " px, " +
              (samples > 0 ? std::to_string(samples) + "x multisampling" : std::string("edge smoothing")));
    // GL keeps an error flag until it is read, so one check at the end covers all the calls above.
    // It would also pick up an error left unread from before Init.
    if (const GLenum glError = glGetError(); glError != GL_NO_ERROR) {
        *error = "OpenGL error " + std::to_string(glError) + " while making the renderer's resources";
        return false;
    }
    return true;
}

// Uploads the geometry once and records its layout in a new vertex array. The instance attributes
// are enabled but get no pointer here, so BindInstances must run before the mesh is drawn.
GpuMesh WorldRenderer::Gpu::MakeMesh(const MeshData& data, bool twoSided) {
    GpuMesh mesh;
    mesh.twoSided = twoSided;
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glGenBuffers(1, &mesh.indices);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array that is bound, so this has to come
    // after glBindVertexArray, and the array is released before anything else can replace the
    // binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
    for (GLuint i = 0; i < kInstanceAttributes; ++i) {
        glEnableVertexAttribArray(kInstanceFirstAttribute + i);
        glVertexAttribDivisor(kInstanceFirstAttribute + i, 1);
    }
    glBindVertexArray(0);
    return mesh;
}

// Builds the mesh on first use and keeps it. Making one leaves no vertex array bound, so a caller
// has to bind mesh.vao after this call, not before. `id` must be below kMeshIdCount.
const GpuMesh& WorldRenderer::Gpu::Mesh(int id) {
    GpuMesh& mesh = meshes[static_cast<std::size_t>(id)];
    if (mesh.vao == 0)
        mesh = MakeMesh(BuildMesh(id),
                        IsTwoSided(PrimitiveNames()[static_cast<std::size_t>(MeshPrimitive(id))]));
    return mesh;
}

// The instance attributes of the bound mesh array, starting at instance `first`.
void WorldRenderer::Gpu::BindInstances(std::uint32_t first) const {
    // The pointers set below refer to whichever array buffer is bound when they are set.
    glBindBuffer(GL_ARRAY_BUFFER, instances.id);
    // GL 3.3 draws have no base instance parameter, so a batch that starts at `first` is reached
    // by moving every instance pointer forward by that many records.
    const std::size_t base = static_cast<std::size_t>(first) * sizeof(InstanceData);
    constexpr GLsizei stride = sizeof(InstanceData);
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(kInstanceFirstAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(InstanceData, model) + column * sizeof(glm::vec4)));
    }
    for (GLuint row = 0; row < 3; ++row) {
        glVertexAttribPointer(kInstanceFirstAttribute + 4 + row, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(InstanceData, normalMatrix) + row * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(kInstanceFirstAttribute + 7, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(kInstanceFirstAttribute + 8, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(InstanceData, params)));
}

// Does nothing while the size is unchanged, so the storage is remade only after a resize. In that
// case it leaves the framebuffer binding alone, and Render binds the target itself.
void WorldRenderer::Gpu::EnsureSceneTarget(int width, int height) {
    if (width == sceneWidth && height == sceneHeight && sceneFbo)
        return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
        glGenTextures(1, &sceneTexture);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    if (samples > 0) {
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
        // Giving an existing renderbuffer new storage frees the old, so a resize keeps the same GL
        // names.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    } else {
        // Without multisampling the frame is a texture that the edge smoothing pass reads.
        glBindTexture(GL_TEXTURE_2D, sceneTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture, 0);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    // All attachments must have the same number of samples. With samples at 0 this call equals the
    // plain one, so it serves both cases.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE && samples > 0) {
        Log::Warning("[gfx] a multisampled frame is not supported here; drawing without multisampling");
        // The change lasts for all later frames. It takes effect in the current one too, because
        // Render and Present read samples only after this call.
        samples = 0;
        // Forgetting the size keeps the repeated call from returning early. That call takes the
        // texture branch and cannot come back here, since samples is now 0.
        sceneWidth = 0;
        EnsureSceneTarget(width, height);
        return;
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        WarnOnce("[gfx] cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                 " frame (status " + std::to_string(status) + "); the window stays blank");
    }
    // The size is stored even when the target is incomplete, so a failing size is not tried again
    // on every frame.
    sceneWidth = width;
    sceneHeight = height;
}

// The finished frame into the window: a multisampled one resolved, a plain one through the
// edge smoothing pass, which also puts the sky behind it.
void WorldRenderer::Gpu::Present(int width, int height, const Camera& camera,
                                 const glm::vec3& cameraPosition) {
    // Blitting from a multisampled framebuffer averages its samples. GL allows no scaling in that
    // step, so both rectangles have the same size.
    if (samples > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // The pass covers the window, whose depth buffer this frame never clears, so a depth test
    // could reject pixels by stale values. It is turned on again at the end.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    smoothProgram.Use();
    SetSkyUniforms(smoothProgram, camera, cameraPosition);
    // Render leaves unit 1 active if no mesh was drawn; without this line the frame would replace
    // the shadow map there while uFrame reads unit 0.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture);
    SetInt(smoothProgram, "uFrame", 0);
    // The horizon is where the view ray's height is 0, up the middle of the screen.
    const float tanHalfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float forwardY = camera.object().forward().y;
    const float upY = camera.object().up().y * tanHalfHeight;
    // At screen height s the ray's y is forwardY + s * upY, which is zero at -forwardY / upY. With
    // a 90 degree field of view and forward.y -0.5, up.y is about 0.87 and the horizon about 0.58.
    // Looking straight up or down has no crossing, so the horizon goes to the bottom or the top.
    const float horizon = std::abs(upY) > 1e-6f ? -forwardY / upY : (forwardY > 0.0f ? -1.0f : 1.0f);
    const std::array<float, kSkyRows + 1> rows = SkyRows(horizon);
    glUniform1fv(smoothProgram.Uniform("uRows"), kSkyRows + 1, rows.data());
    glUniform1i(smoothProgram.Uniform("uColumns"), kSkyColumns);
    glBindVertexArray(emptyVao);
    // Two triangles a cell: 32 rows by 4 columns by 6 vertices make 768. No vertex buffer is read;
    // the grid comes from the vertex number and the uniforms.
    glDrawArrays(GL_TRIANGLES, 0, kSkyRows * kSkyColumns * 6);
    ++drawCalls;
    glEnable(GL_DEPTH_TEST);
}

// Catches up with the names gathered so far, so a file is read in the frame where its name first
// appears. It relies on the list growing only at its end, since entry n - 1 here serves slot n.
void WorldRenderer::Gpu::LoadTextures(const World& world) {
    const std::vector<std::string>& names = gather.textureNames();
    while (textures.size() < names.size()) {
        const std::string& name = names[textures.size()];
        const std::filesystem::path file = world.engine().content().root() / "textures" / (name + ".png");
        std::string reason;
        std::optional<Image> image = ReadPng(file, &reason);
        if (!image) {
            WarnOnce("[gfx] texture '" + name + "' (textures/" + name + ".png): " + reason +
                     "; drawing without it");
            // A failed name must still take an entry: otherwise the loop would try it forever and
            // later slots would point at the wrong texture.
            textures.push_back(white);
            continue;
        }
        // GL's first row is the bottom one.
        const std::size_t row = static_cast<std::size_t>(image->width) * 4;
        std::vector<std::uint8_t> flipped(image->rgba.size());
        for (int y = 0; y < image->height; ++y) {
            std::copy_n(
                image->rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)), row,
                flipped.begin() +
                    static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(image->height - 1 - y)));
        }
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     flipped.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        textures.push_back(texture);
    }
}

// Slots count from 1. Zero, a negative slot or one not loaded yet gives the white pixel, so the
// result can always be bound.
GLuint WorldRenderer::Gpu::TextureFor(int slot) const {
    if (slot <= 0 || static_cast<std::size_t>(slot) > textures.size())
        return white;
    return textures[static_cast<std::size_t>(slot) - 1];
}

void WorldRenderer::Gpu::SetSceneUniforms(GlProgram& program, const glm::vec3& cameraPosition) const {
    const RenderLook& look = options.look;
    SetVec3(program, "uCameraPos", cameraPosition);
    // Fog takes the horizon colour, so distant things fade into the same tone as the sky's lower
    // edge.
    SetVec3(program, "uFogColor", look.horizon);
    SetFloat(program, "uFogDensity", look.fogDensity);
    SetFloat(program, "uFogStart", look.fogStart);
}

// Fills the shadow map with depth as seen from the sun. The instances must have been uploaded
// already, and depth writes must be on, because glClear obeys the depth mask.
void WorldRenderer::Gpu::ShadowPass(const SunView& sun) {
    const int size = shadowSize;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, size, size);
    // Clearing comes before the check for casters: a frame without any would otherwise keep the
    // last frame's shadows.
    glClear(GL_DEPTH_BUFFER_BIT);
    const std::vector<ShadowDraw>& draws = batches.shadowDraws();
    if (draws.empty())
        return;
    // A closed mesh casts from the faces towards the sun alone, which are nearer the sun than
    // its others: the same map for half the pixels. Planes and quads are single sheets, and a
    // clipped mesh is open where it is cut, so both their faces cast.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the sun, more so on slanted faces, so a lit
    // surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 2.0f);
    // Uniform values stay with their program, so the matrix is set once for both and the loop
    // below can switch freely.
    for (GlProgram* program : {&shadowProgram, &clippedShadowProgram}) {
        program->Use();
        SetMat4(*program, "uLightViewProj", sun.viewProjection);
    }
    GlProgram* current = nullptr;
    for (const ShadowDraw& draw : draws) {
        const GpuMesh& mesh = shadowMeshes[static_cast<std::size_t>(draw.mesh)];
        GlProgram& program = draw.clip == ClipMode::None ? shadowProgram : clippedShadowProgram;
        // Switches only when the program changes, so runs of draws with the same clipping cost a
        // single switch.
        if (&program != current) {
            current = &program;
            program.Use();
        }
        // Culling is decided anew for every draw, since the previous one may have left it either
        // way.
        if (!mesh.twoSided && draw.clip == ClipMode::None)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        glBindVertexArray(mesh.vao);
        BindInstances(draw.first);
        if (draw.clip != ClipMode::None)
            SetInt(program, "uClip", static_cast<int>(draw.clip));
        // The null pointer is an offset of 0 into the index buffer recorded in mesh.vao.
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(draw.count));
        ++drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Runs twice a frame over the same batches, first for the opaque kinds and then for the
// transparent ones. Blending and depth writes are not set here; Render changes them between the
// two calls.
void WorldRenderer::Gpu::OpaqueAndTransparent(const glm::mat4& viewProj, const glm::vec3& cameraPosition,
                                              const SunView& sun, bool transparent) {
    const RenderLook& look = options.look;
    const int size = shadowSize;
    GlProgram* current = nullptr;
    for (const Batch& batch : batches.batches()) {
        if (!batch.seen || IsTransparent(batch.shader) != transparent)
            continue;
        GlProgram& program = MeshProgram(batch);
        // Everything that depends only on the program is set once per switch; what varies by mesh
        // or texture is set for each batch further down.
        if (&program != current) {
            current = &program;
            program.Use();
            SetMat4(program, "uViewProj", viewProj);
            SetSceneUniforms(program, cameraPosition);
            SetVec3(program, "uTowardsSun", look.towardsSun);
            // The colour is made linear before the strength scales it: 0.5 at strength 2 gives
            // 0.25 * 2 = 0.5, whereas scaling first would give 1.
            SetVec3(program, "uSunColor", Linear(look.sunColor) * look.sunStrength);
            SetVec3(program, "uSkyLight", Linear(look.skyLight));
            SetVec3(program, "uGroundLight", Linear(look.groundLight));
            SetFloat(program, "uAmbient", look.ambientStrength);
            SetFloat(program, "uRim", look.rimStrength);
            SetFloat(program, "uShadowStrength", look.shadowStrength);
            SetMat4(program, "uLightViewProj", sun.viewProjection);
            // The size of one shadow map texel in texture coordinates, which run from 0 to 1:
            // about 0.001 for a 1024 map.
            const float texel = 1.0f / static_cast<float>(size);
            glUniform2f(program.Uniform("uShadowTexel"), texel, texel);
            // The offset follows the texel size, so a coarser map gets a larger one: a texelSize
            // of 0.04 gives 0.06.
            SetFloat(program, "uShadowOffset", sun.texelSize * 1.5f);
            SetInt(program, "uTexture", 0);
            // These are texture unit numbers, not texture names. Render binds the shadow map to
            // unit 1 before the mesh passes.
            SetInt(program, "uShadowMap", 1);
        }
        // This may build the mesh and unbind the vertex array, so it stays ahead of the
        // glBindVertexArray below.
        const GpuMesh& mesh = Mesh(batch.mesh);
        // A clipped mesh shows its inside where it is cut, and a sheet has no inside, so both keep
        // their back faces.
        const bool cull = !mesh.twoSided && ClipModeOf(batch.shader) == ClipMode::None;
        if (cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        glUniform1i(program.Uniform("uTwoSided"), mesh.twoSided ? 1 : 0);
        // Selecting unit 0 each time keeps the colour texture from landing on unit 1, where the
        // shadow map is.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
        glBindVertexArray(mesh.vao);
        BindInstances(batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++drawCalls;
    }
}

void WorldRenderer::Gpu::SetSkyUniforms(GlProgram& program, const Camera& camera,
                                        const glm::vec3& cameraPosition) const {
    const RenderLook& look = options.look;
    const float tanHalfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const SceneObject& eye = camera.object();
    SetVec3(program, "uViewForward", eye.forward());
    // Scaled this way, forward + x * right + y * up is the ray through screen point (x, y), each
    // from -1 to 1. With a 90 degree field of view and an aspect of 2, right has length 2 and up
    // length 1.
    SetVec3(program, "uViewRight", eye.right() * tanHalfHeight * camera.Aspect());
    SetVec3(program, "uViewUp", eye.up() * tanHalfHeight);
    SetSceneUniforms(program, cameraPosition);
    SetVec3(program, "uSkyTop", look.skyTop);
    SetVec3(program, "uGround", look.ground);
}

// Used only for a multisampled frame, after the opaque batches. The depth test stays on so that
// those keep their pixels, and depth writes are off so that the sky cannot hide the blended things
// drawn next.
void WorldRenderer::Gpu::Sky(const Camera& camera, const glm::vec3& cameraPosition) {
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    skyProgram.Use();
    SetSkyUniforms(skyProgram, camera, cameraPosition);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
    glDepthMask(GL_TRUE);
}

// The vertices arrive as a ready list of triangles and are drawn in one call. Blending must
// already be on, as Render sets it before this pass.
void WorldRenderer::Gpu::Ribbons(const glm::mat4& viewProj, const glm::vec3& cameraPosition) {
    const std::vector<RibbonVertex>& vertices = gather.ribbons();
    if (vertices.empty())
        return;
    // Must finish before the draw, but needs no new attribute setup: ribbonVao refers to the
    // buffer by its id, which growth does not change.
    ribbons.Upload(vertices.data(), vertices.size() * sizeof(RibbonVertex));
    glDisable(GL_CULL_FACE);
    ribbonProgram.Use();
    SetMat4(ribbonProgram, "uViewProj", viewProj);
    SetSceneUniforms(ribbonProgram, cameraPosition);
    glBindVertexArray(ribbonVao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++drawCalls;
}

// Draws all particles in one call, in the order they were gathered; nothing here sorts them by
// distance.
void WorldRenderer::Gpu::Particles(const glm::mat4& viewProj, const glm::vec3& cameraPosition,
                                   const Camera& camera) {
    const std::vector<ParticleInstance>& list = gather.particles();
    if (list.empty())
        return;
    particles.Upload(list.data(), list.size() * sizeof(ParticleInstance));
    glDisable(GL_CULL_FACE);
    particleProgram.Use();
    SetMat4(particleProgram, "uViewProj", viewProj);
    SetSceneUniforms(particleProgram, cameraPosition);
    // The camera's own axes let each particle's square be spread out facing the screen, whichever
    // way the camera turns.
    SetVec3(particleProgram, "uCameraRight", camera.object().right());
    SetVec3(particleProgram, "uCameraUp", camera.object().up());
    glBindVertexArray(particleVao);
    // A strip of four vertices makes the two triangles of one square, repeated once per particle.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.size()));
    ++drawCalls;
}

// Only stores the options. No GL call is made until Init, so a failure there can be reported by
// Create.
WorldRenderer::WorldRenderer(const RendererOptions& options) : gpu_(std::make_unique<Gpu>()) {
    gpu_->options = options;
}

// Defined here because deleting gpu_ needs the full definition of Gpu.
WorldRenderer::~WorldRenderer() = default;

// Needs a current GL context. Returns null on failure, after which the half-made renderer is
// destroyed with the GL objects it had; `error` may be null if the reason is not wanted.
std::unique_ptr<WorldRenderer> WorldRenderer::Create(const RendererOptions& options, std::string* error) {
    std::unique_ptr<WorldRenderer> renderer(new WorldRenderer(options));
    std::string reason;
    if (!renderer->gpu_->Init(&reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    return renderer;
}

void WorldRenderer::Render(const World& world, int width, int height, float deltaTime) {
    Gpu& gpu = *gpu_;
    const RenderLook& look = gpu.options.look;
    gpu.drawCalls = 0;
    // Cleared first, so a frame that ends early for want of a camera reports zeros and not the
    // previous counts.
    stats_ = RenderStats{};
    // A minimised window can report a size of 0, for which no complete frame target can be made.
    width = std::max(width, 1);
    height = std::max(height, 1);

    const Camera* camera = Camera::Main(world);
    if (!camera) {
        gpu.WarnOnce("[gfx] the scene has no active camera tagged MainCamera; only the sky is drawn");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(look.horizon.x, look.horizon.y, look.horizon.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // A camera that follows in the physics step is drawn between its steps, as what it follows is.
    glm::vec3 cameraPosition = camera->object().position();
    glm::mat4 view = camera->ViewMatrix();
    if (const glm::mat4* between = world.engine().interpolation().CorrectionFor(camera->object())) {
        // The correction moves the camera in the world, so the view must undo it first: if the
        // camera is shifted by 0.1 along x, every point is shifted by -0.1 before the old view
        // applies. The position is corrected too, so fog and lighting use the same eye.
        cameraPosition = glm::vec3(*between * glm::vec4(cameraPosition, 1.0f));
        view = view * glm::inverse(*between);
    }
    const glm::mat4 viewProj = camera->ProjectionMatrix() * view;

    const std::array<glm::vec3, 4> ground =
        VisibleGround(glm::inverse(viewProj), cameraPosition, look.shadowDistance);
    // The sun's view is fitted to the visible ground before batching, because Build takes both
    // views and ShadowPass must draw with the very matrix the casters were chosen for.
    const SunView sun = FitSunView(ground, look.towardsSun, look.shadowMargin, gpu.shadowSize);

    // Collect comes first: the batches are built from its items, and LoadTextures reads the
    // texture names it has found.
    gpu.gather.Collect(world, cameraPosition, deltaTime);
    const PassViews views{viewProj, sun.viewProjection};
    gpu.batches.Build(gpu.gather.items(), &views);
    gpu.LoadTextures(world);
    const std::vector<InstanceData>& instances = gpu.batches.instances();
    // One upload serves the shadow pass and both mesh passes, as each draw names its range by
    // first and count. It replaces the whole buffer, so it must not be repeated between passes.
    gpu.instances.Upload(instances.data(), instances.size() * sizeof(InstanceData));

    glEnable(GL_DEPTH_TEST);
    // Allows equal depth, so a surface drawn at exactly the depth already stored still appears.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The engine's world is left-handed, so triangles whose cross product points outwards
    // appear clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    gpu.ShadowPass(sun);

    gpu.EnsureSceneTarget(width, height);
    // Needed on every frame: ShadowPass has bound its own framebuffer, and EnsureSceneTarget binds
    // nothing when the size is unchanged.
    glBindFramebuffer(GL_FRAMEBUFFER, gpu.sceneFbo);
    glViewport(0, 0, width, height);
    // A multisampled frame gets its sky after the opaque things, in every pixel they leave, so it
    // clears depth alone. A plain one starts empty and transparent, and the edge smoothing puts
    // the sky behind it.
    if (gpu.samples > 0) {
        glClear(GL_DEPTH_BUFFER_BIT);
    } else {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, gpu.shadowMap);

    gpu.OpaqueAndTransparent(viewProj, cameraPosition, sun, false);
    if (gpu.samples > 0)
        gpu.Sky(*camera, cameraPosition);

    glEnable(GL_BLEND);
    // Alpha is added at full weight so that it records coverage: a layer of 0.5 over an empty
    // pixel gives 0.5, where GL_SRC_ALPHA would give 0.25, and a second such layer gives 0.75. The
    // edge smoothing pass needs it to tell how much sky shows through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still hidden by nearer opaque ones, but write no depth, so one drawn
    // early does not cut out another behind it.
    glDepthMask(GL_FALSE);
    gpu.OpaqueAndTransparent(viewProj, cameraPosition, sun, true);
    gpu.Ribbons(viewProj, cameraPosition);
    gpu.Particles(viewProj, cameraPosition, *camera);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    gpu.Present(width, height, *camera, cameraPosition);
    glBindVertexArray(0);
    // Leaves unit 0 active, where the next frame's texture uploads bind their textures.
    glActiveTexture(GL_TEXTURE0);

    stats_.drawCalls = gpu.drawCalls;
    for (const Batch& batch : gpu.batches.batches()) {
        // Only batches in the camera's view count here, while drawCalls also includes the shadow
        // draws, the sky and the smoothing pass.
        if (batch.seen) {
            ++stats_.batches;
            stats_.instances += static_cast<int>(batch.count);
        }
    }
    stats_.particles = static_cast<int>(gpu.gather.particles().size());
    // Six vertices, two triangles, make one segment: 60 vertices count as 10.
    stats_.ribbonSegments = static_cast<int>(gpu.gather.ribbons().size() / 6);
}

}  // namespace platform::gfx
