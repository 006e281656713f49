#include "ui/kit/platform/SdlLibrary.h"

#include <dlfcn.h>

namespace lexivo::platform {
namespace {

SdlLibrary& library() {
    static SdlLibrary functions;
    return functions;
}

// The names the SDL2 runtime library goes by; the first is the one a program built against it
// expects.
#if defined(__APPLE__)
constexpr const char* kNames[] = {"libSDL2-2.0.0.dylib", "libSDL2.dylib"};
#else
constexpr const char* kNames[] = {"libSDL2-2.0.so.0", "libSDL2.so"};
#endif

}  // namespace

bool SdlLibrary::load(std::string& error) {
    static void* handle = nullptr;
    if (handle) return true;
    void* opened = nullptr;
    for (const char* name : kNames)
        if ((opened = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!opened) {
        const char* reason = dlerror();
        error = std::string("cannot load SDL2 (") + (reason ? reason : kNames[0]) + ")";
        return false;
    }
    SdlLibrary& functions = library();
#define LEXIVO_SDL_RESOLVE(name)                                                       \
    functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(opened, #name)); \
    if (!functions.name) {                                                             \
        error = "the SDL2 library lacks " #name;                                       \
        dlclose(opened);                                                               \
        return false;                                                                  \
    }
    LEXIVO_SDL_FUNCTIONS(LEXIVO_SDL_RESOLVE)
#undef LEXIVO_SDL_RESOLVE
    handle = opened;
    return true;
}

const SdlLibrary& sdl() { return library(); }

}  // namespace lexivo::platform
