/*
 * Compiles and links a vertex and a fragment shader into one GL program and remembers uniform
 * locations by name. Build swaps in a new program only once it has linked. The object owns its
 * program id, and 0 stands for none, so moving hands over the id and leaves 0 behind.
 */
#include "platform/gfx/GlProgram.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "platform/gfx/ShaderSources.h"

namespace platform::gfx {
namespace {

// Returns 0 on failure, with the compiler's log in `log` and the shader object already deleted.
GLuint Compile(GLenum stage, const std::string& source, std::string* log) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the text still ends when the log's length is reported as 0.
    std::vector<char> buffer(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, buffer.data());
    *log = buffer.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    // Deleting needs the GL context current; an empty or moved-from object makes no GL call.
    if (id_)
        glDeleteProgram(id_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), uniforms_(std::move(other.uniforms_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (id_)
            glDeleteProgram(id_);
        id_ = std::exchange(other.id_, 0);
        uniforms_ = std::move(other.uniforms_);
    }
    return *this;
}

bool GlProgram::Build(std::string_view name, const char* vertex, const char* fragment,
                      std::string_view defines, std::string* error) {
    // GLSL wants #version ahead of any code, so the defines follow it; both stages then get
    // kCommon before their own source.
    const std::string header = "#version 330 core\n" + std::string(defines);
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + shaders::kCommon + vertex, &log);
    if (!vs) {
        *error = "the " + std::string(name) + " vertex shader does not compile: " + log;
        return false;
    }
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + shaders::kCommon + fragment, &log);
    if (!fs) {
        glDeleteShader(vs);
        *error = "the " + std::string(name) + " fragment shader does not compile: " + log;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and goes away with the program, on a
    // failed link too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, text.data());
        glDeleteProgram(program);
        *error = "the " + std::string(name) + " program does not link: " + text.data();
        return false;
    }
    // The failures above return before this point, so they leave the old program and its locations
    // usable.
    if (id_)
        glDeleteProgram(id_);
    id_ = program;
    // Locations belong to one linked program and may name other uniforms in the next.
    uniforms_.clear();
    return true;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

int GlProgram::Uniform(const char* name) {
    const auto at = uniforms_.find(std::string_view(name));
    if (at != uniforms_.end())
        return at->second;
    // A location of -1 is kept as well, so an absent uniform is asked for once per build.
    const int location = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace platform::gfx
