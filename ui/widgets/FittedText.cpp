#include "ui/widgets/FittedText.h"

#include "ui/kit/TextClusters.h"
#include "ui/kit/TextMeasure.h"

#include <algorithm>
#include <cmath>

namespace lexivo {
namespace {

// Without a measurer (the view model alone) a character is taken as 0.55 of the size wide.
constexpr double kEstimatedAdvance = 0.55;

double widthOf(const std::string& text, const UIFont& font) {
    if (const auto size = TextMeasure::size(text, font)) return size->width;
    return kEstimatedAdvance * font.pointSize() * static_cast<double>(TextClusters::clusterCount(text));
}

}  // namespace

void setFittedText(UILabel& label, std::string text, const UIFont& font, double smallest) {
    const double room = label.bounds().width;
    double size = font.pointSize();
    const double width = widthOf(text, font);
    // Text width grows in proportion to the size; one step down more for rounding.
    if (width > room && width > 0) size = std::max(smallest, std::floor(size * room / width * 10) / 10 - 0.1);
    label.setFont(UIFont::fontWithName(font.fontName(), size));
    label.setText(std::move(text));
}

std::vector<std::string> wrappedLines(const std::string& text, const UIFont& font, double width) {
    if (widthOf(text, font) <= width) return {text};
    std::vector<std::string> best{text};
    double bestLonger = widthOf(text, font);
    for (std::size_t space = text.find(' '); space != std::string::npos; space = text.find(' ', space + 1)) {
        std::string first = text.substr(0, space), second = text.substr(space + 1);
        const double longer = std::max(widthOf(first, font), widthOf(second, font));
        if (longer < bestLonger) {
            bestLonger = longer;
            best = {std::move(first), std::move(second)};
        }
    }
    return best;
}

}  // namespace lexivo
