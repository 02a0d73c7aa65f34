/*
 * Reads --set texts into typed values, writes them to the store, and prints a store as JSON. The
 * form of the text picks the type in ParseSetting, and ApplySetting picks the matching setter from
 * that type.
 */
#include "app/StoreSettings.h"

#include "app/ParseWhole.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <variant>

#include <nlohmann/json.hpp>

namespace app {
namespace {

// 'text', built by appending: GCC 12 warns falsely (-Wrestrict) on "'" + std::string(...).
std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted += text;
    quoted += '\'';
    return quoted;
}

}  // namespace

std::optional<StoreSetting> ParseSetting(std::string_view text, std::string* error) {
    // Callers that have already checked the text pass a null `error` and get only the empty
    // result.
    auto fail = [&](const std::string& why) -> std::optional<StoreSetting> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Only the first '=' splits, so "a=b=c" has the key a and the value b=c, which then needs
    // quotes.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return fail("expected KEY=VALUE, got " + Quoted(text));
    if (equals == 0)
        return fail(Quoted(text) + " has no key before '='");

    StoreSetting setting;
    setting.key = std::string(text.substr(0, equals));
    const std::string_view value = text.substr(equals + 1);
    // The size test keeps a lone quote from counting as both ends; two quotes give an empty text.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        setting.value = std::string(value.substr(1, value.size() - 2));
        return setting;
    }
    // Integers are tried first: 3 is stored as an integer and 3.0 as a float. A whole number too
    // big for 64 bits falls through and becomes a float.
    std::int64_t whole = 0;
    if (ParseWhole(value, whole)) {
        setting.value = whole;
        return setting;
    }
    double number = 0.0;
    // from_chars also reads "inf" and "nan", which are refused here.
    if (ParseWhole(value, number) && std::isfinite(number)) {
        setting.value = number;
        return setting;
    }
    return fail("the value of " + Quoted(setting.key) + " is not an integer or a number: " + Quoted(value) +
                " (quote text values: --set '" + setting.key + "=\"text\"')");
}

void ApplySetting(const StoreSetting& setting, platform::PersistentStore& store) {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
                store.SetInt(setting.key, value);
            } else if constexpr (std::is_same_v<T, double>) {
                store.SetFloat(setting.key, value);
            } else {
                // The last branch takes every remaining type, so a new kind of value needs its own
                // branch above.
                store.SetString(setting.key, value);
            }
        },
        setting.value);
}

std::string StoreToJson(const platform::PersistentStore& store) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : store.All()) {
        std::visit([&](const auto& v) { object[key] = v; }, value);
    }
    // Text the game stored need not be valid UTF-8; such bytes print as U+FFFD rather than failing.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app
