#pragma once
// A shared library opened when the game first needs it instead of linked: a process that never
// uses it (a headless run) never loads it nor the libraries it pulls in. Each user keeps a table
// of the calls it makes and fills it once:
//
//   RuntimeLibrary library;
//   bool found = library.Open("libexample.so.1") && library.Take(calls.Start, "ex_Start");
//   if (!found) Log::Warning("... " + library.failure());
//
// The library stays loaded for the rest of the program (the calls taken from it stay valid).

#include <cstring>
#include <string>

namespace platform {

class RuntimeLibrary {
public:
    // Opens the library by its file name (as the dynamic linker finds it). False with the reason
    // in failure().
    bool Open(const char* file);
    // Sets `call` to the library's function `name`. False with the reason in failure(); the
    // first failure is the one kept.
    template <class Function>
    bool Take(Function*& call, const char* name) {
        void* symbol = Find(name);
        if (symbol)
            std::memcpy(&call, &symbol, sizeof call);  // a data pointer to a function pointer
        return symbol != nullptr;
    }
    // "libexample.so.1: <what the dynamic linker said>", empty while nothing failed.
    const std::string& failure() const { return failure_; }

private:
    void* Find(const char* name);
    void Fail(const std::string& why);

    std::string file_;
    void* handle_ = nullptr;
    std::string failure_;
};

}  // namespace platform
