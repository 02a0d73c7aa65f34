// Shapes of the interface: rounded boxes with soft shadows, a darker lip and a gloss for raised
// buttons, fills for progress (cut horizontally, vertically or radially) and slider bars.

#include <algorithm>
#include <array>
#include <cmath>

#include <imgui.h>

#include "platform/ui/UiDraw.h"

namespace platform::ui_draw {

namespace {

constexpr float kPi = 3.14159265358979f;

ImVec2 V(glm::vec2 v) {
    return ImVec2(v.x, v.y);
}

// Half the shorter side is the largest radius at which opposite corners do not overlap: 30 for a
// box of 200 by 60. An inverted box gives 0.
float MaxRadius(const Box& box) {
    return std::max(0.0f, std::min(box.size().x, box.size().y) * 0.5f);
}

glm::vec4 Shade(glm::vec4 colour, float factor) {
    return glm::vec4(glm::vec3(colour) * factor, colour.w);
}

// Where a ray from the box's centre at `angle` (0 = right, growing clockwise on screen) meets
// the edge.
glm::vec2 EdgePoint(const Box& box, float angle) {
    // The ray leaves through whichever side it reaches first, hence the smaller of two distances.
    // In a box of 200 by 100, a ray at 45 degrees would need 141 to reach the right side but 71 to
    // the bottom, so it ends at the bottom. The thresholds avoid dividing by zero along an axis.
    const glm::vec2 half = box.size() * 0.5f;
    const glm::vec2 direction(std::cos(angle), std::sin(angle));
    float reach = 1e9f;
    if (std::abs(direction.x) > 1e-6f)
        reach = std::min(reach, half.x / std::abs(direction.x));
    if (std::abs(direction.y) > 1e-6f)
        reach = std::min(reach, half.y / std::abs(direction.y));
    return box.center() + direction * reach;
}

// A clockwise pie from the top, cut by the box's edges; textured by `uv` over the whole box.
void RadialFan(ImDrawList& list, const Box& box, float amount, ImU32 colour, glm::vec2 uvMin, glm::vec2 uvMax,
               bool flat) {
    constexpr int kSteps = 64;
    // Room for the 65 evenly spaced angles and up to 4 corners; raising kSteps raises it too.
    std::array<float, kSteps + 6> angles{};
    int count = 0;
    const float start = -kPi * 0.5f;
    // Angles grow clockwise from the top: an amount of 0.25 sweeps from -90 to 0 degrees, from the
    // top to the right.
    const float end = start + 2.0f * kPi * amount;
    for (int i = 0; i <= kSteps; ++i) {
        const float angle = start + (end - start) * static_cast<float>(i) / kSteps;
        angles[static_cast<std::size_t>(count++)] = angle;
    }
    // The corners, so the cut follows the box exactly.
    const glm::vec2 half = box.size() * 0.5f;
    // atan2 places the top left corner before the start angle, at -135 degrees in a square. A full
    // turn is added so that it falls at 225, within the sweep from -90 to 270.
    for (float corner : {std::atan2(-half.y, half.x), std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                         std::atan2(-half.y, -half.x) + 2.0f * kPi}) {
        if (corner > start && corner < end)
            angles[static_cast<std::size_t>(count++)] = corner;
    }
    // The triangles join neighbouring rim points, so the added corners have to be sorted into
    // place.
    std::sort(angles.begin(), angles.begin() + count);

    // The atlas keeps one white pixel for flat colours, so an untextured fan can stay on the
    // shared texture.
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    auto uvAt = [&](glm::vec2 p) {
        if (flat)
            return white;
        const glm::vec2 t = (p - box.min) / glm::max(box.size(), glm::vec2(1e-6f));
        return V(uvMin + t * (uvMax - uvMin));
    };
    // A rim of n points gives n - 1 triangles around the centre. Half a turn of a square has 65
    // steps and 2 corners: 67 points, 198 indices, 68 vertices. The writes below must match these
    // counts exactly.
    list.PrimReserve((count - 1) * 3, count + 1);
    // Read after PrimReserve, which may restart the numbering when 16-bit indices run out, and
    // before the first vertex is written, which advances it.
    const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    list.PrimWriteVtx(V(box.center()), uvAt(box.center()), colour);
    for (int i = 0; i < count; ++i) {
        const glm::vec2 p = EdgePoint(box, angles[static_cast<std::size_t>(i)]);
        list.PrimWriteVtx(V(p), uvAt(p), colour);
    }
    for (int i = 0; i + 1 < count; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
    }
}

// The part of the box a linear fill shows.
Box LinearCut(const Box& box, FillMethod method, float amount) {
    // Horizontal fills grow from the left, any other method from the bottom up. Since y grows
    // downwards, the vertical case moves the top edge: a box from 200 to 300 at 0.3 starts at 270.
    Box cut = box;
    if (method == FillMethod::Horizontal)
        cut.max.x = box.min.x + box.size().x * amount;
    else
        cut.min.y = box.max.y - box.size().y * amount;
    return cut;
}

}  // namespace

unsigned Pack(glm::vec4 colour) {
    const glm::vec4 c = glm::clamp(colour, glm::vec4(0.0f), glm::vec4(1.0f));
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w));
}

