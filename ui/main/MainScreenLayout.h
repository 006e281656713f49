#pragma once
// Where the main screen's views go on a screen of a given size: the four menu squares around
// the middle, the search field and its two result labels below them, the progress card above
// them, the settings gear in the strip right of the squares and the shared word table. Pure
// geometry, so every screen's places can be read without building a view.
//
//     const MainScreenLayout layout(CGSizeMake(375, 667));
//     button->setFrame(layout.menuButton(2));

#include "ui/kit/CGGeometry.h"

namespace lexivo {

class MainScreenLayout {
public:
    static constexpr double kMenuButtonSize = 120;
    static constexpr double kSettingsButtonSize = 36;
    static constexpr double kTabletWidth = 700;
    static constexpr double kTallScreenHeight = 700;

    explicit MainScreenLayout(CGSize screen);

    bool tablet() const { return W_ >= kTabletWidth; }
    bool tall() const { return H_ > kTallScreenHeight; }

    // The menu square of tag 0 to 3: flash cards and the quiz above, the letters and the game below.
    CGRect menuButton(long tag) const;
    CGRect searchField() const;
    CGRect firstResult() const;
    CGRect secondResult() const;
    CGRect wordTable() const;
    // In the band above the menu squares, clear of the status bar (and the notch).
    CGRect progressCard() const;
    // Level with the card's top, in the strip beside the squares, the search field and the card,
    // which holds no other view on any screen (the banner is below it).
    CGRect settingsButton(double cardTop) const;

private:
    double W_;
    double H_;
    // Halves are truncated to whole points before the offsets are added.
    long W2_;
    long H2_;
};

}  // namespace lexivo
