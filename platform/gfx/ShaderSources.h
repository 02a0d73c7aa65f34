#pragma once
// GLSL 3.30 sources of the renderer's programs. The mesh shaders are one source built with a
// variant define per shader kind (LIQUID, WALLPAINT, TRANSPARENT, UNLIT; none for Lit; the clipped
// ones add BOTH_SIDES). Every source is compiled after kCommon.

namespace platform::gfx::shaders {

extern const char* const kCommon;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyGridVertex;
extern const char* const kSkyFragment;
extern const char* const kRibbonVertex;
extern const char* const kRibbonFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kEdgeSmoothFragment;

}  // namespace platform::gfx::shaders
