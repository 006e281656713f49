/*
 * Builds a rounded card that starts hidden and fills it with evenly spaced labels, kept in order
 * for the owner to write into.
 */
#include "ui/panels/SummaryCard.h"

#include "ui/widgets/CentredLabel.h"
#include "ui/widgets/ColorS.h"

namespace lexivo {

void SummaryCard::initWithFrame(CGRect frame) {
    UIView::initWithFrame(frame);
    setBackgroundColor(ColorS::tone8());
    layer().setCornerRadius(25);
    setClipsToBounds(true);
    setHidden(true);
}

void SummaryCard::init(CGRect frame, std::size_t lines, double titleSize, double lineSize) {
    initWithFrame(frame);
    // The extra share leaves half a line free above and below: three lines in 200 points are 50
    // tall and start at 25, 75 and 125.
    const double lineHeight = frame.height / static_cast<double>(lines + 1);
    for (std::size_t i = 0; i < lines; ++i) {
        auto line =
            centredLabel(CGRectMake(10, lineHeight * (static_cast<double>(i) + 0.5), frame.width - 20, lineHeight),
                         i == 0 ? titleSize : lineSize, UIColor::whiteColor());
        addSubview(line);
        lines_.push_back(line);
    }
}

}  // namespace lexivo
