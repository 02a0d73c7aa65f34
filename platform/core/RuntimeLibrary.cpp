#include "platform/core/RuntimeLibrary.h"

#include <dlfcn.h>

namespace platform {

bool RuntimeLibrary::Open(const char* file) {
    file_ = file;
    dlerror();
    // Never closed: calls taken from it may run until the program ends.
    handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        Fail(why ? why : "cannot be opened");
    }
    return handle_ != nullptr;
}

void* RuntimeLibrary::Find(const char* name) {
    if (!handle_) {
        Fail(std::string("not open, so ") + name + " cannot be found");
        return nullptr;
    }
    dlerror();
    void* symbol = dlsym(handle_, name);
    if (!symbol)
        Fail(std::string("has no function ") + name);
    return symbol;
}

void RuntimeLibrary::Fail(const std::string& why) {
    if (!failure_.empty())
        return;
    // dlerror already starts with the file's path when it names one.
    failure_ = why.starts_with(file_) ? why : file_ + ": " + why;
}

}  // namespace platform
