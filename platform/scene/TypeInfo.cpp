/*
 * Finds a described type's fields and operations by name, and checks numbers from content against
 * their range.
 */
#include "platform/scene/TypeInfo.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace platform {
namespace {
// A number as content would write it: whole numbers in full, others as a float reads them.
std::string Number(double value) {
    char text[32];
    // The bound keeps the text within the buffer. Whole numbers skip %.7g, which would write
    // 20000000 as 2e+07.
    if (value == std::trunc(value) && std::abs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.7g", value);
    }
    return text;
}
}  // namespace

bool CheckFieldRange(double value, double min, double max, ContentContext& context) {
    // Both ends are allowed. A NaN fails both comparisons and so is refused.
    if (value >= min && value <= max)
        return true;
    context.Fail("expected a number from " + Number(min) + " to " + Number(max) + ", got " + Number(value));
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    // The first match wins, and the pointer returned points into this type's own list.
    for (const FieldInfo& field : fields_) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    for (const OperationInfo& operation : operations_) {
        if (operation.name == name)
            return &operation;
    }
    return nullptr;
}

}  // namespace platform
