#include "ui/kit/platform/ScreenCapture.h"

#include "ui/kit/UIApplication.h"
#include "ui/kit/UIViewController.h"
#include "ui/kit/UIWindow.h"

namespace lexivo::platform {
namespace {

// The colour of the screen where no view covers it, and of the margin around it in a window:
// the background of the window's root view when it is opaque, else white.
SRGBComponents screenBackground(UIWindow* window) {
    if (window && window->rootViewController())
        if (const auto& colour = window->rootViewController()->view()->backgroundColor())
            if (SRGBComponents c = colour->toSRGB(); c.alpha >= 1) return c;
    return UIColor::whiteColor().toSRGB();
}

// Whether the screen leaves at least one whole pixel of the canvas uncovered: only then can a
// view outside the screen (a panel sliding in) show beside it, and the screen is clipped.
bool hasMargin(const ScreenFit& fit) {
    return fit.screen.width * fit.scale <= fit.pixelWidth - 1 || fit.screen.height * fit.scale <= fit.pixelHeight - 1;
}

}  // namespace

ScreenCapture::ScreenCapture(double width, double height, double scale)
    : canvas_(width, height, scale, render::Canvas::Opaque{}) {
    fit_.screen = {width, height};
    fit_.pixelWidth = canvas_.pixelWidth();
    fit_.pixelHeight = canvas_.pixelHeight();
    fit_.scale = canvas_.scale();
}

ScreenCapture::ScreenCapture(const ScreenFit& fit)
    : fit_(fit), canvas_(fit.pixelWidth, fit.pixelHeight, 1, render::Canvas::Opaque{}) {}

void ScreenCapture::refit(const ScreenFit& fit) {
    if (fit.pixelWidth != canvas_.pixelWidth() || fit.pixelHeight != canvas_.pixelHeight())
        canvas_ = render::Canvas(fit.pixelWidth, fit.pixelHeight, 1, render::Canvas::Opaque{});
    fit_ = fit;
}

const render::Canvas& ScreenCapture::draw(UIApplication& application) {
    UIWindow* window = application.window();
    // The background over every pixel replaces the last picture: no clearing first.
    render::ContextPtr cr(cairo_create(canvas_.surface()));
    const SRGBComponents background = screenBackground(window);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr.get(), background.red, background.green, background.blue);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    cairo_translate(cr.get(), fit_.offsetX, fit_.offsetY);
    cairo_scale(cr.get(), fit_.scale, fit_.scale);
    if (hasMargin(fit_)) {
        cairo_rectangle(cr.get(), 0, 0, fit_.screen.width, fit_.screen.height);
        cairo_clip(cr.get());
    }
    if (window) {
        window->layoutIfNeeded();
        renderer_.drawView(cr.get(), *window);
    }
    cairo_surface_flush(canvas_.surface());
    return canvas_;
}

bool ScreenCapture::writePng(UIApplication& application, const std::filesystem::path& file, std::string& error) {
    return draw(application).writePng(file, error);
}

}  // namespace lexivo::platform
