#include "ui/kit/platform/ScreenCapture.h"

#include "ui/kit/UIApplication.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lexivo::platform {

ScreenCapture::ScreenCapture(double width, double height, double scale)
    : canvas_(width, height, scale, render::Canvas::Opaque{}) {}

const render::Canvas& ScreenCapture::draw(UIApplication& application) {
    if (UIWindow* window = application.window()) {
        window->layoutIfNeeded();
        damage_.changes(*window, canvas_.scale());  // noted: the next drawChanges starts from here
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
    const auto damage = damage_.changes(*window, canvas_.scale());
    std::vector<PixelRect> redraw = pixelRectangles(damage.rects);
    std::vector<PixelRect> changed = movePixels(damage.moves, redraw);
    changed.insert(changed.end(), redraw.begin(), redraw.end());
    if (redraw.empty()) return changed;
    auto cr = canvas_.context();
    // The clip is set in pixels: whole pixels drawn alone come out as they do in a whole draw.
    cairo_save(cr.get());
    cairo_identity_matrix(cr.get());
    for (const PixelRect& r : redraw) cairo_rectangle(cr.get(), r.x, r.y, r.w, r.h);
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

std::vector<PixelRect> ScreenCapture::movePixels(const std::vector<render::DamageTracker::Move>& moves,
                                                 std::vector<PixelRect>& redraw) {
    if (moves.empty()) return {};
    const double scale = canvas_.scale();
    const int width = canvas_.pixelWidth(), height = canvas_.pixelHeight();
    cairo_surface_t* surface = canvas_.surface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<PixelRect> moved;
    for (const auto& move : moves) {
        // Only the pixels wholly inside the area move; those it covers in part are drawn.
        const int x0 = std::max(0, static_cast<int>(std::ceil(move.area.x * scale)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(move.area.y * scale)));
        const int x1 = std::min(width, static_cast<int>(std::floor(CGRectGetMaxX(move.area) * scale)));
        const int y1 = std::min(height, static_cast<int>(std::floor(CGRectGetMaxY(move.area) * scale)));
        for (const PixelRect& edge : pixelRectangles({move.area})) {
            if (x1 <= x0 || y1 <= y0) {
                redraw.push_back(edge);
                continue;
            }
            redraw.push_back({edge.x, edge.y, edge.w, y0 - edge.y});
            redraw.push_back({edge.x, y1, edge.w, edge.y + edge.h - y1});
            redraw.push_back({edge.x, y0, x0 - edge.x, y1 - y0});
            redraw.push_back({x1, y0, edge.x + edge.w - x1, y1 - y0});
        }
        const int dx = static_cast<int>(std::lround(move.by.x * scale));
        const int dy = static_cast<int>(std::lround(move.by.y * scale));
        // The pixels that have a source inside the area, rows in an order that reads each
        // before it is written over.
        const int fromX = std::max(x0, x0 - dx), toX = std::min(x1, x1 - dx);
        const int fromY = std::max(y0, y0 - dy), toY = std::min(y1, y1 - dy);
        if (toX <= fromX || toY <= fromY) continue;
        const auto rowBytes = static_cast<std::size_t>(toX - fromX) * 4;
        auto copyRow = [&](int y) {
            std::memmove(data + static_cast<std::size_t>(y) * stride + std::size_t{4} * fromX,
                         data + static_cast<std::size_t>(y + dy) * stride + std::size_t{4} * (fromX + dx), rowBytes);
        };
        if (dy > 0)
            for (int y = fromY; y < toY; ++y) copyRow(y);
        else
            for (int y = toY - 1; y >= fromY; --y) copyRow(y);
        moved.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    cairo_surface_mark_dirty(surface);
    std::erase_if(redraw, [](const PixelRect& r) { return r.w <= 0 || r.h <= 0; });
    return moved;
}

bool ScreenCapture::writePng(UIApplication& application, const std::filesystem::path& file, std::string& error) {
    return draw(application).writePng(file, error);
}

}  // namespace lexivo::platform
