#include "platform/scene/TypeInfo.h"

namespace platform {

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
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
