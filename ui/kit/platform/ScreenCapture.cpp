#include "ui/kit/platform/ScreenCapture.h"

#include "ui/kit/UIApplication.h"

#include <algorithm>
#include <cmath>

namespace lexivo::platform {

ScreenCapture::ScreenCapture(double width, double height, double scale)
    : canvas_(width, height, scale, render::Canvas::Opaque{}) {}

const render::Canvas& ScreenCapture::draw(UIApplication& application) {
    if (UIWindow* window = application.window()) {
        window->layoutIfNeeded();
        damage_.changes(*window);  // noted, so that the next drawChanges starts from this picture
    }
    auto cr = canvas_.context();
    drawWindow(application, cr.get());
    return canvas_;
}

std::vector<PixelRect> ScreenCapture::drawChanges(UIApplication& application) {
    UIWindow* window = application.window();
    if (!window) {
        draw(application);
        return {{0, 0, canvas_.pixelWidth(), canvas_.pixelHeight()}};
    }
    window->layoutIfNeeded();
    const std::vector<PixelRect> changed = pixelRectangles(damage_.changes(*window));
    if (changed.empty()) return changed;
    auto cr = canvas_.context();
    // The clip is set in pixels: whole pixels drawn alone come out as they do in a whole draw.
    cairo_save(cr.get());
    cairo_identity_matrix(cr.get());
    for (const PixelRect& r : changed) cairo_rectangle(cr.get(), r.x, r.y, r.w, r.h);
    cairo_restore(cr.get());
    cairo_clip(cr.get());
    drawWindow(application, cr.get());
    return changed;
}

void ScreenCapture::drawWindow(UIApplication& application, cairo_t* cr) {
    // White over every pixel (of the clip) replaces the last picture: no clearing first.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    if (UIWindow* window = application.window()) renderer_.drawView(cr, *window);
    cairo_surface_flush(canvas_.surface());
}

std::vector<PixelRect> ScreenCapture::pixelRectangles(const std::vector<CGRect>& points) const {
    // Out to whole pixels, and one more all round: edges drawn at a fraction of a pixel, and
    // images filtered as they are scaled, touch the pixels next to them.
    const double scale = canvas_.scale();
    const int width = canvas_.pixelWidth(), height = canvas_.pixelHeight();
    std::vector<PixelRect> pixels;
    for (const CGRect& r : points) {
        const int x0 = std::max(0, static_cast<int>(std::floor(r.x * scale)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(r.y * scale)) - 1);
        const int x1 = std::min(width, static_cast<int>(std::ceil(CGRectGetMaxX(r) * scale)) + 1);
        const int y1 = std::min(height, static_cast<int>(std::ceil(CGRectGetMaxY(r) * scale)) + 1);
        if (x1 > x0 && y1 > y0) pixels.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return pixels;
}

bool ScreenCapture::writePng(UIApplication& application, const std::filesystem::path& file, std::string& error) {
    return draw(application).writePng(file, error);
}

}  // namespace lexivo::platform
