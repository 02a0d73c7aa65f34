#!/usr/bin/env bash
# The first job's window frame against the floor of this machine's renderer: a minimal program
# that only clears a 540 x 960 window and swaps (SDL2 and epoxy, built here), then the game's
# first job played by the bot, each for the same number of frames under the same Xvfb display
# and LP_NUM_THREADS (Mesa's software renderer). Prints both median frame times and the ratio.
# Both are measured alike: the time from one frame's start to the next, with no pacing (the game
# runs --unpaced), and a frame ends only when the drawing is finished (the floor waits for it
# after its swap; the game's swap waits for the software rasteriser to finish the frame).
# A second line gives what one full-screen pass costs here (the floor program again, drawing a
# triangle over the window that reads one texel of a window-sized texture a pixel), the unit a
# frame of several passes is made of.
#
#   LP_NUM_THREADS=2 bash scripts/window-floor.sh [frames] [build-dir]   (defaults: 3000 build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
frames="${1:-3000}"
game="${2:-build/release}/app/paintcrew"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
[[ -x "$game" ]] || { echo "window-floor: $game is missing; build the release preset first" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/floor.cpp" <<'CPP'
// Clear and swap, nothing else: the cheapest frame the renderer can show. With "pass", one
// full-screen triangle that copies a window-sized texture texel by texel comes between them.
#include <SDL.h>
#include <epoxy/gl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 3000;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) { std::fprintf(stderr, "%s\n", SDL_GetError()); return 1; }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The game's window has no depth or stencil buffer either (it draws depth in its own target).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, 540, 960, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) { std::fprintf(stderr, "%s\n", SDL_GetError()); return 1; }
    SDL_GL_SetSwapInterval(0);
    const bool pass = argc > 2 && std::string(argv[2]) == "pass";
    if (pass) {
        const char* vs = "#version 330 core\nvoid main() { vec2 c = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);"
                         " gl_Position = vec4(c * 2.0 - 1.0, 0.0, 1.0); }\n";
        const char* fs = "#version 330 core\nuniform sampler2D t; out vec4 o;"
                         " void main() { o = texelFetch(t, ivec2(gl_FragCoord.xy), 0); }\n";
        GLuint program = glCreateProgram();
        for (auto [stage, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
            GLuint shader = glCreateShader(stage);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
        }
        glLinkProgram(program);
        glUseProgram(program);
        std::vector<unsigned char> pixels(540 * 960 * 4, 128);
        GLuint texture = 0, vao = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 540, 960, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
    }
    std::vector<double> times;
    Uint64 last = SDL_GetPerformanceCounter();
    for (int i = 0; i < frames; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {}
        glClearColor(0.3f, 0.6f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (pass)
            glDrawArrays(GL_TRIANGLES, 0, 3);
        SDL_GL_SwapWindow(window);
        glFinish();  // the frame counts once it is drawn and shown, not when it is queued
        const Uint64 now = SDL_GetPerformanceCounter();
        times.push_back(1000.0 * static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
        last = now;
    }
    std::sort(times.begin(), times.end());
    std::printf("median frame time: %.2f ms\n", times[times.size() / 2]);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
CPP
c++ -O2 -std=c++17 "$work/floor.cpp" -o "$work/floor" $(pkg-config --cflags --libs sdl2 epoxy)

cat > "$work/run.sh" <<SH
#!/usr/bin/env bash
set -e
"$work/floor" "$frames" > "$work/floor.txt"
"$work/floor" "$frames" pass > "$work/pass.txt"
"$game" --frames "$frames" --unpaced --scene FirstJob --autoplay --seed 1 --data-dir "$work/data" --content content \
    > "$work/game.txt" 2>&1
SH
chmod +x "$work/run.sh"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" "$work/run.sh"
floor=$(awk '/median frame time/ { print $4; exit }' "$work/floor.txt")
# The game's frame time includes the swap, where the software renderer finishes drawing.
first=$(awk '/median frame time/ { print $4; exit }' "$work/game.txt")
[[ -n "$floor" && -n "$first" ]] || { cat "$work/game.txt" >&2; exit 1; }
awk -v f="$floor" -v g="$first" -v t="$LP_NUM_THREADS" -v n="$frames" \
    'BEGIN { printf "LP_NUM_THREADS=%s, %s frames at 540 x 960: clear and swap %.2f ms, first job %.2f ms: %.1fx\n", t, n, f, g, g / f }'
pass=$(awk '/median frame time/ { print $4; exit }' "$work/pass.txt")
awk -v f="$floor" -v p="$pass" \
    'BEGIN { printf "  for scale: clear, one full-screen pass reading a texture, swap %.2f ms: %.1fx\n", p, p / f }'