// Moves the colour three quarters of the way to its own brightness in grey, darkens it by a tenth
// and cuts alpha to 70%. Pure red has a grey of 0.3 and becomes about (0.43, 0.20, 0.20).
glm::vec4 DisabledLook(glm::vec4 colour) {
    const float grey = glm::dot(glm::vec3(colour), glm::vec3(0.3f, 0.59f, 0.11f));
    const glm::vec3 muted = glm::mix(glm::vec3(colour), glm::vec3(grey), 0.75f) * 0.9f;
    return glm::vec4(muted, colour.w * 0.7f);
}

// The smaller ratio makes the whole picture fit, centred in the box: 64 by 64 pixels in 200 by 100
// are scaled by 1.5625 to 100 by 100. A picture without a size leaves the box as it is.
Box FitAspect(const Box& box, glm::vec2 pixels) {
    if (pixels.x <= 0.0f || pixels.y <= 0.0f)
        return box;
    const glm::vec2 size = box.size();
    const float scale = std::min(size.x / pixels.x, size.y / pixels.y);
    const glm::vec2 fitted = pixels * scale;
    return Box{box.center() - fitted * 0.5f, box.center() + fitted * 0.5f};
}

void Shadow(ImDrawList& list, const Box& box, float radius, float size, float alpha) {
    if (size <= 0.0f || alpha <= 0.0f)
        return;
    // A blur without a blur pass: the shadow's core, then rings growing outwards and fading.
    // Only the core is filled (the shape covers most of it), which keeps the fill cost low on
    // software rasterisers.
    constexpr int kRings = 6;
    // The whole shadow is shifted down, as if lit from above.
    const glm::vec2 drop(0.0f, size * 0.45f);
    const float step = size / kRings;
    // The value is negative, so subtracting it from min and adding it to max shrinks the core:
    // with size 10 it lies 3 pixels inside the box on each side.
    const glm::vec2 core(-size * 0.3f);
    list.AddRectFilled(V(box.min - core + drop), V(box.max + core + drop),
                       Pack(glm::vec4(0.05f, 0.05f, 0.12f, alpha * 0.3f)),
                       std::max(0.0f, radius - size * 0.3f));
    for (int i = 0; i < kRings; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / kRings;
        // Rings start at the core's edge and are one step wide, so they meet without gaps. With
        // size 10 their middles run from about -2.2 to 6.2 pixels around the box, and the squared
        // falloff leaves the last one almost invisible.
        const float spread = -size * 0.3f + step * (static_cast<float>(i) + 0.5f);
        const float ringAlpha = alpha * 0.3f * (1.0f - t) * (1.0f - t);
        const glm::vec2 grow(spread);
        list.AddRect(V(box.min - grow + drop), V(box.max + grow + drop),
                     Pack(glm::vec4(0.05f, 0.05f, 0.12f, ringAlpha)), std::max(0.0f, radius + spread), 0,
                     step);
    }
}

