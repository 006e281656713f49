#pragma once
// SDL2 is loaded when a window opens, not when the program starts. The distributions' SDL2
// links some fifty libraries (sound, Wayland, X11, D-Bus, ...), and mapping them costs a
// headless run (a screenshot, a replay, a word look-up) a fifth of its time and several MiB
// for nothing. The window shell calls SDL through this table of the functions it uses.

#include <SDL2/SDL.h>

#include "support/Expected.h"

// clang-format off
#define LEXIVO_SDL_FUNCTIONS(X)                                                                       \
    X(SDL_Init) X(SDL_Quit) X(SDL_SetHint) X(SDL_GetError) X(SDL_GetCurrentVideoDriver) X(SDL_free)  \
    X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_GetWindowSize) X(SDL_GetWindowSizeInPixels)       \
    X(SDL_SetWindowSize) X(SDL_ShowWindow) X(SDL_RaiseWindow) X(SDL_SetWindowIcon)                   \
    X(SDL_GetDisplayDPI) X(SDL_GetDisplayUsableBounds)                                               \
    X(SDL_RegisterEvents) X(SDL_PushEvent) X(SDL_PollEvent) X(SDL_WaitEvent) X(SDL_WaitEventTimeout) \
    X(SDL_StartTextInput) X(SDL_StopTextInput) X(SDL_GetMouseState) X(SDL_GetClipboardText)          \
    X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_FreeSurface) X(SDL_SetSurfaceBlendMode)              \
    X(SDL_UpperBlit) X(SDL_LockSurface) X(SDL_UnlockSurface)                                         \
    X(SDL_GetWindowSurface) X(SDL_UpdateWindowSurface) X(SDL_UpdateWindowSurfaceRects)               \
    X(SDL_CreateRenderer) X(SDL_DestroyRenderer) X(SDL_CreateTexture) X(SDL_DestroyTexture)          \
    X(SDL_UpdateTexture) X(SDL_RenderClear) X(SDL_RenderCopy) X(SDL_RenderPresent)
// clang-format on

namespace lexivo::platform {

struct SdlLibrary {
#define LEXIVO_SDL_MEMBER(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses): a name
    LEXIVO_SDL_FUNCTIONS(LEXIVO_SDL_MEMBER)
#undef LEXIVO_SDL_MEMBER

    // Loads the library once; fails with the reason when it or one of the functions is
    // missing (the window then cannot open, and says so).
    static Expected<> load();
};

// The loaded functions; only after SdlLibrary::load succeeded.
const SdlLibrary& sdl();

}  // namespace lexivo::platform
