/*
 * Lays out one key per accented letter in a centred row and maps a key's tag back to its letter.
 */
#include "ui/widgets/AccentRow.h"

#include <algorithm>

namespace lexivo {

void AccentRow::initWithFrame(CGRect frame) {
    UIView::initWithFrame(frame);
    const double count = static_cast<double>(letters.size());
    // A row of 320 loses 40 to the 8 gaps, leaving about 31 per key. At 600 the cap of 44 holds
    // and the keys start at 82.
    const double side = std::min(widestKey, (frame.width - gap * (count - 1)) / count);
    double x = (frame.width - side * count - gap * (count - 1)) / 2;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        auto key = create<keyBButton>(CGRectMake(x, 0, side, frame.height));
        key->setTag(static_cast<long>(i));
        key->setTitle(std::string(letters[i]), UIControlStateNormal);
        addSubview(key);
        keys_.push_back(key);
        x += side + gap;
    }
}

// A tag outside 0 to 8 gives an empty view.
std::string_view AccentRow::letterOf(long tag) {
    if (tag < 0 || tag >= static_cast<long>(letters.size())) return {};
    return letters[static_cast<std::size_t>(tag)];
}

}  // namespace lexivo
