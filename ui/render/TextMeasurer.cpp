#include "ui/render/TextMeasurer.h"

#include "ui/kit/TextMeasure.h"
#include "ui/render/CairoPainter.h"
#include "ui/render/FontLibrary.h"
#include "ui/render/TextPainter.h"

namespace lexivo::render {

void TextMeasurer::install() {
    TextMeasure::setMeasurer([](std::string_view text, const UIFont& font) {
        // Layouts run on the main thread only; one painter keeps its cache of layouts.
        static TextPainter painter(FontLibrary::shared(), 256);
        TextStyle style;
        style.family = CairoPainter::familyFor(font);
        style.size = font.pointSize() > 0 ? font.pointSize() : style.size;
        style.truncation = Truncation::None;
        const TextSize size = painter.measure(text, style);
        return CGSize{size.width, size.height};
    });
}

}  // namespace lexivo::render
