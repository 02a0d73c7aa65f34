#pragma once
// The rich-text tags of labels: <b>...</b>, <color=#rrggbb>...</color> (or #rrggbbaa) and
// <size=N>...</size> (N in units), nested freely. A tag that is not one of these, is malformed
// or does not close the innermost open tag is shown as written.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace platform {

struct TextStyle {
    float size = 36.0f;
    glm::vec4 color{1.0f};
    bool bold = false;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A stretch of text in one style; it may hold line breaks ('\n').
struct TextRun {
    std::string text;
    TextStyle style;
};

// Runs in order; neighbours always differ in style, and none is empty.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);
// The text without its tags (what a reader sees).
std::string PlainText(std::string_view text);

}  // namespace platform
