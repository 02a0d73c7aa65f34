#pragma once
// A linked GLSL program with its uniform locations looked up once. Only gfx sources use it;
// ids are plain integers so this header needs no GL header.

#include <map>
#include <string>
#include <string_view>

namespace platform::gfx {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles "#version 330 core", the defines, then the source, for each stage (the fragment
    // stage with the shared fragment functions first). False with the compiler's log in `error`.
    bool Build(std::string_view name, const char* vertex, const char* fragment, std::string_view defines,
               std::string* error);
    unsigned id() const { return id_; }
    void Use() const;
    // -1 for a uniform the program does not use (setting it is then a no-op).
    int Uniform(const char* name);

private:
    unsigned id_ = 0;
    std::map<std::string, int, std::less<>> uniforms_;
};

}  // namespace platform::gfx
