#include "platform/gfx/ShaderSources.h"

namespace platform::gfx::shaders {

// Shared by every program that shades in the scene's light and haze; it comes before each of the
// sources below.
const char* const kCommon = R"(
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uFogStart;

// Gamma 2 instead of 2.2: the same look for a square and a square root instead of two powers.
vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToDisplay(vec3 c) { return sqrt(max(c, vec3(0.0))); }

// Haze grows with distance past the start, squared so near things stay crisp.
float FogAmount(float distance) {
    float d = max(distance - uFogStart, 0.0) * uFogDensity;
    return 1.0 - exp(-d * d);
}
vec3 Fogged(vec3 displayColor, vec3 world) {
    return mix(displayColor, uFogColor, FogAmount(length(world - uCameraPos)));
}

// The sky along a view ray (normalised), and the ground at y = 0 out to the horizon below it,
// hazed as the scene is.
uniform vec3 uSkyTop;
uniform vec3 uGround;
vec3 SkyColor(vec3 ray) {
    if (ray.y > 0.0)
        return mix(uFogColor, uSkyTop, sqrt(ray.y));
    float height = max(uCameraPos.y, 0.5);
    return mix(uGround, uFogColor, FogAmount(height / max(-ray.y, 1e-4)));
}

// The height in object space below which a "Liquid" shows, from its "_FillAmount". Full and
// empty are exact, so a face lying at the very top or bottom never flickers in and out.
float LiquidSurface(float fill) {
    float surface = 0.5 - (fill + 0.4) / 1.6;
    return surface >= 0.4999 ? 1e9 : (surface <= -0.4999 ? -1e9 : surface);
}

// Light colours arrive linear.
uniform vec3 uTowardsSun;
uniform vec3 uSunColor;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform float uAmbient;
uniform float uRim;
uniform float uShadowStrength;

// A soft shoulder above 0.8 keeps bright colours from clipping flat, then a touch more colour.
vec3 Tone(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    c = min(c, 0.8) + 0.2 * over / (over + 0.2);
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    return clamp(mix(vec3(grey), c, 1.08), 0.0, 1.0);
}

// The shown colour of a surface of display colour `base`, seen from `distance` away, where
// `facing` is its unit normal's height, its dot with the sun's direction and with the way to the
// camera, and `sunlit` how much of the sun reaches it (1 in full sun, 0 in full shadow).
vec3 Shade(vec3 base, vec3 facing, float distance, float sunlit) {
    vec3 albedo = ToLinear(base);
    // Wrapped diffuse: the terminator is soft, the dark side never black.
    float diffuse = clamp((facing.y + 0.2) / 1.2, 0.0, 1.0);
    float sun = diffuse * (1.0 - uShadowStrength * (1.0 - sunlit));
    vec3 hemisphere = mix(uGroundLight, uSkyLight, facing.x * 0.5 + 0.5);
    vec3 light = hemisphere * uAmbient + uSunColor * sun;
    float edge = 1.0 - clamp(facing.z / distance, 0.0, 1.0);
    float rim = edge * edge * edge * uRim * (0.4 + 0.6 * diffuse);
    vec3 color = ToDisplay(Tone(albedo * light + rim * uSkyLight));
    return mix(color, uFogColor, FogAmount(distance));
}

// A liquid seen through its cut, from inside, shows its flat top, a little lighter: the facing
// and colour that Shade takes there.
vec3 LiquidTopFacing(vec3 toCamera) { return vec3(1.0, uTowardsSun.y, toCamera.y); }
vec3 LiquidTopColor(vec3 base) { return base * 1.12; }
)";

// Attribute locations 0-2 per vertex, 3-11 per instance (see InstanceData).
//
// A software rasteriser pays for every instruction at every pixel, and most of a frame's pixels
// are a few large flat faces: the light is worked out at the vertices, as the colour in full sun
// and in full shadow, and each pixel only reads the sun's shadow and mixes the two. Across a flat
// face the light's terms are constant or linear, so this is exact but for the haze and the rim
// light, which change with the distance and are kept smooth by finer grids on large faces (see
// kLightingCell); a textured mesh, whose colour changes within a face, is lit at every pixel.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iNormal0;
layout(location = 8) in vec4 iNormal1;
layout(location = 9) in vec4 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iParams;

uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uShadowOffset;
// A sheet seen from behind is lit as its other side. Its every point has the same side towards
// the camera, so a vertex can tell which; a clipped mesh (BOTH_SIDES) shows its inside through
// the cut and passes both sides' colours on for each pixel to choose.
uniform bool uTwoSided;

// Only what a variant reads is passed on: a software rasteriser works out every input at every
// pixel.
#if defined(TEXTURED)
out vec3 vWorld;
// Each is linear in the normal, so a back face negates all three, and across a flat face each
// is linear in the position, so interpolating them is exact.
out vec3 vFacing;
out vec2 vUv;
#else
out vec3 vSunlit;
out vec3 vShaded;
#if defined(BOTH_SIDES)
out vec3 vBackSunlit;
out vec3 vBackShaded;
#endif
#endif
#if defined(LIQUID) || defined(WALLPAINT)
out float vObjectY;
flat out vec4 vParams;
#endif
#if defined(FADED)
flat out float vFade;  // "_Fade", which only a batch with a faded instance reads
#endif
flat out vec4 vColor;
#if !defined(UNLIT)
// Where the point sits in the shadow map, 0 to 1 on every axis. The sun's projection is
// orthographic, so this is linear across a triangle and the vertex stage can work it out.
out vec3 vShadow;
#endif

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 normal = normalize(
        vec3(dot(iNormal0.xyz, aNormal), dot(iNormal1.xyz, aNormal), dot(iNormal2.xyz, aNormal)));
    vec3 toCamera = uCameraPos - world.xyz;
    vec3 facing = vec3(normal.y, dot(normal, uTowardsSun), dot(normal, toCamera));
#if defined(TEXTURED)
    vWorld = world.xyz;
    vFacing = facing;
    vUv = aUv;
#elif defined(UNLIT)
    vSunlit = Fogged(iColor.rgb, world.xyz);  // no shadow: the fragments read this alone
#else
    float distance = length(toCamera);
#if !defined(BOTH_SIDES)
    if (uTwoSided && facing.z < 0.0)
        facing = -facing;
#endif
    vSunlit = Shade(iColor.rgb, facing, distance, 1.0);
    vShaded = Shade(iColor.rgb, facing, distance, 0.0);
#if defined(BOTH_SIDES)
#if defined(LIQUID)
    vec3 backFacing = LiquidTopFacing(toCamera);
    vec3 backBase = LiquidTopColor(iColor.rgb);
#else
    vec3 backFacing = -facing;
    vec3 backBase = iColor.rgb;
#endif
    vBackSunlit = Shade(backBase, backFacing, distance, 1.0);
    vBackShaded = Shade(backBase, backFacing, distance, 0.0);
#endif
#endif
#if defined(LIQUID) || defined(WALLPAINT)
    vObjectY = aPosition.y;
    vParams = iParams;
#endif
#if defined(FADED)
    vFade = iParams.w;
#endif
    vColor = iColor;
#if !defined(UNLIT)
    // Pushed off the surface along its normal, so a face does not shadow itself.
    vec4 light = uLightViewProj * vec4(world.xyz + normal * uShadowOffset, 1.0);
    vShadow = light.xyz / light.w * 0.5 + 0.5;
#endif
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;

#if defined(TEXTURED)
in vec3 vWorld;
in vec3 vFacing;
in vec2 vUv;
#else
in vec3 vSunlit;
in vec3 vShaded;
#if defined(BOTH_SIDES)
in vec3 vBackSunlit;
in vec3 vBackShaded;
#endif
#endif
#if defined(LIQUID) || defined(WALLPAINT)
in float vObjectY;
flat in vec4 vParams;
#endif
#if defined(FADED)
flat in float vFade;
#endif
flat in vec4 vColor;
#if !defined(UNLIT)
in vec3 vShadow;
#endif

out vec4 fragColor;

// 1 in full sun, 0 in full shadow: a 3 x 3 grid of filtered taps (each compares 2 x 2 texels) a
// texel apart, weighted as a tent, for a soft edge without steps. A software rasteriser pays for
// every read at every pixel: it takes the middle tap alone, nearly the same edge for a ninth of
// the reads.
float SunVisibility(vec3 s) {
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0)
        return 1.0;
    float depth = s.z - 0.0015;
    float sum = 0.0;
#if defined(ONE_SHADOW_TAP)
    sum = 16.0 * texture(uShadowMap, vec3(s.xy, depth));
#else
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            float weight = (2.0 - abs(float(x))) * (2.0 - abs(float(y)));
            sum += weight * texture(uShadowMap, vec3(s.xy + vec2(x, y) * uShadowTexel, depth));
        }
    }
