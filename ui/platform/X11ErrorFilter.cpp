/*
 * Looks XSetErrorHandler up at run time through dlopen and dlsym and chains a filter in front of
 * the handler it replaces.
 */
#include "ui/platform/X11ErrorFilter.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace lexivo::platform {
namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler previousHandler = nullptr;

int filterLateWakeUps(Display* display, XErrorEvent* error) {
    // Both codes must match, so a BadWindow raised by another request still reaches the previous
    // handler.
    if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void installX11ErrorFilter() {
    // Kept loaded for the life of the program: the handler stays installed in it.
    static void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11 || previousHandler) return;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"))) {
        const ErrorHandler before = set(filterLateWakeUps);
        // Storing the filter as its own predecessor would make it call itself without end.
        if (before != filterLateWakeUps) previousHandler = before;
    }
}

}  // namespace lexivo::platform
