#pragma once
// The palette. Nine colours in Display P3, each made once on first use (safe if two threads
// race to it) and kept for the life of the process; and searchFieldTint, the search field's
// sRGB green, which stands outside the palette class.

#include "ui/kit/UIColor.h"

namespace lexivo {

class ColorS {
public:
    static const UIColor& tone1();
    static const UIColor& tone2();
    static const UIColor& tone3();
    static const UIColor& tone4();
    static const UIColor& tone5();
    static const UIColor& tone6();
    static const UIColor& tone7();
    static const UIColor& tone8();
    static const UIColor& tone9();
};

const UIColor& searchFieldTint();

}  // namespace lexivo
