#include "support/SharedLibrary.h"

#include <dlfcn.h>

namespace lexivo {

bool SharedLibrary::open(std::span<const char* const> names, std::string_view what, std::string& error) {
    what_ = what;
    for (const char* name : names)
        if ((handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL))) return true;
    const char* reason = dlerror();
    error = "cannot load " + what_ + " (" + (reason ? reason : names.front()) + ")";
    return false;
}

void* SharedLibrary::address(const char* symbol, std::string& error) {
    void* found = handle_ ? dlsym(handle_, symbol) : nullptr;
    if (!found) error = "the " + what_ + " library lacks " + symbol;
    return found;
}

void SharedLibrary::close() {
    if (handle_) dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace lexivo
