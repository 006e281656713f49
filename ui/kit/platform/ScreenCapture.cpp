#include "ui/kit/platform/ScreenCapture.h"

#include "ui/kit/UIApplication.h"

namespace lexivo::platform {

ScreenCapture::ScreenCapture(double width, double height, double scale)
    : canvas_(width, height, scale, render::Canvas::Opaque{}) {}

const render::Canvas& ScreenCapture::draw(UIApplication& application) {
    // White over every pixel replaces the last picture: no clearing first.
    auto cr = canvas_.context();
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    if (UIWindow* window = application.window()) {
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
