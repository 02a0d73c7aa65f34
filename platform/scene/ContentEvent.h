#pragma once
// An event wired in the content: a list of calls, each an operation of a component found by
// object path and type, optionally with one argument. Code may add listeners too. Content:
//
//   "onClick": [{"object": "Canvas/WinPanel", "type": "CanvasHandler", "operation": "Continue"},
//               {"object": "Services", "type": "SoundModule", "operation": "PlayClip", "argument": 2}]
//
// The object, the component (the first one whose type has exactly that name), the operation and
// its argument are checked when the content loads; a mistake is a content error naming the field.
// Invoke calls the wired calls in order, then the code listeners; a call whose target is gone
// is skipped.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/content/FieldReaders.h"
#include "platform/core/Object.h"

namespace platform {

class Component;
struct OperationInfo;

class ContentEvent {
public:
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    void Invoke() const;
    std::size_t WiredCount() const { return calls_.size(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

private:
    friend bool ReadField(ContentEvent&, const nlohmann::json&, ContentContext&);
    struct Call {
        Handle<Component> target;
        const OperationInfo* operation = nullptr;
        std::function<void(void* target)> withArgument;  // empty: the operation takes none
    };
    std::vector<Call> calls_;
    std::vector<std::function<void()>> listeners_;
};

bool ReadField(ContentEvent& out, const nlohmann::json& value, ContentContext& context);
template <>
inline std::string FieldTypeName<ContentEvent>() {
    return "event";
}

}  // namespace platform
