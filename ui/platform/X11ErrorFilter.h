#pragma once
// SDL wakes its own waiting event loop by sending an X event to the window over a second X
// connection. Sent as the window closes, that event can reach the X server after the window is
// gone, and Xlib's default answer to the resulting BadWindow error is to end the program with
// status 1 after a clean close. The filter drops exactly that error (a wake-up for a window that
// no longer exists) and hands every other error to the handler that was there before.

namespace lexivo::platform {

// Loads the X11 client library (the one SDL's X11 driver uses) and installs the filter. Call
// before SDL starts its video: SDL keeps the handler it found and puts it back as it ends,
// before it closes the connection on which the late error arrives. Does nothing without
// the library.
void installX11ErrorFilter();

}  // namespace lexivo::platform
