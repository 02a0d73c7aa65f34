#include "platform/core/StrictJson.h"

#include <set>
#include <vector>

namespace platform {
namespace {
struct TooDeep {};
struct DuplicateKey {
    std::string key;
};
}  // namespace

std::optional<nlohmann::json> ParseStrictJson(std::string_view text, std::string* problem, bool* malformed) {
    using nlohmann::json;
    std::vector<std::set<std::string, std::less<>>> keys;  // of each object being parsed
    auto callback = [&keys](int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                if (depth >= kMaxJsonDepth)
                    throw TooDeep{};
                keys.emplace_back();
                break;
            case json::parse_event_t::array_start:
                if (depth >= kMaxJsonDepth)
                    throw TooDeep{};
                break;
            case json::parse_event_t::key:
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
    std::string why;
    bool syntax = false;
    try {
        return json::parse(text, callback, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    } catch (const TooDeep&) {
        why = "is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    } catch (const DuplicateKey& duplicate) {
        why = "has the key \"" + duplicate.key + "\" twice in one object";
    } catch (const json::exception& e) {
        syntax = true;
        why = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, ..." without the bracket.
        if (const std::size_t close = why.find("] ");
            !why.empty() && why[0] == '[' && close != std::string::npos)
            why.erase(0, close + 2);
    }
    if (problem != nullptr)
        *problem = why;
    if (malformed != nullptr)
        *malformed = syntax;
    return std::nullopt;
}

}  // namespace platform
