#pragma once
// SDL2 is opened at run time, the first time the game opens a window, its devices or a hidden GL
// context, rather than linked: with the display, sound and input libraries it pulls in it is
// most of what a process start loads, and a headless run needs none of it. SDL's headers still
// give the types and constants. Only the sources that call SDL include this.
//
//   std::string why;
//   if (!platform::LoadSdl(&why)) return Fail("cannot load SDL2: " + why);
//   platform::Sdl().CreateWindow(...);

#include <SDL.h>

#include <string>

namespace platform {

// The calls the game makes, by their names without "SDL_".
// clang-format off
#define PAINTCREW_SDL_CALLS(CALL) \
    CALL(GetError) CALL(SetHint) CALL(InitSubSystem) CALL(QuitSubSystem) CALL(WasInit) CALL(Quit) \
    CALL(GetTicks) CALL(PollEvent) CALL(PushEvent) \
    CALL(GetCurrentVideoDriver) CALL(GetDisplayUsableBounds) CALL(CreateWindow) CALL(DestroyWindow) \
    CALL(GetWindowID) CALL(GetWindowSize) CALL(GetWindowSizeInPixels) CALL(SetWindowSize) \
    CALL(GetWindowFlags) CALL(SetWindowFullscreen) CALL(SetWindowIcon) \
    CALL(CreateRGBSurfaceWithFormatFrom) CALL(FreeSurface) \
    CALL(GL_SetAttribute) CALL(GL_CreateContext) CALL(GL_DeleteContext) CALL(GL_MakeCurrent) \
    CALL(GL_SetSwapInterval) CALL(GL_GetDrawableSize) CALL(GL_SwapWindow) CALL(GL_GetProcAddress) \
    CALL(GetKeyName) CALL(GetKeyFromName) CALL(GetScancodeName) CALL(GetScancodeFromName) \
    CALL(GetTouchDeviceType) \
    CALL(NumJoysticks) CALL(JoystickOpen) CALL(JoystickClose) CALL(JoystickInstanceID) \
    CALL(JoystickGetDeviceInstanceID) CALL(JoystickAttachVirtualEx) CALL(JoystickDetachVirtual) \
    CALL(JoystickSetVirtualAxis) \
    CALL(GameControllerOpen) CALL(GameControllerClose) CALL(GameControllerGetJoystick) \
    CALL(GameControllerGetAxis) CALL(GameControllerName) CALL(GameControllerRumble) \
    CALL(RWFromFile)
// clang-format on

struct SdlCalls {
#define PAINTCREW_SDL_FIELD(name) decltype(&::SDL_##name) name = nullptr;
    PAINTCREW_SDL_CALLS(PAINTCREW_SDL_FIELD)
#undef PAINTCREW_SDL_FIELD
};

// The file the dynamic linker is asked for.
inline constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// Opens SDL2 and finds every call, once (later calls give the first answer). Null with the
// reason in `why` when the library or one of its calls is missing.
const SdlCalls* LoadSdl(std::string* why = nullptr);

// The calls, on a path that checked LoadSdl already (a window, the devices). Loads them when
// nothing did yet; a missing library then stops the program.
const SdlCalls& Sdl();

}  // namespace platform
