/*
 * Turns JSON values from content into typed fields, telling the context what was expected when a
 * value does not fit. The json_read helpers check the JSON type and convert; the ReadField
 * overloads call them, then narrow the result or build the field's own type from it. Scalar,
 * vector and colour fields are assigned only on success, while reference fields are cleared first,
 * so a failed read leaves them empty. Template names are looked up at once through the context,
 * but object paths are handed to it for later, so a true result there means only that the path was
 * accepted.
 */
#include "platform/content/FieldReaders.h"

#include "platform/core/Math.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/content/ContentFiles.h"
#include "platform/content/ListItems.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

namespace {

using nlohmann::json;

using content_files::Quote;

// Gives type and range failures one wording, with the offending value quoted after what was
// wanted.
void Expected(ContentContext& context, std::string_view what, const json& value) {
    context.Fail("expected " + std::string(what) + ", got " + Quote(value));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // A negative result marks a bad digit, since real digits give 0 to 15.
    return -1;
}

// Accepts # followed by six or eight hex digits of either case. It reports nothing itself and
// leaves out untouched on failure, so the caller words the message.
bool ParseHexColour(std::string_view text, glm::vec4& out) {
    if (text.size() != 7 && text.size() != 9)
        return false;
    if (text[0] != '#')
        return false;
    // Alpha starts at 1, so the six-digit form gives an opaque colour.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Each pass takes two digits after the #: length 7 gives three passes, length 9 gives four, so
    // alpha is overwritten only in the long form.
    for (std::size_t i = 0; 2 * i + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0)
            return false;
        // "80" is 8 * 16 + 0 = 128, and 128 / 255 is about 0.502; "FF" gives exactly 1.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = glm::vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

}  // namespace

namespace json_read {

bool IsNull(const json& value) {
    return value.is_null();
}

bool AsBool(const json& value, bool& out, ContentContext& context) {
    if (!value.is_boolean()) {
        Expected(context, "true or false", value);
        return false;
    }
    out = value.get<bool>();
    return true;
}

// Only JSON integers pass: 3.0 is stored as a floating-point number and is refused even though it
// is whole. A failed read leaves out unchanged.
bool AsInt(const json& value, std::int64_t min, std::int64_t max, std::int64_t& out,
           ContentContext& context) {
    const std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    if (!value.is_number_integer()) {
        // A fraction such as 1.5 gets the message with the range; text or an array is only told
        // that a whole number is needed.
        Expected(context, value.is_number() ? range : "a whole number", value);
        return false;
    }
    bool inRange = false;
    // Unsigned values are compared as unsigned, because one above the int64 maximum would turn
    // negative if fetched as signed and could then look in range.
    if (value.is_number_unsigned()) {
        const std::uint64_t number = value.get<std::uint64_t>();
        // The max >= 0 test must come first: a max of -1 cast to unsigned would become the largest
        // uint64 and let every number through.
        inRange = max >= 0 && number <= static_cast<std::uint64_t>(max);
        if (inRange)
            out = static_cast<std::int64_t>(number);
    } else {
        const std::int64_t number = value.get<std::int64_t>();
        inRange = number >= min && number <= max;
        if (inRange)
            out = number;
    }
    if (!inRange)
        Expected(context, range, value);
    return inRange;
}

bool AsDouble(const json& value, double& out, ContentContext& context) {
    if (!value.is_number()) {
        Expected(context, "a number", value);
        return false;
    }
    out = value.get<double>();
    return true;
}

bool AsString(const json& value, std::string& out, ContentContext& context) {
    if (!value.is_string()) {
        Expected(context, "text in quotes", value);
        return false;
    }
    out = value.get<std::string>();
    return true;
}

// The array must have exactly as many elements as out. Elements are written as they are checked,
// so a failure can leave out partly filled; the callers here pass local arrays and copy them only
// on success.
bool AsFloats(const json& value, std::span<float> out, ContentContext& context) {
    const std::string what = "an array of " + std::to_string(out.size()) + " numbers";
    if (!value.is_array() || value.size() != out.size()) {
        Expected(context, what, value);
        return false;
    }
    for (std::size_t i = 0; i < out.size(); ++i) {
        const json& element = value[i];
        if (!element.is_number()) {
            Expected(context, what, value);
            return false;
        }
        const double number = element.get<double>();
        // The check is made on the double, before narrowing: 1e39 is a valid double but exceeds
        // the largest float, about 3.4e38.
        if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
            Expected(context, what + " in the range of a float", value);
            return false;
        }
        out[i] = static_cast<float>(number);
    }
    return true;
}

// An empty array succeeds without calling item. One failed element makes the whole result false,
// but the remaining ones are still visited.
bool ForEach(const json& value, ContentContext& context,
             const std::function<bool(const json& element, std::size_t index)>& item) {
    if (!value.is_array()) {
        Expected(context, "an array", value);
        return false;
    }
    // Stays null for a context that does not implement ListItems; the elements are then read
    // without their index being announced.
    auto* items = dynamic_cast<detail::ListItems*>(&context);
    bool ok = true;  // every element is read, so that all bad ones are reported
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (items)
            items->EnterItem(i);
        if (!item(value[i], i))
            ok = false;
        if (items)
            items->LeaveItem();
    }
    return ok;
}

