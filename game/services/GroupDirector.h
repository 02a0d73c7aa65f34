#pragma once
// A small base for components that keep a list of members: an element is never listed twice,
// and adding one already listed moves it to the end.

#include <algorithm>
#include <vector>

#include "platform/scene/Component.h"

namespace game {

template <class T>
class GroupDirector : public platform::Component {
public:
    std::vector<T> group;

    virtual void Add(const T& element) {
        Remove(element);
        group.push_back(element);
    }
    virtual void Remove(const T& element) {
        const auto found = std::find(group.begin(), group.end(), element);
        if (found != group.end())
            group.erase(found);
    }
    virtual void CleanGroup() { group.clear(); }
};

}  // namespace game