// Paints from back to front: shadow, lip, body, gloss, outline. The lip and gloss belong to flat
// shapes and are left out when there is a sprite.
void Shape(ImDrawList& list, const Box& box, const ShapeLook& look, const Sprite* sprite) {
    const glm::vec2 size = box.size();
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    const float radius = std::clamp(look.radius, 0.0f, MaxRadius(box));
    // A shape that is not a fill counts as full. An empty fill is still drawn if it has an
    // outline, so that its frame stays visible.
    const float amount = look.filled ? std::clamp(look.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (amount <= 0.0f && look.outlineWidth <= 0.0f)
        return;
    // A partial fill casts no shadow, since the shadow of the whole box would show through the
    // empty part.
    if (look.shadow > 0.0f && !look.filled)
        Shadow(list, box, radius, look.shadow, look.color.w);

    Box body = box;
    // The darker box covers the full height and the body is then shortened from below, so a strip
    // of it shows as the lip. The lip takes at most 40% of the height: a bevel of 12 on a box 20
    // high gives 8.
    if (look.bevel > 0.0f && !sprite) {
        list.AddRectFilled(V(box.min), V(box.max), Pack(Shade(look.color, 0.72f)), radius);
        body.max.y -= std::min(look.bevel, size.y * 0.4f);
    }
    const ImU32 colour = Pack(look.color);
    const bool radial = look.filled && look.fillMethod == FillMethod::Radial360;
    // Linear fills are cut by clipping and not by shrinking the box, which would squeeze the
    // picture and round the cut edge.
    const bool cut = look.filled && !radial && amount < 1.0f;
    if (cut) {
        // The fraction is measured on the whole box, lip included: 30% of a box 100 high is 30
        // pixels even if the body is 90.
        const Box shown = LinearCut(look.bevel > 0.0f && !sprite ? box : body, look.fillMethod, amount);
        list.PushClipRect(V(shown.min), V(shown.max), true);
    }
    if (amount > 0.0f) {
        if (sprite) {
            // A full radial fill takes the ordinary path below, which keeps the rounded corners;
            // the fan follows the square edges of the box.
            if (radial && amount < 1.0f) {
                // RadialFan writes raw vertices under the list's current texture, so the sprite's
                // has to be pushed around it. The AddImage calls switch textures themselves.
                list.PushTextureID(sprite->texture);
                RadialFan(list, body, amount, colour, sprite->uvMin, sprite->uvMax, false);
                list.PopTextureID();
            } else if (radius > 0.0f) {
                list.AddImageRounded(sprite->texture, V(body.min), V(body.max), V(sprite->uvMin),
                                     V(sprite->uvMax), colour, radius);
            } else {
                list.AddImage(sprite->texture, V(body.min), V(body.max), V(sprite->uvMin), V(sprite->uvMax),
                              colour);
            }
        } else if (radial && amount < 1.0f) {
            RadialFan(list, body, amount, colour, {}, {}, true);
        } else {
            list.AddRectFilled(V(body.min), V(body.max), colour, radius);
            if (look.bevel > 0.0f) {
                // A soft highlight over the upper part, as on glossy mobile buttons.
                const float inset = std::min(size.x, size.y) * 0.08f;
                const Box gloss{body.min + glm::vec2(inset), {body.max.x - inset, body.center().y}};
                list.AddRectFilled(V(gloss.min), V(gloss.max),
                                   Pack(glm::vec4(1.0f, 1.0f, 1.0f, 0.16f * look.color.w)),
                                   std::max(0.0f, radius - inset), ImDrawFlags_RoundCornersTop);
            }
        }
    }
    // Removed before the outline is drawn, so a partly filled shape still has its whole frame.
    if (cut)
        list.PopClipRect();
    if (look.outlineWidth > 0.0f) {
        // ImGui centres a line on its path. Moving the path in by half the width keeps the outline
        // within the box: 4 pixels wide, it runs 2 pixels inside, with the radius reduced to
        // match.
        const glm::vec2 inset(look.outlineWidth * 0.5f);
        list.AddRect(V(box.min + inset), V(box.max - inset), Pack(look.outlineColor),
                     std::max(0.0f, radius - inset.x), 0, look.outlineWidth);
    }
}

// Paints the track, the filled bar with its gloss, then the knob if asked for. If the padding
// leaves no room inside, the track alone is drawn.
void SliderBar(ImDrawList& list, const Box& box, float fraction, glm::vec4 background, glm::vec4 fill,
               float padding, bool handle) {
    const glm::vec2 size = box.size();
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    list.AddRectFilled(V(box.min), V(box.max), Pack(background), MaxRadius(box));
    const Box inner{box.min + glm::vec2(padding), box.max - glm::vec2(padding)};
    const glm::vec2 innerSize = inner.size();
    if (innerSize.x <= 0.0f || innerSize.y <= 0.0f)
        return;
    const float end = inner.min.x + innerSize.x * fraction;
    // Nothing is filled at 0. Above it the bar is widened to its height if there is room: in an
    // inner area of 200 by 20, a fraction of 0.02 would be 4 pixels and is drawn as 20.
    if (fraction > 0.0f) {
        // Never thinner than it is tall, so a small amount still reads as a rounded pill.
        const Box bar{inner.min,
                      {std::min(inner.max.x, std::max(end, inner.min.x + innerSize.y)), inner.max.y}};
        const float radius = MaxRadius(bar);
        list.AddRectFilled(V(bar.min), V(bar.max), Pack(fill), radius);
        const float inset = innerSize.y * 0.18f;
        const Box gloss{{bar.min.x + radius * 0.6f, bar.min.y + inset},
                        {bar.max.x - radius * 0.6f, bar.min.y + innerSize.y * 0.42f}};
        // The gloss starts and ends 60% of the radius in from the bar's ends, which can leave it
        // no width in a very narrow bar.
        if (gloss.size().x > 0.0f)
            list.AddRectFilled(V(gloss.min), V(gloss.max), Pack(glm::vec4(1.0f, 1.0f, 1.0f, 0.3f * fill.w)),
                               gloss.size().y * 0.5f);
    }
    if (handle) {
        // The knob marks the true value, not the widened bar, and its centre stays within the
        // inner area at both ends.
        const glm::vec2 centre(std::clamp(end, inner.min.x, inner.max.x), box.center().y);
        // Makes the knob 1.24 times as tall as the track, so it sticks out above and below.
        const float radius = size.y * 0.62f;
        const Box knob{centre - glm::vec2(radius), centre + glm::vec2(radius)};
        Shadow(list, knob, radius, radius * 0.35f, fill.w);
        list.AddCircleFilled(V(centre), radius, Pack(glm::vec4(1.0f, 1.0f, 1.0f, fill.w)));
        list.AddCircleFilled(V(centre), radius * 0.45f, Pack(fill));
    }
}

}  // namespace platform::ui_draw