// Names must match exactly, including case, and a number must equal one in the table. If two
// entries share a number, either is accepted, as only the number is returned.
bool AsEnum(const json& value, std::span<const std::pair<std::string_view, int>> names, int& out,
            ContentContext& context) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        for (const auto& [name, number] : names) {
            if (name == text) {
                out = number;
                return true;
            }
        }
    } else if (value.is_number_integer() &&
               (!value.is_number_unsigned() ||
                value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))) {
        // Unsigned values above the int maximum were kept out by the condition:
        // 18446744073709551615 would become -1 here and could match an enumerator of that value.
        const std::int64_t wanted = value.get<std::int64_t>();
        for (const auto& [name, number] : names) {
            if (wanted == number) {
                out = number;
                return true;
            }
        }
    }
    // Reached by an unknown name, an unlisted number and a wrong JSON type alike, so each message
    // lists the valid names.
    std::string choices;
    for (const auto& [name, number] : names) {
        if (!choices.empty())
            choices += ", ";
        choices += name;
    }
    Expected(context, "one of " + choices, value);
    return false;
}

}  // namespace json_read

bool ReadField(bool& out, const json& value, ContentContext& context) {
    return json_read::AsBool(value, out, context);
}

// The int32 limits are passed as the range, so the narrowing cast below cannot change the number.
bool ReadField(std::int32_t& out, const json& value, ContentContext& context) {
    std::int64_t number = 0;
    if (!json_read::AsInt(value, std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max(), number, context))
        return false;
    out = static_cast<std::int32_t>(number);
    return true;
}

bool ReadField(std::int64_t& out, const json& value, ContentContext& context) {
    return json_read::AsInt(value, std::numeric_limits<std::int64_t>::min(),
                            std::numeric_limits<std::int64_t>::max(), out, context);
}

bool ReadField(float& out, const json& value, ContentContext& context) {
    double number = 0.0;
    if (!json_read::AsDouble(value, number, context))
        return false;
    if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        Expected(context, "a number in the range of a float", value);
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

bool ReadField(double& out, const json& value, ContentContext& context) {
    return json_read::AsDouble(value, out, context);
}

bool ReadField(std::string& out, const json& value, ContentContext& context) {
    return json_read::AsString(value, out, context);
}

bool ReadField(glm::vec2& out, const json& value, ContentContext& context) {
    float xy[2];
    if (!json_read::AsFloats(value, xy, context))
        return false;
    out = glm::vec2(xy[0], xy[1]);
    return true;
}

bool ReadField(glm::vec3& out, const json& value, ContentContext& context) {
    float xyz[3];
    if (!json_read::AsFloats(value, xyz, context))
        return false;
    out = glm::vec3(xyz[0], xyz[1], xyz[2]);
    return true;
}

// A string is treated as hex and an array as channels; both forms end in the same message when
// malformed.
bool ReadField(glm::vec4& out, const json& value, ContentContext& context) {
    constexpr std::string_view kWhat =
        "a colour: [r, g, b], [r, g, b, a] from 0 to 1, \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (value.is_string()) {
        if (ParseHexColour(value.get_ref<const std::string&>(), out))
            return true;
        Expected(context, kWhat, value);
        return false;
    }
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        Expected(context, kWhat, value);
        return false;
    }
    float rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < value.size(); ++i) {
        const json& element = value[i];
        // The type test comes first because fetching a double from a text element would throw.
        // Values outside 0 to 1 are refused, not clamped.
        if (!element.is_number() || element.get<double>() < 0.0 || element.get<double>() > 1.0) {
            Expected(context, kWhat, value);
            return false;
        }
        rgba[i] = element.get<float>();
    }
    out = glm::vec4(rgba[0], rgba[1], rgba[2], rgba[3]);
    return true;
}

bool ReadField(glm::quat& out, const json& value, ContentContext& context) {
    float degrees[3];
    if (!json_read::AsFloats(value, degrees, context))
        return false;
    out = math::Euler(degrees[0], degrees[1], degrees[2]);
    return true;
}

// Null is a valid way to say no template, and returns true with out empty.
bool ReadField(TemplateRef& out, const json& value, ContentContext& context) {
    out = nullptr;
    if (json_read::IsNull(value))
        return true;
    std::string name;
    if (!json_read::AsString(value, name, context))
        return false;
    out = context.FindTemplate(name);
    return out != nullptr;
}

// The link callback keeps a reference to out, so the field must stay at the same address until the
// context resolves the path.
bool ReadField(Handle<SceneObject>& out, const json& value, ContentContext& context) {
    out = nullptr;
    if (json_read::IsNull(value))
        return true;
    std::string path;
    if (!json_read::AsString(value, path, context))
        return false;
    context.Link(std::move(path), [&out](SceneObject& object) -> std::string {
        // The empty text returned after this tells the context that the reference was set.
        out = &object;
        return {};
    });
    return true;
}

// Picks the first match in the object's component order. When there is none, out is left as it was
// and the caller supplies the message.
bool LinkComponent(SceneObject& object, const TypeInfo& type, Component*& out) {
    for (const auto& component : object.components()) {
        // Components already being destroyed are passed over, so a later live one of the same type
        // can be chosen instead.
        if (!component->IsBeingDestroyed() && type.Matches(*component)) {
            out = component.get();
            return true;
        }
    }
    return false;
}

}  // namespace platform
