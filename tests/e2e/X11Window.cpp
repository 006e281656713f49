// A small X11 helper for the window test: what xdotool cannot do without a window manager.
//
//   x11window close WINDOW         asks the window to close, as a window manager's close button
//                                  does (a WM_DELETE_WINDOW message)
//   x11window pixel WINDOW X Y     prints the colour shown at (X, Y) as "R G B"
//   x11window ink WINDOW X Y W H   prints how many pixels of the region are darker than a
//                                  light grey (text drawn there)
//   x11window png WINDOW FILE      writes what the window shows to a PNG file
//   x11window compare WINDOW FILE  compares what the window shows with a PNG file of the same
//                                  size: prints how many pixels differ and the largest
//                                  difference of a colour channel (0..255)
//   x11window compare WINDOW FILE X Y
//                                  the same for a window larger than the PNG, which it shows at
//                                  (X, Y): every other pixel of the window is to be white
//   x11window cover WINDOW         puts another window over it for a moment, then removes it

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

int compareWithPng(Display* display, Window window, const char* file, int left = 0, int top = 0) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 1;
    cairo_surface_t* png = cairo_image_surface_create_from_png(file);
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "x11window: %s is no PNG\n", file);
        cairo_surface_destroy(png);
        return 1;
    }
    const int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
    const bool framed = left != 0 || top != 0;
    if (framed ? left < 0 || top < 0 || left + w > attributes.width || top + h > attributes.height
               : w != attributes.width || h != attributes.height) {
        std::fprintf(stderr, "x11window: the window is %dx%d, %s is %dx%d at %d,%d\n", attributes.width,
                     attributes.height, file, w, h, left, top);
        cairo_surface_destroy(png);
        return 1;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        cairo_surface_destroy(png);
        return 1;
    }
    cairo_surface_flush(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    long differing = 0;
    int largest = 0;
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) {
            const int px = x - left, py = y - top;
            std::uint32_t argb = 0xFFFFFFFF;  // white around the picture
            if (px >= 0 && py >= 0 && px < w && py < h)
                std::memcpy(&argb, data + static_cast<long>(py) * stride + 4 * px, sizeof argb);
            const unsigned long pixel = XGetPixel(image, x, y);
            const int shown[3] = {static_cast<int>((pixel & image->red_mask) >> 16),
                                  static_cast<int>((pixel & image->green_mask) >> 8),
                                  static_cast<int>(pixel & image->blue_mask)};
            const int expected[3] = {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
                                     static_cast<int>(argb & 0xff)};
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(shown[c] - expected[c]));
            if (worst > 0) ++differing;
            largest = std::max(largest, worst);
        }
    std::printf("%ld %d\n", differing, largest);
    XDestroyImage(image);
    cairo_surface_destroy(png);
    return 0;
}

// A plain window over the given one (no window manager is asked), shown for a moment and
// destroyed: what it covered must be drawn again by its owner.
int cover(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return 1;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
    XSetWindowAttributes set{};
    set.override_redirect = True;
    set.background_pixel = BlackPixel(display, DefaultScreen(display));
    const Window over = XCreateWindow(display, attributes.root, x, y, static_cast<unsigned>(attributes.width),
                                      static_cast<unsigned>(attributes.height), 0, CopyFromParent, InputOutput,
                                      CopyFromParent, CWOverrideRedirect | CWBackPixel, &set);
    XMapRaised(display, over);
    XSync(display, False);
    usleep(300 * 1000);
    XDestroyWindow(display, over);
    XSync(display, False);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: x11window close|pixel|ink|png|compare|cover WINDOW [...]\n");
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
    if (command == "close") status = closeWindow(display, window);
    else if (command == "pixel" && argc == 5)
        status = printPixel(display, window, std::atoi(argv[3]), std::atoi(argv[4]));
    else if (command == "ink" && argc == 7)
        status =
            countInk(display, window, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    else if (command == "png" && argc == 4) status = writePng(display, window, argv[3]);
    else if (command == "compare" && argc == 4) status = compareWithPng(display, window, argv[3]);
    else if (command == "compare" && argc == 6)
        status = compareWithPng(display, window, argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    else if (command == "cover") status = cover(display, window);
    XCloseDisplay(display);
    return status;
}
