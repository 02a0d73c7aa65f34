/*
 * Turns tagged text into styled runs in one pass from left to right. Parser holds the current
 * style and a stack of open tags: Tag changes both, and Append adds characters to the last run or
 * starts a new one. Text that fails as a tag goes through Append like any other character, so
 * parsing never reports an error.
 */
#include "platform/ui/RichText.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace platform {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<glm::vec4> ParseColour(std::string_view text) {
    // Checking the length first makes the indexing safe and leaves whole pairs of digits after the
    // '#'.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    // Alpha starts at 1 and stays there when only six digits are given.
    glm::vec4 colour(1.0f);
    // "#ff8000" runs for i = 0 to 2; its middle pair "80" gives 8 * 16 + 0 = 128, stored as 128 /
    // 255, about 0.5.
    for (std::size_t i = 0; 2 * i + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0)
            return std::nullopt;
        colour[static_cast<glm::length_t>(i)] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return colour;
}

std::optional<float> ParseSize(std::string_view text) {
    float size = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    // The number must fill the whole text, so "12px" fails; from_chars also accepts "inf" and
    // "nan", which the finite check turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(size) || size <= 0.0f)
        return std::nullopt;
    return size;
}

enum class TagKind { Bold, Colour, Size };

// An open tag with the whole style from before it, so closing needs no knowledge of what the tag
// changed.
struct Open {
    TagKind kind;
    TextStyle before;
};

class Parser {
public:
    explicit Parser(const TextStyle& base) : style_(base) {}

    std::vector<TextRun> Run(std::string_view text) {
        std::size_t at = 0;
        while (at < text.size()) {
            if (text[at] == '<') {
                const std::size_t close = text.find('>', at + 1);
                // When this fails only the '<' is kept as text and the scan resumes right after
                // it, so in "<<b>" the second '<' still opens bold.
                if (close != std::string_view::npos && Tag(text.substr(at + 1, close - at - 1))) {
                    at = close + 1;
                    continue;
                }
            }
            Append(text[at]);
            ++at;
        }
        // Moves the result out, so a Parser serves one Run.
        return std::move(runs_);
    }

private:
    // Applies a known tag; false when the text between < and > is not one.
    bool Tag(std::string_view tag) {
        if (!tag.empty() && tag[0] == '/') {
            const std::string_view name = tag.substr(1);
            const std::optional<TagKind> kind = name == "b"       ? std::optional(TagKind::Bold)
                                                : name == "color" ? std::optional(TagKind::Colour)
                                                : name == "size"  ? std::optional(TagKind::Size)
                                                                  : std::nullopt;
            // Only the innermost open tag closes, as tags nest.
            if (!kind || open_.empty() || open_.back().kind != *kind)
                return false;
            style_ = open_.back().before;
            open_.pop_back();
            return true;
        }
        if (tag == "b") {
            open_.push_back({TagKind::Bold, style_});
            style_.bold = true;
            return true;
        }
        if (tag.starts_with("color=")) {
            const std::optional<glm::vec4> colour = ParseColour(tag.substr(6));
            if (!colour)
                return false;
            // The style is saved only after the value has parsed; a rejected tag must leave the
            // stack untouched.
            open_.push_back({TagKind::Colour, style_});
            style_.color = *colour;
            return true;
        }
        if (tag.starts_with("size=")) {
            const std::optional<float> size = ParseSize(tag.substr(5));
            if (!size)
                return false;
            open_.push_back({TagKind::Size, style_});
            style_.size = *size;
            return true;
        }
        return false;
    }

    void Append(char c) {
        // Comparing with the last run merges text across tags without effect: "a<b></b>c" gives
        // one run, "ac".
        if (runs_.empty() || !(runs_.back().style == style_))
            runs_.push_back(TextRun{std::string(), style_});
        runs_.back().text.push_back(c);
    }

    TextStyle style_;
    std::vector<Open> open_;
    std::vector<TextRun> runs_;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base) {
    return Parser(base).Run(text);
}

std::string PlainText(std::string_view text) {
    std::string plain;
    for (const TextRun& run : ParseRichText(text, TextStyle{}))
        plain += run.text;
    return plain;
}

}  // namespace platform
