#include "platform/content/ContentFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace platform::content_files {
namespace {
struct TooDeep {};
struct DuplicateKey {
    std::string key;
};
}  // namespace

std::string Quote(const json& value) {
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
    std::size_t start = 0;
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
    return std::filesystem::path(std::string(templateName)).filename().string();
}

std::optional<json> ParseFile(const std::filesystem::path& root, const std::string& file,
                              std::vector<ContentError>& errors) {
    std::ifstream in(root / file, std::ios::binary);
    if (!in) {
        errors.push_back({file, "", "", "cannot be read (is the file missing?)"});
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::set<std::string, std::less<>>> keys;  // of each object being parsed
    auto callback = [&keys](int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                if (depth >= kMaxDepth)
                    throw TooDeep{};
                keys.emplace_back();
                break;
            case json::parse_event_t::array_start:
                if (depth >= kMaxDepth)
                    throw TooDeep{};
                break;
            case json::parse_event_t::key:
                // The parser would keep only the last of two equal keys, silently.
                if (!keys.back().insert(parsed.get<std::string>()).second)
                    throw DuplicateKey{parsed.get<std::string>()};
                break;
            case json::parse_event_t::object_end:
                keys.pop_back();
                break;
            default:
                break;
        }
        return true;
    };
    std::string problem;
    try {
        return json::parse(text, callback, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    } catch (const TooDeep&) {
        problem = "is nested deeper than " + std::to_string(kMaxDepth) + " levels";
    } catch (const DuplicateKey& duplicate) {
        problem = "has the key " + Quoted(duplicate.key) + " twice in one object";
    } catch (const json::exception& e) {
        problem = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, ..." without the bracket.
        if (const std::size_t close = problem.find("] ");
            !problem.empty() && problem[0] == '[' && close != std::string::npos)
            problem.erase(0, close + 2);
    }
    errors.push_back({file, "", "", problem});
    return std::nullopt;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace platform::content_files
