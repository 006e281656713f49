#pragma once
// The painter views draw themselves on, drawing into a Cairo context in points: text through
// the renderer's TextPainter (its cached layouts), images through the ImageCache.

#include "ui/kit/Painter.h"
#include "ui/render/CairoHandles.h"
#include "ui/render/TextPainter.h"

namespace lexivo::render {

class ImageCache;

class CairoPainter : public Painter {
public:
    // With an opacity below 1 every paint is laid down that much fainter: what a view that
    // paints once looks like at that alpha, without a picture of its own to fade.
    CairoPainter(cairo_t* cr, TextPainter& text, ImageCache& images, double opacity = 1)
        : cr_(cr), text_(text), images_(images), opacity_(opacity) {}

    void save() override;
    void restore() override;
    void translate(double dx, double dy) override;
    void clip(CGRect rect, double cornerRadius) override;
    void fill(CGRect rect, double cornerRadius, const UIColor& color) override;
    void stroke(CGRect rect, double cornerRadius, double lineWidth, const UIColor& color) override;
    void drawImage(const UIImage& image, CGRect rect) override;
    void drawText(std::string_view text, const TextAttributes& attributes, CGRect box, const UIColor& color,
                  TextLayoutCache* cache) override;
    double textOffset(std::string_view text, const UIFont& font, std::size_t byteIndex) override;
    double lineHeight(const UIFont& font) override;

    cairo_t* context() const { return cr_; }

    static Rgba rgba(const UIColor& color);
    // The family a toolkit font is drawn with (the system font is our neutral sans).
    static std::string familyFor(const UIFont& font);
    static TextStyle styleFor(const TextAttributes& attributes);

private:
    void setSource(const UIColor& color);

    cairo_t* cr_;
    TextPainter& text_;
    ImageCache& images_;
    double opacity_;
};

// A painter that only counts the paints a view makes (fills, strokes, images, lines of text).
class PaintCounter : public Painter {
public:
    int paints() const { return paints_; }

    void save() override {}
    void restore() override {}
    void translate(double, double) override {}
    void clip(CGRect, double) override {}
    void fill(CGRect, double, const UIColor&) override { ++paints_; }
    void stroke(CGRect, double, double, const UIColor&) override { ++paints_; }
    void drawImage(const UIImage&, CGRect) override { ++paints_; }
    void drawText(std::string_view, const TextAttributes&, CGRect, const UIColor&, TextLayoutCache*) override {
        ++paints_;
    }
    double textOffset(std::string_view, const UIFont&, std::size_t) override { return 0; }
    double lineHeight(const UIFont&) override { return 0; }

private:
    int paints_ = 0;
};

}  // namespace lexivo::render
