// Rich text laid out in lines with the baked interface fonts: each run picks the face (bold or
// not) and the nearest baked size at or above the size wanted, and lines share a baseline.

#include <algorithm>
#include <cfloat>
#include <vector>

#include <imgui.h>
#include <glm/common.hpp>

#include "platform/ui/UiDraw.h"

namespace platform::ui_draw {

namespace {

// A stretch of one run that stays on one line, drawn in one font and colour. begin and end point
// into the run's own text and nothing is copied, so the runs must stay alive and unmoved until
// drawing is done.
struct Piece {
    const ImFont* font = nullptr;
    float pixels = 0.0f;
    glm::vec4 colour{1.0f};
    const char* begin = nullptr;
    const char* end = nullptr;
    float width = 0.0f;
};

// An empty line has first equal to last, yet still takes up height through its ascent and descent.
struct Line {
    std::size_t first = 0;  // pieces [first, last)
    std::size_t last = 0;
    float width = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;  // below the baseline, positive
};

// Takes the first baked size that reaches 95% of the wanted one, which relies on the sizes being
// stored in ascending order. The slack avoids a jump to a much larger face for a tiny shortfall:
// for 20 pixels a 19.5 face passes, as the bar is 19. When none is large enough, the last face is
// used and scaled up.
const ImFont* Pick(const Fonts& fonts, bool bold, float pixels) {
    const auto& faces = bold ? fonts.bold : fonts.regular;
    for (int i = 0; i < Fonts::kSizes; ++i) {
        if (fonts.pixels[static_cast<std::size_t>(i)] >= pixels * 0.95f)
            return faces[static_cast<std::size_t>(i)];
    }
    return faces[Fonts::kSizes - 1];
}

}  // namespace

void Label(ImDrawList& list, const Fonts& fonts, const Box& box, std::string_view text,
           const LabelLook& look) {
    if (text.empty() || look.alpha <= 0.0f || !fonts.regular[0])
        return;
    const std::vector<TextRun> runs = ParseRichText(text, look.base);
    std::vector<Piece> pieces;
    std::vector<Line> lines(1);
    // The next line starts at the piece where this one stops, so the lines cover the pieces
    // without gap or overlap.
    auto closeLine = [&] {
        lines.back().last = pieces.size();
        lines.emplace_back();
        lines.back().first = pieces.size();
    };
    for (const TextRun& run : runs) {
        const float pixels = run.style.size * look.pixelsPerUnit;
        const ImFont* font = Pick(fonts, run.style.bold, pixels);
        const char* at = run.text.data();
        const char* end = at + run.text.size();
        // The test is <= so that a run ending in a newline gets one more pass with at equal to
        // end. That pass adds no piece but gives the new empty line this run's height: "a\n" makes
        // two lines, both with height.
        while (at <= end) {
            const char* stop = std::find(at, end, '\n');
            if (stop > at) {
                Piece piece{font, pixels, run.style.color, at, stop, 0.0f};
                // FLT_MAX and 0 switch off clipping and wrapping, so only newlines break a line.
                // The width is for the unshrunk size; the fit factor is applied later.
                piece.width = font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, at, stop).x;
                pieces.push_back(piece);
            }
            Line& line = lines.back();
            // The font's ascent and descent are stored for its baked size and must be scaled to
            // the wanted one. ImGui's descent is negative below the baseline, hence the minus
            // sign. The largest of each decides the line.
            const float scale = pixels / font->FontSize;
            line.ascent = std::max(line.ascent, font->Ascent * scale);
            line.descent = std::max(line.descent, -font->Descent * scale);
            if (stop == end)
                break;
            closeLine();
            at = stop + 1;
        }
    }
    lines.back().last = pieces.size();

    float widest = 0.0f;
    float height = 0.0f;
    for (Line& line : lines) {
        for (std::size_t i = line.first; i < line.last; ++i)
            line.width += pieces[i].width;
        widest = std::max(widest, line.width);
        height += line.ascent + line.descent;
    }
    // Widths and heights grow with the size in proportion, so one factor fits both.
    float fit = 1.0f;
    // Only ever shrinks. A text 200 wide and 40 high in a 100 by 30 box gives min(1, 0.5, 0.75) =
    // 0.5. The checks on widest and height keep the divisions from meeting zero.
    if (look.shrinkToFit && widest > 0.0f && height > 0.0f)
        fit = std::min({1.0f, box.size().x / widest, box.size().y / height});

    const float shadow = look.shadow * fit;
    const float outline = look.outlineWidth * fit;
    // The block is centred vertically, so text too tall for the box sticks out equally above and
    // below.
    float top = box.center().y - height * fit * 0.5f;
    for (const Line& line : lines) {
        const float baseline = top + line.ascent * fit;
        float x = box.min.x;
        if (look.alignment == TextAlignment::Center)
            x = box.center().x - line.width * fit * 0.5f;
        else if (look.alignment == TextAlignment::Right)
            x = box.max.x - line.width * fit;
        for (std::size_t i = line.first; i < line.last; ++i) {
            const Piece& piece = pieces[i];
            const float pixels = piece.pixels * fit;
            // AddText wants the top left corner, so each piece is raised by its own ascent from
            // the common baseline; this lets sizes mix on one line.
            const ImVec2 at(x, baseline - piece.font->Ascent * pixels / piece.font->FontSize);
            glm::vec4 colour = piece.colour;
            // Fades the colour before the shadow and outline read colour.w, so that all three fade
            // together.
            colour.w *= look.alpha;
            if (look.disabled)
                colour = DisabledLook(colour);
            // Shadow, then outline, then fill: later calls lie on top, so the letters cover the
            // middle of their own shadow and outline.
            if (shadow > 0.0f) {
                list.AddText(piece.font, pixels, ImVec2(at.x, at.y + shadow),
                             Pack(glm::vec4(0.0f, 0.0f, 0.1f, 0.35f * colour.w)), piece.begin, piece.end);
            }
            if (outline > 0.0f) {
                const ImU32 edge =
                    Pack(glm::vec4(glm::vec3(look.outlineColor), look.outlineColor.w * colour.w));
                // About 1/√2, which puts the diagonal copies as far from the letter as the
                // straight ones.
                constexpr float kDiagonal = 0.7071f;
                const glm::vec2 offsets[8] = {{1, 0},
                                              {-1, 0},
                                              {0, 1},
                                              {0, -1},
                                              {kDiagonal, kDiagonal},
                                              {-kDiagonal, kDiagonal},
                                              {kDiagonal, -kDiagonal},
                                              {-kDiagonal, -kDiagonal}};
                for (const glm::vec2& offset : offsets) {
                    list.AddText(piece.font, pixels,
                                 ImVec2(at.x + offset.x * outline, at.y + offset.y * outline), edge,
                                 piece.begin, piece.end);
                }
            }
            list.AddText(piece.font, pixels, at, Pack(colour), piece.begin, piece.end);
            x += piece.width * fit;
        }
        top += (line.ascent + line.descent) * fit;
    }
}

}  // namespace platform::ui_draw
