#pragma once
// Misuse of the engine is a programming error: it stops the program with a sentence that
// says how to fix the call. Bad content and runtime faults are logged instead (see Log.h).

#include <source_location>
#include <string_view>

namespace platform {

[[noreturn]] void AssertFailed(std::string_view condition, std::string_view howToFix,
                               std::source_location where = std::source_location::current());

}  // namespace platform

#define PC_ASSERT(condition, howToFix)                        \
    do {                                                      \
        if (!(condition)) [[unlikely]] {                      \
            ::platform::AssertFailed(#condition, (howToFix)); \
        }                                                     \
    } while (false)
