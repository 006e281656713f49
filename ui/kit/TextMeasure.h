#pragma once
// The size one line of text takes in a font, for layouts that must fit their text (a house ad
// that wraps or shrinks). The toolkit lays no text out itself: the render layer, which does
// with Pango, installs the measurer, as it installs the image size provider.

#include "ui/kit/CGGeometry.h"
#include "ui/kit/UIFont.h"

#include <functional>
#include <optional>
#include <string_view>

namespace lexivo {

class TextMeasure {
public:
    using Measurer = std::function<CGSize(std::string_view text, const UIFont& font)>;

    // Installs the measurer; returns the previous one (an empty function removes it).
    static Measurer setMeasurer(Measurer measurer);

    // The text's size on one line, in points; nothing when no measurer is installed (a test of
    // the view model alone), so that a layout can fall back on an estimate.
    static std::optional<CGSize> size(std::string_view text, const UIFont& font);
};

}  // namespace lexivo
