/*
 * Keeps the first library that opens, or why none did, for later symbol lookups.
 */
#ifndef __EMSCRIPTEN__

#include "platform/library/RuntimeLibrary.h"

#include <dlfcn.h>

namespace platform {

RuntimeLibrary::RuntimeLibrary(std::initializer_list<const char*> names, const char* label) : label_(label) {
    for (const char* name : names)
        if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL))) return;
    // Covers only the last name tried.
    const char* error = dlerror();
    Fail(std::string(label_) + " could not be opened: " + (error ? error : "not found"));
}

// With glibc, dlsym takes a null handle as RTLD_DEFAULT and would search the whole process.
void* RuntimeLibrary::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace platform

#endif  // __EMSCRIPTEN__
