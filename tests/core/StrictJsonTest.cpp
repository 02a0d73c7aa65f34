// Outside JSON read with the game's limits: what parses is exactly what the library would make
// of it, and what breaks a limit is refused with the reason.

#include <string>

#include <gtest/gtest.h>

#include "platform/core/StrictJson.h"

namespace {

// Nested(3) gives "[[[]]]": the innermost array is empty, and the depth equals the number of
// opening brackets.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(StrictJson, ParsesWhatTheLibraryParsesToTheSameValue) {
    // The count in the first text is the largest unsigned 64-bit value, 2 to the 64th minus 1,
    // which neither a signed integer nor a double can hold exactly.
    for (const char* text : {
             R"({"name": "Wall", "size": [1.5, 2, -3], "count": 18446744073709551615, "on": true,
                 "none": null, "nested": {"a": {"b": [[], {}, ""]}}, "text": "a\"b\u00e9\n"})",
             "[]", "  42 ", R"("plain")",
             R"([{"x": 1}, {"x": 1}])",  // the same key in two objects is fine
         }) {
        SCOPED_TRACE(text);
        std::string problem;
        const std::optional<nlohmann::json> parsed = platform::ParseStrictJson(text, &problem);
        ASSERT_TRUE(parsed.has_value()) << problem;
        EXPECT_EQ(*parsed, nlohmann::json::parse(text));
        // Comparing the values is not enough, because the library holds 2 and 2.0 equal; the
        // dumped text tells them apart.
        EXPECT_EQ(parsed->dump(), nlohmann::json::parse(text).dump());
    }
}

TEST(StrictJson, RefusesWhatBreaksALimitSayingWhy) {
    struct Case {
        std::string text;
        std::string says;
        bool malformed;
    };
    // In the second case the object is itself a level, so the arrays inside it, at the limit on
    // their own, go one too deep. Columns count from 1: in {"a": 1,} the stray closing brace is
    // the ninth character.
    const Case cases[] = {
        {Nested(platform::kMaxJsonDepth + 1), "is nested deeper than 64 levels", false},
        {"{\"a\": " + Nested(platform::kMaxJsonDepth) + "}", "is nested deeper than 64 levels", false},
        {R"({"a": 1, "b": {"c": 2, "c": 3}})", "has the key \"c\" twice in one object", false},
        {R"({"a": 1, "a": 1})", "has the key \"a\" twice in one object", false},
        {R"({"a": 1,})", "parse error at line 1, column 9", true},
        {"[1, 2] 3", "parse error at line 1, column 8", true},
        {"", "parse error at line 1, column 1", true},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters so that the deeply nested texts do not fill the trace.
        SCOPED_TRACE(c.text.substr(0, 80));
        std::string problem;
        // Starts as the opposite of the expected answer, so the check below passes only if the
        // parser really wrote to it.
        bool malformed = !c.malformed;
        EXPECT_FALSE(platform::ParseStrictJson(c.text, &problem, &malformed).has_value());
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        EXPECT_EQ(problem.find("[json.exception"), std::string::npos) << "the library's tag is left out";
        EXPECT_EQ(malformed, c.malformed);
    }
    // The deepest nesting allowed still parses.
    std::string problem;
    EXPECT_TRUE(platform::ParseStrictJson(Nested(platform::kMaxJsonDepth), &problem).has_value()) << problem;
}

}  // namespace
