#include "speech/EspeakLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace lexivo::speech {
namespace {

EspeakLibrary& library() {
    static EspeakLibrary functions;
    return functions;
}

// The runtime library's name first (what a program built against it expects), then the
// development link.
constexpr const char* kNames[] = {"libespeak-ng.so.1", "libespeak-ng.so"};

}  // namespace

bool EspeakLibrary::load(std::string& error) {
    static std::mutex mutex;
    static void* handle = nullptr;
    std::lock_guard lock(mutex);
    if (handle) return true;
    void* opened = nullptr;
    for (const char* name : kNames)
        if ((opened = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!opened) {
        const char* reason = dlerror();
        error = std::string("cannot load eSpeak NG (") + (reason ? reason : kNames[0]) + ")";
        return false;
    }
    EspeakLibrary& functions = library();
#define LEXIVO_ESPEAK_RESOLVE(name)                                                    \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(opened, #name)); \
    if (!functions.name) {                                                             \
        error = "the eSpeak NG library lacks " #name;                                  \
        dlclose(opened);                                                               \
        return false;                                                                  \
    }
    LEXIVO_ESPEAK_FUNCTIONS(LEXIVO_ESPEAK_RESOLVE)
#undef LEXIVO_ESPEAK_RESOLVE
    handle = opened;
    return true;
}

const EspeakLibrary& espeak() { return library(); }

}  // namespace lexivo::speech
