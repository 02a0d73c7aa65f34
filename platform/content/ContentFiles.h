#pragma once
// Reading content files: parsing with the content's own limits, and the small text helpers
// that error messages share. Private to platform/content.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/Content.h"
#include "platform/core/StrictJson.h"

namespace platform::content_files {

using nlohmann::json;

// Reads and parses one content file; on failure adds a file-level error. Rejects nesting deeper
// than kMaxJsonDepth and a key written twice in one object.
std::optional<json> ParseFile(const std::filesystem::path& root, const std::string& file,
                              std::vector<ContentError>& errors);
// A value as it appears in the file, cut short when long.
std::string Quote(const json& value);
std::string Quoted(std::string_view text);
std::string JoinPath(const std::string& parent, const std::string& name);
std::string JoinNames(const std::vector<std::string>& names, std::string_view separator);
// A name that stays inside its folder: "levels/Level1", never "../x", "/x", "a//b" nor one
// holding a NUL or another control character.
bool IsContentName(std::string_view name);
// A template's root object is named after the template's file unless the file names it.
std::string DefaultRootName(std::string_view templateName);
bool Contains(const std::vector<std::string>& names, std::string_view name);

}  // namespace platform::content_files
