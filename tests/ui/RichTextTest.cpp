// Rich-text tags of labels: bold, colour and size, nested; anything else shows as written.

#include "platform/ui/RichText.h"

#include <cstdio>
#include <string>

#include <ostream>

#include <gtest/gtest.h>

namespace {

using platform::ParseRichText;
using platform::TextRun;
using platform::TextStyle;

// Describe leaves out whatever equals this style, so the expected strings below depend on these
// values: a tag that asked for size 36 or opaque white would not show up in them.
const TextStyle kBase{36.0f, glm::vec4(1.0f), false};

// "text{b,s=20,c=ff0000ff}" per run, only what differs from the base style, runs split by '|'.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& run : runs) {
        // The bar goes in only once something has been written, so an empty, unstyled first run
        // leaves no trace. The Empty case therefore passes for no runs as well as for one empty
        // run.
        if (!out.empty())
            out += "|";
        out += run.text;
        std::string style;
        // Joins the parts with commas in a fixed order, bold, size, colour, whatever the order of
        // the tags in the text.
        auto add = [&style](const std::string& part) { style += (style.empty() ? "" : ",") + part; };
        if (run.style.bold)
            add("b");
        // The cast drops any fraction, so a size of 20.5 would read as s=20.
        if (run.style.size != kBase.size)
            add("s=" + std::to_string(static_cast<int>(run.style.size)));
        if (run.style.color != kBase.color) {
            // Eight hex digits and the closing zero.
            char hex[9];
            // Channels run from 0 to 1. The added half rounds to the nearest byte: 0x80 is stored
            // as 128 / 255, and if that times 255 came out a hair below 128, plain truncation
            // would print 7f.
            std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x",
                          static_cast<int>(run.style.color.x * 255.0f + 0.5f),
                          static_cast<int>(run.style.color.y * 255.0f + 0.5f),
                          static_cast<int>(run.style.color.z * 255.0f + 0.5f),
                          static_cast<int>(run.style.color.w * 255.0f + 0.5f));
            add(std::string("c=") + hex);
        }
        if (!style.empty())
            out += "{" + style + "}";
    }
    return out;
}

// The expected runs are written in Describe's notation, so one string comparison checks both how
// the text is split and the style of each run.
struct RichCase {
    const char* name;
    const char* text;
    const char* runs;
    friend void PrintTo(const RichCase& c, std::ostream* out) { *out << c.name; }
};

class RichTextTable : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTable, ParsesIntoStyledRuns) {
    EXPECT_EQ(Describe(ParseRichText(GetParam().text, kBase)), GetParam().runs);
}

// Styles nest like a stack. In Nested, closing the size returns to bold alone for b, and closing
// bold returns to the base for c. In OnlyTheInnermostCloses the colour is innermost when </b>
// arrives, so that tag stays as text within the coloured run; </color> then matches, and y is
// still bold because bold never closed. Rejected tags split nothing: they stay in the run around
// them, letter for letter.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextTable,
    ::testing::Values(RichCase{"Plain", "LEVEL 7", "LEVEL 7"}, RichCase{"Empty", "", ""},
                      RichCase{"Bold", "<b>Lvl</b> 5", "Lvl{b}| 5"},
                      RichCase{"Colour", "+<color=#FFD400>25</color>", "+|25{c=ffd400ff}"},
                      RichCase{"ColourWithAlpha", "<color=#ff000080>x</color>", "x{c=ff000080}"},
                      RichCase{"Size", "<size=48>BIG</size>!", "BIG{s=48}|!"},
                      RichCase{"Nested", "<b><size=20>a</size>b</b>c", "a{b,s=20}|b{b}|c"},
                      RichCase{"SameStyleMerges", "<b>a</b><b>b</b>", "ab{b}"},
                      RichCase{"UnclosedRunsToTheEnd", "<b>tap to start", "tap to start{b}"},
                      RichCase{"LineBreaksStay", "<b>WIN</b>\n+10", "WIN{b}|\n+10"},
                      RichCase{"UnknownTagShows", "<i>x</i>", "<i>x</i>"},
                      RichCase{"ColourByNameShows", "<color=red>x</color>", "<color=red>x</color>"},
                      RichCase{"BadHexShows", "<color=#12345G>x", "<color=#12345G>x"},
                      RichCase{"BadSizesShow", "<size=0>a<size=-3>b<size=big>c<size=12px>d",
                               "<size=0>a<size=-3>b<size=big>c<size=12px>d"},
                      RichCase{"CloseWithoutOpenShows", "a</b>b", "a</b>b"},
                      RichCase{"OnlyTheInnermostCloses", "<b><color=#00ff00>x</b></color>y",
                               "x</b>{b,c=00ff00ff}|y{b}"},
                      RichCase{"LoneBracketsShow", "1 < 2 > 0 <", "1 < 2 > 0 <"},
                      RichCase{"EmptyTagShows", "<>", "<>"}),
    [](const auto& param) { return std::string(param.param.name); });

// Tags that ParseRichText would show as written must survive here too, so the trailing <i> stays,
// as does the space between the two styled words.
TEST(RichText, PlainTextDropsTheTagsOnly) {
    EXPECT_EQ(platform::PlainText("<b>LEVEL</b> <size=50><color=#ffffff>7</color></size> <i>"),
              "LEVEL 7 <i>");
}

}  // namespace
