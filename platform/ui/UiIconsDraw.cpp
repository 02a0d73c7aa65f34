// The interface's built-in icons, drawn as vector shapes so they stay crisp at any size: the
// coin of the money counter and the small set a mobile game's panels need.

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include <imgui.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/ui/UiDraw.h"

namespace platform::ui_draw {

namespace {

constexpr float kPi = 3.14159265358979f;

ImVec2 V(glm::vec2 v) {
    return ImVec2(v.x, v.y);
}

// Multiplies channel by channel, so a white icon colour leaves `rgb` as written. The alphas
// multiply too: an icon alpha of 0.5 with `alpha` 0.8 gives 0.4.
glm::vec4 Tint(glm::vec4 icon, glm::vec3 rgb, float alpha = 1.0f) {
    // Coloured parts keep their own hue; the icon's colour tints them and carries the alpha.
    return glm::vec4(rgb * glm::vec3(icon), icon.w * alpha);
}

// Icons are drawn in a unit square (0..1, y down) mapped onto the largest square in the box.
struct Square {
    // Top-left corner in screen pixels. P adds it and L only scales, so positions go through P,
    // while radii and thicknesses go through L.
    glm::vec2 origin;
    float side;
    glm::vec2 P(float x, float y) const { return origin + glm::vec2(x, y) * side; }
    float L(float length) const { return length * side; }
};

// `centre`, `outer` and `inner` are fractions of the square and are mapped to pixels here, unlike
// RoundLine, which takes pixels.
void Star(ImDrawList& list, const Square& s, glm::vec2 centre, float outer, float inner, ImU32 colour) {
    std::array<ImVec2, 10> points;
    for (int i = 0; i < 10; ++i) {
        // Starts at -90 degrees, straight up because y grows downwards, and advances 36 degrees
        // clockwise. Even points are therefore tips and odd ones the notches between them.
        const float angle = -kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
        const float reach = (i % 2 == 0) ? outer : inner;
        points[static_cast<std::size_t>(i)] =
            V(s.P(centre.x + reach * std::cos(angle), centre.y + reach * std::sin(angle)));
    }
    // A star is not convex: the centre pentagon and five tips.
    std::array<ImVec2, 5> core;
    // The notches are points 1, 3, 5, 7 and 9, still in clockwise order. ImGui's anti-aliased
    // fills expect that winding, and the other polygons here keep it too.
    for (int i = 0; i < 5; ++i)
        core[static_cast<std::size_t>(i)] = points[static_cast<std::size_t>(2 * i + 1)];
    list.AddConvexPolyFilled(core.data(), 5, colour);
    for (int i = 0; i < 5; ++i) {
        // Adding 9 modulo 10 steps back one point without going negative: for i = 0 the triangle
        // is 9, 0, 1, the top tip with the notch on either side.
        const ImVec2 tip[3] = {points[static_cast<std::size_t>((2 * i + 9) % 10)],
                               points[static_cast<std::size_t>(2 * i)],
                               points[static_cast<std::size_t>(2 * i + 1)]};
        list.AddConvexPolyFilled(tip, 3, colour);
    }
}

// ImGui ends a line flat, so a disc of half the thickness rounds each end and lengthens the stroke
// by that much.
void RoundLine(ImDrawList& list, glm::vec2 a, glm::vec2 b, float thickness, ImU32 colour) {
    list.AddLine(V(a), V(b), colour, thickness);
    list.AddCircleFilled(V(a), thickness * 0.5f, colour);
    list.AddCircleFilled(V(b), thickness * 0.5f, colour);
}

void Coin(ImDrawList& list, const Square& s, glm::vec4 c) {
    const glm::vec2 centre = s.P(0.5f, 0.5f);
    // The coin is painted back to front. This dark disc sits 0.05 lower than the equal one drawn
    // next, so it shows only as a crescent along the bottom, giving the coin its thickness.
    list.AddCircleFilled(V(centre + glm::vec2(0.0f, s.L(0.05f))), s.L(0.47f),
                         Pack(Tint(c, {0.71f, 0.42f, 0.05f})));
    list.AddCircleFilled(V(centre), s.L(0.47f), Pack(Tint(c, {0.93f, 0.62f, 0.10f})));
    // The face is 0.07 smaller in radius than the disc under it, which leaves that disc visible as
    // a rim.
    list.AddCircleFilled(V(centre), s.L(0.40f), Pack(Tint(c, {1.0f, 0.80f, 0.20f})));
    // A segment count of 0 lets ImGui choose one to suit the radius.
    list.AddCircle(V(centre), s.L(0.335f), Pack(Tint(c, {0.93f, 0.62f, 0.10f})), 0, s.L(0.035f));
    // Centred slightly low because a five-pointed star reaches its full radius upwards but only
    // about 0.81 of it downwards. Here it spans y 0.32 to 0.68, which looks centred.
    Star(list, s, {0.5f, 0.52f}, 0.2f, 0.085f, Pack(Tint(c, {0.93f, 0.60f, 0.08f})));
    // A bright glint on the upper left edge.
    list.PathArcTo(V(centre), s.L(0.43f), kPi * 1.08f, kPi * 1.42f, 12);
    // Strokes the arc and empties the list's path, ready for the next one. The stroke covers radii
    // of about 0.41 to 0.45, so the glint stays on the rim between 0.40 and 0.47.
    list.PathStroke(Pack(Tint(c, {1.0f, 1.0f, 0.9f}, 0.8f)), 0, s.L(0.045f));
}

void Gear(ImDrawList& list, const Square& s, ImU32 colour) {
    const glm::vec2 centre = s.P(0.5f, 0.5f);
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        const float angle = static_cast<float>(i) * 2.0f * kPi / kTeeth;
        const glm::vec2 along(std::cos(angle), std::sin(angle));
        // `along` turned a quarter clockwise on screen. The tooth is a trapezoid whose root is 1.2
        // times as wide as its tip.
        const glm::vec2 across(-along.y, along.x);
        const float inner = s.L(0.28f);
        const float outer = s.L(0.46f);
        const float half = s.L(0.075f);
        const ImVec2 tooth[4] = {
            V(centre + along * inner - across * half * 1.2f), V(centre + along * outer - across * half),
            V(centre + along * outer + across * half), V(centre + along * inner + across * half * 1.2f)};
        list.AddConvexPolyFilled(tooth, 4, colour);
    }
    // The ring is centred on its radius and covers 0.18 to 0.32. The teeth start at 0.28, inside
    // it, so no gap shows at their roots, and the middle stays open as the hole.
    list.AddCircle(V(centre), s.L(0.25f), colour, 0, s.L(0.14f));
}

void Sound(ImDrawList& list, const Square& s, ImU32 colour) {
    const ImVec2 body[4] = {V(s.P(0.12f, 0.38f)), V(s.P(0.30f, 0.38f)), V(s.P(0.30f, 0.62f)),
                            V(s.P(0.12f, 0.62f))};
    list.AddConvexPolyFilled(body, 4, colour);
    // Starts at 0.28, a little inside the body's right edge at 0.30, so that no seam shows between
    // the two.
    const ImVec2 cone[4] = {V(s.P(0.28f, 0.38f)), V(s.P(0.52f, 0.18f)), V(s.P(0.52f, 0.82f)),
                            V(s.P(0.28f, 0.62f))};
    list.AddConvexPolyFilled(cone, 4, colour);
    for (float reach : {0.16f, 0.30f}) {
        // Angle 0 points right, so each wave spans 54 degrees above and below the axis of the
        // cone's mouth.
        list.PathArcTo(V(s.P(0.52f, 0.5f)), s.L(reach), -kPi * 0.3f, kPi * 0.3f, 10);
        list.PathStroke(colour, 0, s.L(0.07f));
    }
}

void Vibration(ImDrawList& list, const Square& s, ImU32 colour) {
    // The first 0.07 is the corner radius and the last is the line thickness; the 0 between them
    // is the flags.
    list.AddRect(V(s.P(0.33f, 0.14f)), V(s.P(0.67f, 0.86f)), colour, s.L(0.07f), 0, s.L(0.07f));
    list.AddRectFilled(V(s.P(0.45f, 0.74f)), V(s.P(0.55f, 0.78f)), colour, s.L(0.02f));
    // The sign mirrors the zigzag: on the right x runs 0.79, 0.85, 0.778, 0.85 and on the left
    // 0.21, 0.15, 0.222, 0.15.
    for (float side : {-1.0f, 1.0f}) {
        const float x = 0.5f + side * 0.29f;
        const float w = side * 0.06f;
        const ImVec2 zig[4] = {V(s.P(x, 0.30f)), V(s.P(x + w, 0.42f)), V(s.P(x - w * 0.2f, 0.58f)),
                               V(s.P(x + w, 0.70f))};
        list.AddPolyline(zig, 4, colour, 0, s.L(0.06f));
    }
}

void Home(ImDrawList& list, const Square& s, ImU32 colour) {
    const ImVec2 roof[3] = {V(s.P(0.5f, 0.12f)), V(s.P(0.9f, 0.5f)), V(s.P(0.1f, 0.5f))};
    list.AddConvexPolyFilled(roof, 3, colour);
    // The walls begin at 0.46, above the roof's base at 0.5, which hides their rounded upper
    // corners under the roof.
    list.AddRectFilled(V(s.P(0.22f, 0.46f)), V(s.P(0.78f, 0.88f)), colour, s.L(0.04f));
}

void Arrow(ImDrawList& list, const Square& s, ImU32 colour) {
    list.AddRectFilled(V(s.P(0.14f, 0.40f)), V(s.P(0.56f, 0.60f)), colour, s.L(0.05f));
    // The head starts at 0.50 while the shaft runs on to 0.56, so the shaft's rounded end is
    // covered.
    const ImVec2 head[3] = {V(s.P(0.50f, 0.18f)), V(s.P(0.88f, 0.5f)), V(s.P(0.50f, 0.82f))};
    list.AddConvexPolyFilled(head, 3, colour);
}

}  // namespace

