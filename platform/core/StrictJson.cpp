#include "platform/core/StrictJson.h"

#include <utility>
#include <vector>

namespace platform {
namespace {

using nlohmann::json;

// Builds the document from the parser's events, refusing what the limits forbid as it goes: a
// key already in its object is found in the object itself, so no second set of keys is kept.
class StrictBuilder {
public:
    explicit StrictBuilder(json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(json::number_integer_t value) { return Put(value); }
    bool number_unsigned(json::number_unsigned_t value) { return Put(value); }
    bool number_float(json::number_float_t value, const json::string_t&) { return Put(value); }
    bool string(json::string_t& value) { return Put(std::move(value)); }
    bool binary(json::binary_t& value) { return Put(json::binary(std::move(value))); }

    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& name) {
        auto [at, added] = open_.back()->get_ref<json::object_t&>().try_emplace(name);
        if (!added) {
            why_ = "has the key \"" + name + "\" twice in one object";
            return false;
        }
        slot_ = &at->second;
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        malformed_ = true;
        why_ = error.what();
        // "[json.exception.parse_error.101] parse error at line 3, ..." without the bracket.
        if (const std::size_t close = why_.find("] ");
            !why_.empty() && why_[0] == '[' && close != std::string::npos)
            why_.erase(0, close + 2);
        return false;
    }

    const std::string& why() const { return why_; }
    bool malformed() const { return malformed_; }

private:
    // The new value's place: the root, the end of the open array, or the slot of the last key.
    template <class Value>
    json* Place(Value&& value) {
        if (open_.empty()) {
            root_ = json(std::forward<Value>(value));
            return &root_;
        }
        json& container = *open_.back();
        if (container.is_array()) {
            container.push_back(json(std::forward<Value>(value)));
            return &container.back();
        }
        *slot_ = json(std::forward<Value>(value));
        return slot_;
    }
    template <class Value>
    bool Put(Value&& value) {
        Place(std::forward<Value>(value));
        return true;
    }
    bool Open(json container) {
        // Counted as the parser counts: the containers it is already inside.
        if (open_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            why_ = "is nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
        }
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    json& root_;
    std::vector<json*> open_;  // the arrays and objects being filled, innermost last
    json* slot_ = nullptr;
    std::string why_;
    bool malformed_ = false;
};

}  // namespace

std::optional<nlohmann::json> ParseStrictJson(std::string_view text, std::string* problem, bool* malformed) {
    json document;
    StrictBuilder builder(document);
    if (json::sax_parse(text, &builder, json::input_format_t::json, /*strict=*/true,
                        /*ignore_comments=*/false))
        return document;
    if (problem != nullptr)
        *problem = builder.why();
    if (malformed != nullptr)
        *malformed = builder.malformed();
    return std::nullopt;
}

}  // namespace platform
