/*
 * Holds the one shared screen, built when mainScreen() is first called.
 */
#include "ui/kit/UIScreen.h"

namespace lexivo {

UIScreen& UIScreen::mainScreen() {
    static UIScreen screen;
    return screen;
}

}  // namespace lexivo
