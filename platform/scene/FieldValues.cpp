/*
 * Gives the display text of a reference by name, or "none" for a null pointer; a component reads
 * as its type and its object, such as "MeshRenderer on Wall".
 */
#include "platform/scene/FieldValues.h"

#include "platform/content/Template.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

std::string DescribeObject(const SceneObject* object) {
    return object ? object->name() : std::string("none");
}

std::string DescribeComponent(const Component* component) {
    if (!component)
        return "none";
    return component->type().name() + " on " + component->object().name();
}

std::string DescribeTemplate(const Template* what) {
    return what ? "template " + what->name() : std::string("none");
}

}  // namespace platform
