/*
 * Reads content files into JSON documents and supplies the name checks and text pieces used around
 * them. ParseFile turns a failure into one file-level error and an empty result, so a caller need
 * only test the optional. The other functions work on their arguments alone and keep no state.
 */
#include "platform/content/ContentFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/StrictJson.h"

namespace platform::content_files {

std::string Quote(const json& value) {
    // The limit counts bytes without the dots: a 60-byte value comes out as 48 bytes plus "...",
    // 51 in all. The replace handler keeps dump from throwing on invalid UTF-8 while an error is
    // being reported.
    constexpr std::size_t kMax = 48;
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > kMax)
        text = text.substr(0, kMax) + "...";
    return text;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

std::string JoinNames(const std::vector<std::string>& names, std::string_view separator) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty())
            joined += separator;
        joined += name;
    }
    return joined;
}

bool IsContentName(std::string_view name) {
    if (name.empty() || name.find('\\') != std::string_view::npos)
        return false;
    // A NUL would end the file name early (and open another file); control characters have no
    // place in a name either.
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash yields a last, empty segment: for "a/" start
    // becomes 2, equal to the size, and the name is refused.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, slash - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        start = slash + 1;
    }
    return true;
}

std::string DefaultRootName(std::string_view templateName) {
    // "props/Crate" gives "Crate".
    return std::filesystem::path(std::string(templateName)).filename().string();
}

std::optional<json> ParseFile(const std::filesystem::path& root, const std::string& file,
                              std::vector<ContentError>& errors) {
    std::error_code ec;
    // Tested first because on some platforms a folder opens as a stream without an error and would
    // then read as empty text.
    if (std::filesystem::is_directory(root / file, ec)) {
        errors.push_back({file, "", "", "is a folder, not a content file"});
        return std::nullopt;
    }
    std::ifstream in(root / file, std::ios::binary);
    if (!in) {
        errors.push_back({file, "", "", "cannot be read (is the file missing?)"});
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string problem;
    std::optional<json> document = ParseStrictJson(text, &problem);
    if (!document)
        errors.push_back({file, "", "", problem});
    return document;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace platform::content_files
