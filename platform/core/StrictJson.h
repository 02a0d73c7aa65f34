#pragma once
// Parsing JSON that comes from outside (content files, scripted input) with the same limits:
// nesting no deeper than kMaxJsonDepth, so that no later recursive walk (nor a message that
// quotes the value) can overflow the stack, and no key written twice in one object, which the
// parser would otherwise settle silently by keeping the last.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

inline constexpr int kMaxJsonDepth = 64;

// Returns the document, or nullopt with `problem` saying what is wrong: "is nested deeper than
// 64 levels", "has the key "x" twice in one object", or the parser's "parse error at line 3,
// column 5: ..." (without the library's tag; `malformed` is then set).
std::optional<nlohmann::json> ParseStrictJson(std::string_view text, std::string* problem,
                                              bool* malformed = nullptr);

}  // namespace platform