#endif
    // Fade the shadow out near the map's edge instead of cutting it.
    vec2 edge = min(s.xy, 1.0 - s.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, sum / 16.0, fade);
}

// Screen-door fading: "_Fade" (0 to 1) drops that share of the pixels in a 4 x 4 pattern. It
// stays in the opaque pass, so a faded object needs no sorting and still casts its shadow. Only
// the variant for faded batches has it: every pixel of the others is spared the pattern, and
// with no discard their depth is written before shading.
// The pattern is the 2 x 2 one (0 2 / 3 1) nested in itself, worked out with integer steps
// instead of read from a table: every pixel of every mesh pays for it, and a software
// rasteriser reads a table one pixel at a time.
int Dither2(ivec2 at) {
    return 2 * (at.x ^ at.y) + at.y;
}
float FadeThreshold(vec2 pixel) {
    ivec2 at = ivec2(pixel);
    int order = 4 * Dither2(at & 1) + Dither2((at >> 1) & 1);
    return (float(order) + 0.5) / 16.0;
}

void main() {
#if defined(FADED)
    if (FadeThreshold(gl_FragCoord.xy) < vFade)
        discard;
#endif
#if defined(LIQUID)
    // -0.4 fills a unit object to its top, 1.2 empties it, evenly between.
    if (vObjectY > LiquidSurface(vParams.x))
        discard;
#elif defined(WALLPAINT)
    if (vObjectY < vParams.y || vObjectY > vParams.z)
        discard;
#endif
#if defined(UNLIT) && defined(TEXTURED)
    vec3 color = Fogged(vColor.rgb * texture(uTexture, vUv).rgb, vWorld);
#elif defined(UNLIT)
    vec3 color = vSunlit;
#elif defined(TEXTURED)
    vec3 base = vColor.rgb * texture(uTexture, vUv).rgb;
    vec3 toCamera = uCameraPos - vWorld;
    vec3 facing = gl_FrontFacing ? vFacing : -vFacing;
#if defined(LIQUID)
    if (!gl_FrontFacing) {
        facing = LiquidTopFacing(toCamera);
        base = LiquidTopColor(base);
    }
#endif
    vec3 color = Shade(base, facing, length(toCamera), SunVisibility(vShadow));
#else
    float sunlit = SunVisibility(vShadow);
#if defined(BOTH_SIDES)
    vec3 color = gl_FrontFacing ? mix(vShaded, vSunlit, sunlit) : mix(vBackShaded, vBackSunlit, sunlit);
#else
    vec3 color = mix(vShaded, vSunlit, sunlit);
#endif
#endif
#if defined(TRANSPARENT) && defined(TEXTURED)
    fragColor = vec4(color, vColor.a * texture(uTexture, vUv).a);
#elif defined(TRANSPARENT)
    fragColor = vec4(color, vColor.a);
#else
    fragColor = vec4(color, 1.0);
#endif
}
)";

const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 11) in vec4 iParams;

uniform mat4 uLightViewProj;

out float vObjectY;
flat out vec4 vParams;

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vObjectY = aPosition.y;
    vParams = iParams;
    gl_Position = uLightViewProj * model * vec4(aPosition, 1.0);
}
)";

// Without CLIPPED the stage is empty, which lets a software rasteriser write depth alone.
const char* const kShadowFragment = R"(
uniform int uClip;  // 1 below the fill, 2 the band
in float vObjectY;
flat in vec4 vParams;

void main() {
#if defined(CLIPPED)
    if (uClip == 1 && vObjectY > LiquidSurface(vParams.x))
        discard;
    if (uClip == 2 && (vObjectY < vParams.y || vObjectY > vParams.z))
        discard;
#endif
}
)";

// One triangle over the screen, at the far plane (the sky, and the edge smoothing that shows the
// sky where the frame is empty). The view ray is linear across the screen, so the vertex stage
// works it out and the fragments only normalise it.
const char* const kSkyVertex = R"(
uniform vec3 uViewForward;
uniform vec3 uViewRight;  // scaled by the tangent of half the horizontal field of view
uniform vec3 uViewUp;     // scaled by the tangent of half the vertical field of view
out vec3 vRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vRay = uViewForward + ndc.x * uViewRight + ndc.y * uViewUp;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vRay;
out vec4 fragColor;

