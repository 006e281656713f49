/*
 * Keeps one replaceable measurer for the whole program, empty at first; size() forwards to it, and
 * setMeasurer() swaps it and hands back the former.
 */
#include "ui/kit/TextMeasure.h"

#include <utility>

namespace lexivo {
namespace {

TextMeasure::Measurer& installed() {
    static TextMeasure::Measurer instance;
    return instance;
}

}  // namespace

TextMeasure::Measurer TextMeasure::setMeasurer(Measurer measurer) {
    return std::exchange(installed(), std::move(measurer));
}

std::optional<CGSize> TextMeasure::size(std::string_view text, const UIFont& font) {
    if (!installed()) return std::nullopt;
    return installed()(text, font);
}

}  // namespace lexivo
