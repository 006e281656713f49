/*
 * Keeps one dlopen handle: open fills it, address looks symbols up through it and fails while it
 * is null, and close clears it.
 */
#include "support/SharedLibrary.h"

#include <dlfcn.h>

namespace lexivo {

Expected<> SharedLibrary::open(std::span<const char* const> names, std::string_view what) {
    what_ = what;
    for (const char* name : names)
        if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL))) return {};
    // With several names tried, this describes the last failure.
    const char* reason = dlerror();
    return failure("cannot load " + what_ + " (" + (reason ? reason : names.front()) + ")");
}

Expected<void*> SharedLibrary::address(const char* symbol) {
    void* found = handle_ ? dlsym(handle_, symbol) : nullptr;
    if (!found) return failure("the " + what_ + " library lacks " + symbol);
    return found;
}

void SharedLibrary::close() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace lexivo
