#include "ui/platform/ScreenCapture.h"

#include "ui/kit/UIApplication.h"
#include "ui/kit/UIViewController.h"
#include "ui/kit/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    damage_.forget();
}

const render::Canvas& ScreenCapture::draw(UIApplication& application) {
    UIWindow* window = application.window();
    if (window) {
        window->layoutIfNeeded();
        shown_.take(*window);
        damage_.changes(shown_, fit_.scale);  // noted: the next drawChanges starts from here
    }
    render::ContextPtr cr(cairo_create(canvas_.surface()));
    drawWindow(window, cr.get());
    shown_.clear();
    return canvas_;
}

std::vector<PixelRect> ScreenCapture::drawChanges(UIApplication& application) {
    UIWindow* window = application.window();
    const SRGBComponents background = screenBackground(window);
    if (!window || background != background_) {
        draw(application);
        return {{0, 0, canvas_.pixelWidth(), canvas_.pixelHeight()}};
    }
    window->layoutIfNeeded();
    shown_.take(*window);
    const auto damage = damage_.changes(shown_, fit_.scale);
    std::vector<PixelRect> redraw = pixelRectangles(damage.rects);
    std::vector<PixelRect> changed = movePixels(damage.moves, redraw);
    changed.insert(changed.end(), redraw.begin(), redraw.end());
    if (redraw.empty()) {
        shown_.clear();
        return changed;
    }
    // The clip is of whole pixels: pixels drawn alone come out as they do in a whole draw.
    render::ContextPtr cr(cairo_create(canvas_.surface()));
    for (const PixelRect& r : redraw) cairo_rectangle(cr.get(), r.x, r.y, r.w, r.h);
    cairo_clip(cr.get());
    drawWindow(window, cr.get());
    shown_.clear();
    return changed;
}

void ScreenCapture::drawWindow(UIWindow* window, cairo_t* cr) {
    // The background over every pixel (of the clip) replaces the last picture: no clearing.
    background_ = screenBackground(window);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, background_.red, background_.green, background_.blue);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_translate(cr, fit_.offsetX, fit_.offsetY);
    cairo_scale(cr, fit_.scale, fit_.scale);
    if (hasMargin(fit_)) {
        cairo_rectangle(cr, 0, 0, fit_.screen.width, fit_.screen.height);
        cairo_clip(cr);
    }
    if (window) renderer_.draw(cr, shown_);
    cairo_surface_flush(canvas_.surface());
}

std::vector<PixelRect> ScreenCapture::pixelRectangles(const std::vector<CGRect>& points) const {
    // Out to whole pixels, and one more all round: edges drawn at a fraction of a pixel, and
    // images filtered as they are scaled, touch the pixels next to them.
    const int width = canvas_.pixelWidth(), height = canvas_.pixelHeight();
    std::vector<PixelRect> pixels;
    for (const CGRect& r : points) {
        const CGPoint from = fit_.toPixel(r.origin()), to = fit_.toPixel({CGRectGetMaxX(r), CGRectGetMaxY(r)});
        const int x0 = std::max(0, static_cast<int>(std::floor(from.x)) - 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(from.y)) - 1);
        const int x1 = std::min(width, static_cast<int>(std::ceil(to.x)) + 1);
        const int y1 = std::min(height, static_cast<int>(std::ceil(to.y)) + 1);
        if (x1 > x0 && y1 > y0) pixels.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return pixels;
}

std::vector<PixelRect> ScreenCapture::movePixels(const std::vector<render::DamageTracker::Move>& moves,
                                                 std::vector<PixelRect>& redraw) {
    if (moves.empty()) return {};
    const double scale = fit_.scale;
    const int width = canvas_.pixelWidth(), height = canvas_.pixelHeight();
    cairo_surface_t* surface = canvas_.surface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<PixelRect> moved;
    for (const auto& move : moves) {
        // Only the pixels wholly inside the area move; those it covers in part are drawn.
        const CGPoint from = fit_.toPixel(move.area.origin());
        const CGPoint to = fit_.toPixel({CGRectGetMaxX(move.area), CGRectGetMaxY(move.area)});
        const int x0 = std::max(0, static_cast<int>(std::ceil(from.x)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(from.y)));
        const int x1 = std::min(width, static_cast<int>(std::floor(to.x)));
        const int y1 = std::min(height, static_cast<int>(std::floor(to.y)));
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

Expected<> ScreenCapture::writePng(UIApplication& application, const std::filesystem::path& file) {
    return draw(application).writePng(file);
}

}  // namespace lexivo::platform
