#include "ui/panels/WordSelected.h"

#include "ui/main/SharedWordTable.h"
#include "ui/panels/Pronunciation.h"
#include "ui/widgets/ColorS.h"

namespace lexivo {

namespace {

constexpr double kBandRadius = 20;
constexpr double kTableRadius = 20;
constexpr double kDoneHeight = 46;

}  // namespace

void WordSelected::initWithFrame(CGRect frame) {
    viewWidth1 = 0;
    BaseC::initWithFrame(frame);
    // No background: the bands and the table cover the panel.
    setTag(kTag);
    viewWidth1 = static_cast<long>(this->frame().width);
    const auto width = static_cast<double>(viewWidth1);

    // The top band starts above the panel and the bottom one ends below it, so each shows
    // only its inner corners rounded.
    topBand = makeBand(CGRectMake(0, -30, width, 120));
    bottomBand = makeBand(CGRectMake(0, static_cast<double>(static_cast<long>(frame.height - 53) - 50), width, 140));
    adoptWordTable();
    restyleDoneButton();
    bringSubviewToFront(doneb.get());
}

std::shared_ptr<UIView> WordSelected::makeBand(CGRect frame) {
    auto band = create<UIView>(frame);
    band->setBackgroundColor(ColorS::tone8());
    band->layer().setCornerRadius(kBandRadius);
    band->setClipsToBounds(true);
    addSubview(band);
    return band;
}

void WordSelected::adoptWordTable() {
    // The table keeps the frame the main screen gave it; what it lists follows from
    // selectedGroupIndex, so the reload is what turns it to the chosen letter.
    const auto& table = sharedWordTable();
    table->setHidden(false);
    table->setContentOffset(CGPointMake(0, 0), true);
    table->reloadData();
    table->layer().setCornerRadius(kTableRadius);
    table->setClipsToBounds(true);
    addSubview(table);
}

void WordSelected::restyleDoneButton() {
    CGRect f = doneb->frame();
    f.y += 10;
    doneb->setFrame(f);
    f.height = kDoneHeight;
    doneb->setFrame(f);
    doneb->layer().setCornerRadius(kDoneHeight / 2);
    doneb->layer().setBorderColor(UIColor::whiteColor().CGColor());
    doneb->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
}

bool WordSelected::keyDown(Key key) {
    // Only the table this panel shows: a later panel may have taken it over.
    const auto& table = sharedWordTable();
    const bool shown = table->superview() == this;
    switch (key) {
        case Key::Up:
            if (shown) table->scrollByRows(-1, false);
            break;
        case Key::Down:
            if (shown) table->scrollByRows(1, false);
            break;
        case Key::PageUp:
            if (shown) table->scrollByScreens(-1, true);
            break;
        case Key::PageDown:
            if (shown) table->scrollByScreens(1, true);
            break;
        case Key::Home:
            if (shown) table->scrollToTop(true);
            break;
        case Key::End:
            if (shown) table->scrollToBottom(true);
            break;
        case Key::S:
            if (const auto row = shown ? rowInView() : std::nullopt) speakSpanish(wordTablePair(*row).second);
            break;
        default: return BaseC::keyDown(key);
    }
    return true;
}

std::optional<NSInteger> WordSelected::rowInView() const {
    const auto& table = sharedWordTable();
    const CGRect shown = table->bounds();
    if (const auto selected = table->indexPathForSelectedRow()) {
        const CGRect row = table->rectForRowAtIndexPath(*selected);
        if (selected->row < wordTableRowCount() && row.y < shown.y + shown.height && row.y + row.height > shown.y)
            return selected->row;
    }
    const auto top = table->indexPathForRowAtPoint(CGPointMake(shown.x + 1, shown.y + 1));
    if (!top || top->row >= wordTableRowCount()) return std::nullopt;
    return top->row;
}

void WordSelected::didMoveToSuperview() {
    BaseC::didMoveToSuperview();
    if (superview()) return;
    const auto& table = sharedWordTable();
    if (table->superview() == this) table->removeFromSuperview();
}

}  // namespace lexivo
