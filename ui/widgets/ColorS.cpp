#include "ui/widgets/ColorS.h"

namespace lexivo {

namespace {
// Each palette entry is given in 8-bit components of Display P3.
UIColor p3(int red, int green, int blue, double alpha) {
    return UIColor::initWithDisplayP3Red(red / 255.0, green / 255.0, blue / 255.0, alpha);
}
}  // namespace

// Function-local statics: made on first use, once, even when threads race to them.
const UIColor& ColorS::tone1() {
    static const UIColor c = p3(232, 233, 236, 1);
    return c;
}
const UIColor& ColorS::tone2() {
    static const UIColor c = p3(207, 208, 211, 1);
    return c;
}
const UIColor& ColorS::tone3() {
    static const UIColor c = p3(131, 211, 157, 0.2);
    return c;
}
const UIColor& ColorS::tone4() {
    static const UIColor c = p3(47, 206, 87, 0.4);
    return c;
}
const UIColor& ColorS::tone5() {
    static const UIColor c = p3(229, 229, 229, 1);
    return c;
}
const UIColor& ColorS::tone6() {
    static const UIColor c = p3(244, 244, 244, 1);
    return c;
}
const UIColor& ColorS::tone7() {
    static const UIColor c = p3(198, 230, 255, 1);
    return c;
}
const UIColor& ColorS::tone8() {
    static const UIColor c = p3(131, 211, 157, 1);
    return c;
}
const UIColor& ColorS::tone9() {
    static const UIColor c = p3(255, 228, 151, 1);
    return c;
}

const UIColor& searchFieldTint() {
    static const UIColor c = UIColor::initWithRed(131 / 255.0, 211 / 255.0, 137 / 255.0, 1);
    return c;
}

}  // namespace lexivo
