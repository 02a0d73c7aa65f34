#pragma once
// Misuse of the engine is a programming error: it stops the program with a sentence that
// says how to fix the call. Bad content and runtime faults are logged instead (see Log.h).

#include <string_view>

namespace platform {

// The place comes from the macro (not std::source_location, which the fuzz build's clang lacks).
[[noreturn]] void AssertFailed(std::string_view condition, std::string_view howToFix, const char* file,
                               unsigned line);

}  // namespace platform

#define PC_ASSERT(condition, howToFix)                                            \
    do {                                                                          \
        if (!(condition)) [[unlikely]] {                                          \
            ::platform::AssertFailed(#condition, (howToFix), __FILE__, __LINE__); \
        }                                                                         \
    } while (false)
