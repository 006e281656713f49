// The yardstick for a window's start-up: the least a program can do to put one line of text,
// shaped by Pango and drawn by Cairo, into an SDL2 window the size of the phone screen. It draws
// straight into SDL's window surface (no renderer, no GPU texture behind it), shows the frame once and exits.
//
//   bare_window [SCALE]      (default 2: 375 x 667 points at 2 pixels a point)

#include "BareText.h"

#include <SDL2/SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int scale = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    const int width = kBareWidth * scale, height = kBareHeight * scale;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // a plain framebuffer, no GPU texture
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!target || SDL_BYTESPERPIXEL(target->format->format) != 4) {
        std::fprintf(stderr, "bare_window: no 32-bit window surface: %s\n", SDL_GetError());
        return 1;
    }
    SDL_LockSurface(target);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(target->pixels), CAIRO_FORMAT_RGB24, target->w, target->h, target->pitch);
    cairo_t* cr = cairo_create(surface);
    drawBareText(cr, scale);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    SDL_UnlockSurface(target);
    SDL_UpdateWindowSurface(window);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
