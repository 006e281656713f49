#include "ui/platform/WindowOpening.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "support/Resources.h"
#include "ui/platform/SdlLibrary.h"
#include "ui/platform/X11ErrorFilter.h"
#include "ui/render/ImageCache.h"

namespace lexivo::platform {
namespace {

// Whether there is a display to open a window on. Without one SDL would pick a driver that
// shows nothing and the program would wait for input forever. SDL_VIDEODRIVER overrides this.
bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name); value && *value) return true;
#if defined(__APPLE__) || defined(_WIN32) || defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The display a window opens on, in the words of a user who set it up: for the message that
// says it cannot be opened.
std::string namedDisplay() {
    if (auto wayland = environmentValue("WAYLAND_DISPLAY"); !wayland.empty())
        return "the display \"" + wayland + "\" named by WAYLAND_DISPLAY";
    if (auto x11 = environmentValue("DISPLAY"); !x11.empty()) return "the display \"" + x11 + "\" named by DISPLAY";
    return "the display";
}

// SDL tries its video drivers in turn and, when the display's own fails, ends at one that
// shows nothing or at one that complains in its own words (Wayland's about XDG_RUNTIME_DIR).
// Only the drivers of the displays that are named are tried; SDL_VIDEODRIVER still overrides.
void chooseVideoDrivers() {
    if (!environmentValue("SDL_VIDEODRIVER").empty()) return;
    const bool wayland = !environmentValue("WAYLAND_DISPLAY").empty();
    const bool x11 = !environmentValue("DISPLAY").empty();
    const char* drivers = wayland && x11 ? "wayland,x11" : wayland ? "wayland" : x11 ? "x11" : nullptr;
    if (drivers) sdl().SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
}

// Pixels per point the display asks for: 2 on a HiDPI screen (about 192 dots per inch), 1 on
// an ordinary one.
double displayScale() {
    float ddpi = 0;
    if (sdl().SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) return 1;
    return std::max(1.0, std::round(ddpi / 96.0));
}

int windowUnits(double points, double scale) { return std::max(1, static_cast<int>(std::lround(points * scale))); }

// The scale lowered until the window fits the display's usable area: the display's own
// scale in whole steps (a scale of 1 always stays), an asked one to the largest that fits.
double fitToDisplay(ScreenGeometry screen, double scale, bool wholeSteps) {
    SDL_Rect usable;
    if (sdl().SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return scale;
    const auto fits = [&](double s) { return screen.width * s <= usable.w && screen.height * s <= usable.h; };
    if (wholeSteps) {
        while (scale > 1 && !fits(scale)) scale -= 1;
        return scale;
    }
    if (fits(scale)) return scale;
    return std::min({scale, usable.w / screen.width, usable.h / screen.height});
}

std::uint32_t unpremultiplied(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 0 || a == 255) return argb;
    auto channel = [&](int shift) {
        return std::min<std::uint32_t>(255, (((argb >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
    };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

void SdlWindowDeleter::operator()(SDL_Window* window) const { sdl().SDL_DestroyWindow(window); }

Expected<> WindowOpening::startVideo(bool& sdlStarted) {
    if (!displayAvailable()) return failure("no display is named (DISPLAY is not set)");
    if (auto loaded = SdlLibrary::load(); !loaded) return loaded;
    sdlStarted = true;
    sdl().SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as finger events only
    sdl().SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    sdl().SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL drops a click that comes within 10 ms of the window gaining focus (measured when
    // the events are read, so a busy program drops more); as on the phone, every tap counts.
    sdl().SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    chooseVideoDrivers();
    if (!environmentValue("DISPLAY").empty()) installX11ErrorFilter();
    if (sdl().SDL_Init(SDL_INIT_VIDEO) != 0) return failure(namedDisplay() + " cannot be opened");
    // SDL may still fall back to a driver that shows nothing; a window nobody sees is no window.
    const std::string driver = sdl().SDL_GetCurrentVideoDriver() ? sdl().SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && environmentValue("SDL_VIDEODRIVER").empty())
        return failure(namedDisplay() + " cannot be opened");
    return {};
}

Expected<OpenWindow> WindowOpening::open(ScreenGeometry screen) {
    OpenWindow opened;
    // A new window never opens larger than the display's usable area, whatever scale was
    // asked for: the screen is then drawn at the scale that fits.
    const double scale = fitToDisplay(screen, screen.scale.value_or(displayScale()), !screen.scale);
    opened.window.reset(sdl().SDL_CreateWindow("Lexivo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                               windowUnits(screen.width, scale), windowUnits(screen.height, scale),
                                               SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE));
    if (!opened.window) return failure(std::string("SDL: ") + sdl().SDL_GetError());
    // Where the system already multiplies the pixels of a window (a HiDPI desktop), the
    // window is given in its own units and the drawable has the pixels: make the drawable
    // `scale` pixels per point.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    sdl().SDL_GetWindowSize(opened.window.get(), &ww, &wh);
    sdl().SDL_GetWindowSizeInPixels(opened.window.get(), &pw, &ph);
    const double native = ww > 0 ? static_cast<double>(pw) / ww : 1;
    if (native > 1.01) {
        sdl().SDL_SetWindowSize(opened.window.get(), static_cast<int>(std::lround(screen.width * scale / native)),
                                static_cast<int>(std::lround(screen.height * scale / native)));
    }
    auto presenter = WindowPresenter::create(WindowPresenter::choose(native), opened.window.get());
    if (!presenter) return tl::unexpected(std::move(presenter).error());
    opened.presenter = std::move(*presenter);
    const WindowPresenter::Size drawable = opened.presenter->drawableSize();
    opened.fit = ScreenFit::fit({screen.width, screen.height}, drawable.width, drawable.height);
    return opened;
}

void WindowOpening::setIcon(SDL_Window* window) {
    auto path = resourcePath("lexivo.png");
    if (!path) return;
    render::SurfacePtr image = render::ImageCache::decode(*path);
    if (!image) return;
    // SDL wants the icon's colours as they are, not multiplied by their alpha.
    const int w = cairo_image_surface_get_width(image.get()), h = cairo_image_surface_get_height(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    unsigned char* pixels = cairo_image_surface_get_data(image.get());
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < w; ++x) row[x] = unpremultiplied(row[x]);
    }
    if (SDL_Surface* icon =
            sdl().SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, stride, SDL_PIXELFORMAT_ARGB8888)) {
        sdl().SDL_SetWindowIcon(window, icon);
        sdl().SDL_FreeSurface(icon);
    }
}

}  // namespace lexivo::platform
