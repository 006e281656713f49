/*
 * Builds a centred label from the caller's frame, font and colour; adding it to a view is left to
 * the caller.
 */
#include "ui/widgets/CentredLabel.h"

#include "ui/kit/Create.h"

namespace lexivo {

std::shared_ptr<UILabel> centredLabel(CGRect frame, double size, const UIColor& color, const char* font) {
    auto label = create<UILabel>(frame);
    label->setTextAlignment(NSTextAlignment::Center);
    label->setFont(UIFont::fontWithName(font, size));
    label->setTextColor(color);
    return label;
}

}  // namespace lexivo