void main() {
    fragColor = vec4(SkyColor(normalize(vRay)), 1.0);
}
)";

const char* const kRibbonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aAcross;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out float vAcross;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vAcross = aAcross;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kRibbonFragment = R"(
in vec3 vWorld;
in float vAcross;
in vec4 vColor;
out vec4 fragColor;
void main() {
    // Soft edges along the ribbon's sides.
    float edge = 1.0 - smoothstep(0.75, 1.0, abs(vAcross));
    fragColor = vec4(Fogged(vColor.rgb, vWorld), vColor.a * edge);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec4 iPositionSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vec3 world = iPositionSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * (iPositionSize.w * 0.5);
    vCorner = corner;
    vColor = iColor;
    vWorld = world;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r >= 1.0)
        discard;
    // A soft round blob, a little brighter in the middle.
    float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    vec3 color = min(vColor.rgb * (1.12 - 0.2 * r), vec3(1.0));
    fragColor = vec4(Fogged(color, vWorld), alpha);
}
)";

// The screen as a grid of cells, each two triangles, for the edge smoothing: the sky is worked
// out at the grid's corners and blended across the cells. Its colour changes slowly except near
// the horizon, where the rows crowd together, and a software rasteriser pays for every
// instruction at every pixel: this costs a quarter of working it out per pixel, within 3% of it.
const char* const kSkyGridVertex = R"(
uniform vec3 uViewForward;
uniform vec3 uViewRight;  // scaled by the tangent of half the horizontal field of view
uniform vec3 uViewUp;     // scaled by the tangent of half the vertical field of view
uniform int uColumns;
uniform float uRows[SKY_ROWS + 1];  // where each row starts up the screen (-1 to 1), then the top
out vec3 vSky;
void main() {
    const ivec2 corners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
    int cell = gl_VertexID / 6;
    ivec2 at = ivec2(cell % uColumns, cell / uColumns) + corners[gl_VertexID % 6];
    vec2 ndc = vec2(float(at.x) / float(uColumns) * 2.0 - 1.0, uRows[at.y]);
    vSky = SkyColor(normalize(uViewForward + ndc.x * uViewRight + ndc.y * uViewUp));
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// Edge smoothing for a frame drawn without multisampling. A software rasteriser pays for every
// read over the whole screen, filtered ones about twice a plain one: it reads five whole texels
// (the pixel and its four side neighbours) and nothing else. Where the brightness changes
// sharply, the pixel is blended with the two neighbours along the edge (left and right where it
// runs across, above and below where it runs up, both pairs on a slant), which softens each step
// of a jagged edge and leaves a straight one along a row or column as it was. The frame leaves
// the sky out (a pass over every pixel that only the empty ones would keep): its colour and alpha
// are what was drawn, over which the sky behind shows through, so it comes in here.
const char* const kEdgeSmoothFragment = R"(
uniform sampler2D uFrame;
in vec3 vSky;
out vec4 fragColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 Over(vec4 drawn, vec3 sky) { return drawn.rgb + sky * (1.0 - drawn.a); }

void main() {
    vec3 sky = vSky;
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uFrame, 0) - 1;
    vec3 middle = Over(texelFetch(uFrame, at, 0), sky);
    vec3 north = Over(texelFetch(uFrame, ivec2(at.x, min(at.y + 1, last.y)), 0), sky);
    vec3 south = Over(texelFetch(uFrame, ivec2(at.x, max(at.y - 1, 0)), 0), sky);
    vec3 east = Over(texelFetch(uFrame, ivec2(min(at.x + 1, last.x), at.y), 0), sky);
    vec3 west = Over(texelFetch(uFrame, ivec2(max(at.x - 1, 0), at.y), 0), sky);
    float m = Luma(middle);
    float n = Luma(north), s = Luma(south), e = Luma(east), w = Luma(west);
    float low = min(m, min(min(n, s), min(e, w)));
    float high = max(m, max(max(n, s), max(e, w)));
    // How far the edge runs across (|x|) and up (|y|): a quarter turn from the brightness change.
    vec2 along = abs(vec2(n - s, e - w)) + 1e-4;
    vec3 neighbours = (along.x * (east + west) + along.y * (north + south)) / (2.0 * (along.x + along.y));
    bool edge = high - low >= max(0.04, high * 0.12);
    fragColor = vec4(edge ? mix(middle, neighbours, 0.5) : middle, 1.0);
}
)";

}  // namespace platform::gfx::shaders
