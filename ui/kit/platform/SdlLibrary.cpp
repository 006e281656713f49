#include "ui/kit/platform/SdlLibrary.h"

#include "support/SharedLibrary.h"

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
    static bool loaded = false;
    if (loaded) return true;
    SharedLibrary opened;
    if (!opened.open(kNames, "SDL2", error)) return false;
    SdlLibrary& functions = library();
#define LEXIVO_SDL_RESOLVE(name)                         \
    if (!opened.resolve(#name, functions.name, error)) { \
        opened.close();                                  \
        return false;                                    \
    }
    LEXIVO_SDL_FUNCTIONS(LEXIVO_SDL_RESOLVE)
#undef LEXIVO_SDL_RESOLVE
    loaded = true;
    return true;
}

const SdlLibrary& sdl() { return library(); }

}  // namespace lexivo::platform
