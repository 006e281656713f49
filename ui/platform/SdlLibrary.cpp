#include "ui/platform/SdlLibrary.h"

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

Expected<> SdlLibrary::load() {
    static bool loaded = false;
    if (loaded) return {};
    SharedLibrary opened;
    if (auto opening = opened.open(kNames, "SDL2"); !opening) return opening;
    SdlLibrary& functions = library();
#define LEXIVO_SDL_RESOLVE(name)                                            \
    if (auto resolved = opened.resolve(#name, functions.name); !resolved) { \
        opened.close();                                                     \
        return resolved;                                                    \
    }
    LEXIVO_SDL_FUNCTIONS(LEXIVO_SDL_RESOLVE)
#undef LEXIVO_SDL_RESOLVE
    loaded = true;
    return {};
}

const SdlLibrary& sdl() { return library(); }

}  // namespace lexivo::platform
