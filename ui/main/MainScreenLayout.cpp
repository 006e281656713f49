/*
 * Turns the screen size into fixed rectangles: the squares, the search field and the result labels
 * are placed from the truncated middle (W2_, H2_), while the card and the gear take what is left
 * above and beside them.
 */
#include "ui/main/MainScreenLayout.h"

#include <algorithm>

namespace lexivo {

MainScreenLayout::MainScreenLayout(CGSize screen)
    : W_(screen.width), H_(screen.height), W2_(static_cast<long>(W_ / 2)), H2_(static_cast<long>(H_ / 2)) {}

CGRect MainScreenLayout::menuButton(long tag) const {
    const double x = (tag == 0 || tag == 2) ? W2_ - 130 : W2_ + 10;
    const double y = (tag == 0 || tag == 1) ? H2_ - 130 : H2_ + 10;
    return CGRectMake(x, y, kMenuButtonSize, kMenuButtonSize);
}

CGRect MainScreenLayout::searchField() const { return CGRectMake(W2_ - 130, H2_ + 140, 260, 50); }

CGRect MainScreenLayout::firstResult() const { return CGRectMake(W2_ - 140, H2_ + 195, 140, 50); }

CGRect MainScreenLayout::secondResult() const { return CGRectMake(W2_ - 10, H2_ + 195, 140, 50); }

CGRect MainScreenLayout::wordTable() const { return CGRectMake(0, 50, W_, H_ - 115); }

// At 375 by 667 points the squares start at 333 - 130 = 203, so the height is min(150, 203 - 16 -
// 12) = 150 and y is 16 + 25 / 2 = 28.5.
CGRect MainScreenLayout::progressCard() const {
    const double top = tall() ? 44 : 16;
    const double menuTop = static_cast<double>(H2_) - 130;
    const double height = std::min(150.0, menuTop - top - 12);
    return CGRectMake(W_ / 2 - 130, top + (menuTop - top - 12 - height) / 2, 260, height);
}

CGRect MainScreenLayout::settingsButton(double cardTop) const {
    // The larger edge counts, as the truncated half can fall short of the card: 317 against 317.5
    // at width 375.
    const double stripLeft = std::max(static_cast<double>(W2_) + 130, W_ / 2 + 130);
    const double side = std::min(kSettingsButtonSize, W_ - stripLeft - 2);
    return CGRectMake(stripLeft + (W_ - stripLeft - side) / 2, cardTop, side, side);
}

}  // namespace lexivo
