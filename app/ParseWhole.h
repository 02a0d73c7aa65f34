#pragma once
// Numbers from option text: the whole text must be the number (no octal, no sign wrap-around,
// no trailing characters), which CLI11's own conversions do not promise.

#include <charconv>
#include <string_view>
#include <system_error>

namespace app {

template <class T>
bool ParseWhole(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [at, failure] = std::from_chars(text.data(), end, out);
    return failure == std::errc() && at == end;
}

}  // namespace app
