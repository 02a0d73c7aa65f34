#pragma once
// Shared by the field readers and the loader: a context that also implements ListItems hears
// which list element is being read, so its messages can name "points[2]" rather than "points".

#include <cstddef>

namespace platform::detail {

class ListItems {
public:
    virtual ~ListItems() = default;
    virtual void EnterItem(std::size_t index) = 0;
    virtual void LeaveItem() = 0;
};

}  // namespace platform::detail
