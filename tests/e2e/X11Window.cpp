// A small X11 helper for the window test: what xdotool cannot do without a window manager.
//
//   x11window close WINDOW         asks the window to close, as a window manager's close button
//                                  does (a WM_DELETE_WINDOW message)
//   x11window pixel WINDOW X Y     prints the colour shown at (X, Y) as "R G B"
//   x11window ink WINDOW X Y W H   prints how many pixels of the region are darker than a
//                                  light grey (text drawn there)
//   x11window png WINDOW FILE      writes what the window shows to a PNG file

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int closeWindow(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

int printPixel(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 1;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    std::printf("%lu %lu %lu\n", (pixel & image->red_mask) >> 16, (pixel & image->green_mask) >> 8,
                pixel & image->blue_mask);
    XDestroyImage(image);
    return 0;
}

int countInk(Display* display, Window window, int x, int y, int w, int h) {
    XImage* image = XGetImage(display, window, x, y, w, h, AllPlanes, ZPixmap);
    if (!image) return 1;
    long count = 0;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const unsigned long pixel = XGetPixel(image, px, py);
            const unsigned long r = (pixel & image->red_mask) >> 16, g = (pixel & image->green_mask) >> 8,
                                b = pixel & image->blue_mask;
            if (r < 200 && g < 200 && b < 200) ++count;
        }
    std::printf("%ld\n", count);
    XDestroyImage(image);
    return 0;
}

int writePng(Display* display, Window window, const char* file) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 1;
    cairo_surface_t* surface =
        cairo_xlib_surface_create(display, window, attributes.visual, attributes.width, attributes.height);
    const bool ok = cairo_surface_write_to_png(surface, file) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11window close|pixel|ink|png WINDOW [...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11window: no display\n");
        return 1;
    }
    const std::string command = argv[1];
    const Window window = std::strtoul(argv[2], nullptr, 0);
    int status = 2;
    if (command == "close")
        status = closeWindow(display, window);
    else if (command == "pixel" && argc == 5)
        status = printPixel(display, window, std::atoi(argv[3]), std::atoi(argv[4]));
    else if (command == "ink" && argc == 7)
        status = countInk(display, window, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                          std::atoi(argv[6]));
    else if (command == "png" && argc == 4)
        status = writePng(display, window, argv[3]);
    XCloseDisplay(display);
    return status;
}
