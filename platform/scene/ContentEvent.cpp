/*
 * Turns a JSON list of calls into bound component operations and runs them on demand. ReadField
 * checks the shape of each entry and hands the context a closure to run once the entry's path has
 * led to an object. That closure calls Bind, which finds the component and operation, reads the
 * argument and fills the entry's slot. Shape errors go to the context's Fail, while binding errors
 * come back as text. Invoke later walks the filled slots.
 */
#include "platform/scene/ContentEvent.h"

#include <nlohmann/json.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

namespace {

using nlohmann::json;

constexpr const char* kCallShape =
    "{\"object\": \"Path/To/Object\", \"type\": \"Component\", \"operation\": \"Name\"} "
    "with an optional \"argument\"";

// Keeps a quoted value short in error messages: a dump of 61 bytes or more is cut to 57 plus three
// dots, so 60 at most, while one of exactly 60 stays whole.
std::string Shown(const json& value) {
    std::string text = value.dump();
    if (text.size() > 60)
        text = text.substr(0, 57) + "...";
    return text;
}

// Reads an argument once the operation is known. Arguments are plain values: linking happens
// after the scene's references are resolved, too late for another reference.
class ArgumentContext final : public ContentContext {
public:
    void Fail(std::string message) override {
        // The first message wins, since Bind reports a single reason per argument and later
        // failures may only follow from the first.
        if (error.empty())
            error = std::move(message);
    }
    void Link(std::string path, std::function<std::string(SceneObject&)>) override {
        Fail("an event's argument cannot refer to a scene object (\"" + path + "\")");
    }
    TemplateRef FindTemplate(std::string_view name) override {
        Fail("an event's argument cannot name a template (\"" + std::string(name) + "\")");
        return nullptr;
    }
    const DataAsset* FindAsset(std::string_view name, const TypeInfo&) override {
        Fail("an event's argument cannot name a data asset (\"" + std::string(name) + "\")");
        return nullptr;
    }
    std::string error;
};

Component* FindByTypeName(SceneObject& object, std::string_view typeName) {
    for (const auto& component : object.components()) {
        // A component awaiting destruction is passed over, so a later one of the same type can be
        // chosen. The comparison is on the exact name: a base type's name does not find a derived
        // component.
        if (!component->IsBeingDestroyed() && component->type().name() == typeName)
            return component.get();
    }
    return nullptr;
}

std::string OperationNames(const TypeInfo& type) {
    std::string names;
    for (const OperationInfo& operation : type.operations()) {
        if (!names.empty())
            names += ", ";
        names += operation.name;
    }
    return names.empty() ? "none" : names;
}

// Reports at most one problem per key and leaves out untouched on failure. An empty string is
// refused in the same way as a value that is not a string.
bool ReadText(const json& call, const char* key, std::string& out, ContentContext& context) {
    const auto at = call.find(key);
    if (at == call.end()) {
        context.Fail(std::string("a call needs \"") + key + "\": " + kCallShape);
        return false;
    }
    if (!at->is_string() || at->get_ref<const std::string&>().empty()) {
        context.Fail(std::string("\"") + key + "\" must be a name in quotes, got " + Shown(*at));
        return false;
    }
    out = at->get<std::string>();
    return true;
}

// Binds the call once its object exists; returns what is wrong, or nothing.
std::string Bind(SceneObject& object, const std::string& typeName, const std::string& operationName,
                 const json& argument, Handle<Component>& target, const OperationInfo*& operation,
                 std::function<void(void*)>& withArgument) {
    Component* component = FindByTypeName(object, typeName);
    if (!component)
        return "has no component " + typeName;
    const TypeInfo& type = component->type();
    const OperationInfo* found = type.FindOperation(operationName);
    if (!found)
        return "has a " + typeName + " without an operation \"" + operationName + "\" (it has " +
               OperationNames(type) + ")";
    // The operation's argumentType text decides whether it takes an argument: empty means none.
    const bool takesArgument = !found->argumentType.empty();
    // JSON null counts as no argument, so leaving the key out and writing null come to the same
    // thing.
    if (!takesArgument && !argument.is_null())
        return typeName + "." + operationName + " takes no argument";
    if (takesArgument && argument.is_null())
        return typeName + "." + operationName + " needs an \"argument\" (" + found->argumentType + ")";
    if (takesArgument) {
        ArgumentContext context;
        withArgument = found->bindArgument(argument, context);
        // An empty function means the argument could not be read; the message then uses the
        // context's reason, or quotes the value if none was recorded.
        if (!withArgument) {
            return typeName + "." + operationName + " argument: " +
                   (context.error.empty() ? "cannot be read from " + Shown(argument) : context.error);
        }
    }
    // Target and operation are set only after every check has passed, so a call that failed to
    // bind keeps its null operation and Invoke skips it.
    target = component;
    operation = found;
    return {};
}

}  // namespace

bool ReadField(ContentEvent& out, const json& value, ContentContext& context) {
    // Earlier calls are dropped before any check, so reading again replaces them, and null gives
    // an event without wired calls. Listeners added by code stay.
    out.calls_.clear();
    if (value.is_null())
        return true;
    if (!value.is_array()) {
        context.Fail("expected a list of calls [" + std::string(kCallShape) + ", ...], got " + Shown(value));
        return false;
    }
    // Each call is linked by address later, so the list is sized once.
    out.calls_.resize(value.size());
    return json_read::ForEach(value, context, [&](const json& call, std::size_t index) {
        if (!call.is_object()) {
            context.Fail(std::string("expected a call ") + kCallShape + ", got " + Shown(call));
            return false;
        }
        bool ok = true;
        // The loop runs on after an unknown key, so each misspelt key in the call gets its own
        // message.
        for (const auto& [key, ignored] : call.items()) {
            if (key != "object" && key != "type" && key != "operation" && key != "argument") {
                context.Fail("unknown key \"" + key + "\" (a call has object, type, operation, argument)");
                ok = false;
            }
        }
        if (!ok)
            return false;  // a misspelt key, not also a missing one
        std::string path;
        std::string typeName;
        std::string operationName;
        ok = ReadText(call, "object", path, context);
        // ReadText stands before the && so that it runs even after an earlier failure: a call
        // lacking both "type" and "operation" gets two messages. With ok first, the second check
        // would be skipped.
        ok = ReadText(call, "type", typeName, context) && ok;
        ok = ReadText(call, "operation", operationName, context) && ok;
        if (!ok)
            return false;
        const auto argumentAt = call.find("argument");
        json argument = argumentAt == call.end() ? json() : *argumentAt;
        ContentEvent::Call& slot = out.calls_[index];
        // The closure owns copies of the names and the argument but holds the slot by reference.
        // The event must therefore stay where it is, and its call list must keep its size, until
        // the link has run.
        context.Link(std::move(path),
                     [&slot, typeName, operationName, argument = std::move(argument)](SceneObject& object) {
                         return Bind(object, typeName, operationName, argument, slot.target, slot.operation,
                                     slot.withArgument);
                     });
        return true;
    });
}

void ContentEvent::Invoke() const {
    for (const Call& call : calls_) {
        Component* target = call.target.get();
        if (!target || !call.operation)
            continue;
        // The void pointer is made from a Component*, so the receiving function has to cast back
        // to Component* before going on to the concrete type.
        void* raw = static_cast<void*>(target);
        if (call.withArgument)
            call.withArgument(raw);
        else
            call.operation->call(raw);
    }
    if (listeners_.empty())
        return;
    // A listener may add or remove listeners; the ones present now are called.
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const auto& listener : listeners)
        listener();
}

}  // namespace platform
