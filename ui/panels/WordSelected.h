#pragma once
// The word group panel, laid over the letter index when a letter is chosen: the program's one
// word table (sharedWordTable) between two rounded green bands, back at its first row and
// reloaded for selectedGroupIndex, with the Done button restyled in white over the lower band.
// The panel adopts the table from wherever it was; when the panel closes the table goes with
// it and waits, parentless, for the next panel. On a desktop Up and Down move the selection a
// row (the first press selects the row in view) and scroll it into view, the page and
// Home/End keys scroll the table, and S says the Spanish word of the row in view (the selected
// row while it is shown, else the top one). * stars or unstars the selected row's word (with
// none selected, the row in view, which it selects; a star follows the English word of a
// starred row); R (the selected row's word first), like the Review button in the top band,
// starts a review of the letter's words (of every word when the table lists them all).

#include "ui/kit/UIButton.h"
#include "ui/widgets/BaseC.h"

#include <memory>
#include <optional>

namespace lexivo {

class WordSelected : public BaseC {
public:
    static constexpr long kTag = 110;
    static constexpr long kReviewButtonTag = -61;

    long viewWidth1 = 0;
    std::shared_ptr<UIView> topBand;
    std::shared_ptr<UIView> bottomBand;
    std::shared_ptr<UIButton> reviewButton;

    void initWithFrame(CGRect frame) override;

    // Up / Down: the selection one row, immediately. Page Up / Page Down: one screen, Home / End: to the
    // first / last row, both animated. S says the word in view. Everything else (Escape) as on
    // every panel.
    bool keyDown(Key key) override;

    // The Review button's action: a review of the listed words over this panel.
    void reviewLetter(UIButton& sender);
    // Stars or unstars the selected row's word (the row in view when none is); false when the
    // table is empty or the star was not kept.
    bool toggleStarOfSelectedRow();

    // The row whose word S says; nothing when the table is empty.
    std::optional<NSInteger> rowInView() const;

protected:
    // A panel that has left the tree lets go of the table, whoever still holds the panel.
    void didMoveToSuperview() override;

private:
    std::shared_ptr<UIView> makeBand(CGRect frame);
    void adoptWordTable();
    void restyleDoneButton();
    void addReviewButton();
    // Selects the row `rows` after the selected one (or the row in view) and shows it.
    void moveSelection(NSInteger rows);
    void selectAndShow(NSInteger row);
};

}  // namespace lexivo
