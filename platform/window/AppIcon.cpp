/*
 * Paints a picture from simple shapes placed in a unit square, so the same drawing works at any
 * pixel size. For each sample point the shapes are tested by signed distance and layered back to
 * front; only the sign of a distance matters. The samples of a pixel are then averaged, which is
 * where smooth edges come from, and stored as 8-bit RGBA.
 */
#include "platform/window/AppIcon.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace platform {
namespace {

// Signed distance to a rounded box centred at `centre` (negative inside).
float RoundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
    // half includes the rounding: the box is shrunk by radius and the distance then grown back by
    // it. With half 0.46 and radius 0.16, a point 0.46 to the right of the centre has q.x = 0.16
    // and a negative q.y, so the result is 0.16 - 0.16 = 0, on the edge.
    const glm::vec2 q = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Circle(glm::vec2 p, glm::vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

// The bucket's body narrows towards its foot.
float Bucket(glm::vec2 p) {
    // The half width goes from 0.27 at the top to 0.22 at the foot, 0.245 midway at y = 0.61. The
    // result is negative only between the sides and between top and bottom; outside it is not an
    // exact distance, which is enough for a test of its sign.
    const float top = 0.40f, bottom = 0.82f;
    const float t = std::clamp((p.y - top) / (bottom - top), 0.0f, 1.0f);
    const float half = 0.27f - 0.05f * t;
    const float side = std::abs(p.x - 0.5f) - half;
    const float vertical = std::max(top - p.y, p.y - bottom);
    return std::max(side, vertical);
}

// Shade passes opaque colours and a coverage of 0 or 1, so here a layer either replaces what lies
// under it or leaves it alone.
glm::vec4 Over(glm::vec4 under, glm::vec4 colour, float coverage) {
    const float a = colour.w * coverage;
    return glm::vec4(glm::vec3(under) * (1.0f - a) + glm::vec3(colour) * a, under.w + a * (1.0f - under.w));
}

// The colour of one point of the unit square, y down.
glm::vec4 Shade(glm::vec2 p) {
    const glm::vec4 tileTop(1.00f, 0.72f, 0.30f, 1.0f), tileBottom(0.95f, 0.42f, 0.25f, 1.0f);
    const glm::vec4 white(0.98f, 0.97f, 0.94f, 1.0f), paint(0.16f, 0.55f, 0.95f, 1.0f);
    const glm::vec4 rim(0.80f, 0.80f, 0.82f, 1.0f), handle(0.35f, 0.22f, 0.14f, 1.0f);
    glm::vec4 c(0.0f);
    auto inside = [](float distance) { return distance <= 0.0f ? 1.0f : 0.0f; };
    c = Over(c, glm::mix(tileTop, tileBottom, p.y),
             inside(RoundedBox(p, {0.5f, 0.5f}, {0.46f, 0.46f}, 0.16f)));
    // The brush leans over the bucket: a wooden handle and a paint-soaked tip.
    const glm::vec2 axis = glm::normalize(glm::vec2(0.45f, -0.9f));
    const glm::vec2 rel = p - glm::vec2(0.62f, 0.36f);
    // Position in the brush's own frame: along runs up the handle (y is down, so the axis has a
    // negative y), across is the distance from its centre line.
    const float along = glm::dot(rel, axis), across = std::abs(rel.x * axis.y - rel.y * axis.x);
    // The handle spans along 0.04 to 0.30 and the tip -0.08 to 0.06, so the tip is painted over
    // the handle's lower end. The bucket comes next and hides the bottom of the tip.
    c = Over(c, handle, inside(std::max(across - 0.035f, std::abs(along - 0.17f) - 0.13f)));
    c = Over(c, paint, inside(std::max(across - 0.06f, std::abs(along + 0.01f) - 0.07f)));
    c = Over(c, white, inside(Bucket(p)));
    c = Over(c, rim, inside(RoundedBox(p, {0.5f, 0.405f}, {0.29f, 0.035f}, 0.03f)));
    // Paint spills over the rim in drips.
    c = Over(c, paint, inside(RoundedBox(p, {0.5f, 0.47f}, {0.24f, 0.03f}, 0.02f)));
    // Each drip holds x, the y of its round end and that end's radius. A strip two thirds as wide
    // joins the end to the spill at y = 0.47; for the first, it runs from 0.47 to 0.56.
    for (const glm::vec3 drip :
         {glm::vec3(0.36f, 0.56f, 0.035f), glm::vec3(0.55f, 0.62f, 0.04f), glm::vec3(0.66f, 0.54f, 0.03f)}) {
        c = Over(c, paint,
                 inside(RoundedBox(p, {drip.x, (0.47f + drip.y) / 2.0f},
                                   {drip.z / 1.5f, (drip.y - 0.47f) / 2.0f}, 0.01f)));
        c = Over(c, paint, inside(Circle(p, {drip.x, drip.y}, drip.z)));
    }
    return c;
}

}  // namespace

gfx::Image DrawAppIcon(int size) {
    gfx::Image image;
    image.width = image.height = std::max(size, 1);
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    // 4 x 4 samples a pixel keep the edges smooth at 16 pixels too.
    constexpr int kSamples = 4;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid within the pixel: at size 16 the
                    // first is at 0.125 / 16.
                    const glm::vec2 p((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) /
                                          static_cast<float>(image.width),
                                      (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) /
                                          static_cast<float>(image.height));
                    const glm::vec4 c = Shade(p);
                    // Colours are weighted by alpha so that empty samples, which are black, don't
                    // darken the edge. A pixel half covered by the tile keeps the tile's full
                    // colour and gets alpha 0.5, stored as 128.
                    sum += glm::vec4(glm::vec3(c) * c.w, c.w);
                }
            }
            sum /= static_cast<float>(kSamples * kSamples);
            // Undoes the weighting; a wholly empty pixel has no weight to divide by and stays
            // black.
            const glm::vec3 colour = sum.w > 0.0f ? glm::vec3(sum) / sum.w : glm::vec3(0.0f);
            std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            for (int i = 0; i < 3; ++i)
                out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(colour[i], 0.0f, 1.0f) * 255.0f));
            out[3] = static_cast<std::uint8_t>(std::lround(std::clamp(sum.w, 0.0f, 1.0f) * 255.0f));
        }
    }
    return image;
}

}  // namespace platform
