#pragma once
// The word group panel, laid over the letter index when a letter is chosen: the program's one
// word table (sharedWordTable) between two rounded green bands, back at its first row and
// reloaded for selectedGroupIndex, with the Done button restyled in white over the lower band.
// The panel adopts the table from wherever it was; when the panel closes the table goes with
// it and waits, parentless, for the next panel. On a desktop the arrow, page and Home/End
// keys scroll the table.

#include "ui/kit/BaseC.h"

#include <memory>

namespace lexivo {

class WordSelected : public BaseC {
public:
    static constexpr long kTag = 110;

    long viewWidth1 = 0;
    std::shared_ptr<UIView> topBand;
    std::shared_ptr<UIView> bottomBand;

    void initWithFrame(CGRect frame) override;

    // Up / Down: one row, immediately. Page Up / Page Down: one screen, Home / End: to the
    // first / last row, both animated. Everything else (Escape) as on every panel.
    bool keyDown(Key key) override;

protected:
    // A panel that has left the tree lets go of the table, whoever still holds the panel.
    void didMoveToSuperview() override;

private:
    std::shared_ptr<UIView> makeBand(CGRect frame);
    void adoptWordTable();
    void restyleDoneButton();
};

}  // namespace lexivo