// Matching is exact and case-sensitive. The list must agree with the branches in Icon, which draws
// nothing for a name it does not handle.
bool IsIcon(std::string_view name) {
    constexpr std::array<std::string_view, 11> kIcons = {
        "Coin", "Circle", "Cross", "Check", "Gear", "Sound", "Vibration", "Home", "Play", "Star", "Arrow"};
    return std::find(kIcons.begin(), kIcons.end(), name) != kIcons.end();
}

void Icon(ImDrawList& list, std::string_view name, const Box& box, glm::vec4 colour) {
    // The shorter side decides: an 80 by 40 box gives a 40 pixel square that starts 20 pixels in
    // from the left.
    const float side = std::min(box.size().x, box.size().y);
    if (side <= 0.0f || colour.w <= 0.0f)
        return;
    const Square s{box.center() - glm::vec2(side * 0.5f), side};
    // One packed colour for the single-coloured icons. Coin takes the unpacked colour, because it
    // tints several shades of its own.
    const ImU32 flat = Pack(colour);
    if (name == "Coin") {
        Coin(list, s, colour);
    } else if (name == "Circle") {
        list.AddCircleFilled(V(s.P(0.5f, 0.5f)), s.L(0.5f), flat);
    } else if (name == "Cross") {
        RoundLine(list, s.P(0.22f, 0.22f), s.P(0.78f, 0.78f), s.L(0.14f), flat);
        RoundLine(list, s.P(0.78f, 0.22f), s.P(0.22f, 0.78f), s.L(0.14f), flat);
    } else if (name == "Check") {
        const ImVec2 tick[3] = {V(s.P(0.18f, 0.52f)), V(s.P(0.42f, 0.76f)), V(s.P(0.84f, 0.26f))};
        list.AddPolyline(tick, 3, flat, 0, s.L(0.14f));
        // A polyline's ends are flat, so discs of half its 0.14 thickness round the two outer
        // ends.
        list.AddCircleFilled(tick[0], s.L(0.07f), flat);
        list.AddCircleFilled(tick[2], s.L(0.07f), flat);
    } else if (name == "Gear") {
        Gear(list, s, flat);
    } else if (name == "Sound") {
        Sound(list, s, flat);
    } else if (name == "Vibration") {
        Vibration(list, s, flat);
    } else if (name == "Home") {
        Home(list, s, flat);
    } else if (name == "Play") {
        const ImVec2 triangle[3] = {V(s.P(0.28f, 0.16f)), V(s.P(0.86f, 0.5f)), V(s.P(0.28f, 0.84f))};
        list.AddConvexPolyFilled(triangle, 3, flat);
    } else if (name == "Star") {
        Star(list, s, {0.5f, 0.53f}, 0.48f, 0.2f, flat);
    } else if (name == "Arrow") {
        Arrow(list, s, flat);
    }
}

}  // namespace platform::ui_draw
