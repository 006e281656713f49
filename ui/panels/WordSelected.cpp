#include "ui/panels/WordSelected.h"

#include "storage/ProgressRecorder.h"
#include "ui/panels/Pronunciation.h"
#include "ui/panels/Review.h"
#include "ui/panels/StarredWords.h"
#include "ui/widgets/ColorS.h"
#include "ui/wordtable/SharedWordTable.h"
#include "vocabulary/WordCatalogue.h"

#include <algorithm>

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
    // The cast drops fractions: a height of 667 gives 614 - 50 = 564, and the band ends at 704, 37
    // below the panel, which hides its lower corners.
    bottomBand = makeBand(CGRectMake(0, static_cast<double>(static_cast<long>(frame.height - 53) - 50), width, 140));
    adoptWordTable();
    restyleDoneButton();
    addReviewButton();
    // The bands, the table and the Review button were added after the Done button, so it has to be
    // raised last or they could cover it.
    bringSubviewToFront(doneb.get());
}

void WordSelected::addReviewButton() {
    // In the top band, right of the middle, above the table.
    const double width = 96, height = 32;
    const double bandBottom = CGRectGetMaxY(topBand->frame());
    const double tableTop = sharedWordTable()->frame().y;
    // The button ends 8 above the band's end or the table's top, whichever is higher up. With the
    // band ending at 90 and a table at 80 it spans 40 to 72. A table top of 0 or less is ignored,
    // as it would push the button out of the panel.
    const double bottom = std::min(bandBottom, tableTop > 0 ? tableTop : bandBottom);
    reviewButton = create<UIButton>(CGRectMake(frame().width - width - 12, bottom - height - 8, width, height));
    reviewButton->setTitle("Review", UIControlStateNormal);
    reviewButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    reviewButton->layer().setCornerRadius(height / 2);
    reviewButton->layer().setBorderColor(UIColor::whiteColor().CGColor());
    reviewButton->layer().setBorderWidth(1);
    reviewButton->setTag(kReviewButtonTag);
    reviewButton->addTarget(this, &WordSelected::reviewLetter, UIControlEventTouchUpInside);
    addSubview(reviewButton);
}

void WordSelected::reviewLetter(UIButton&) {
    const bool aGroup =
        selectedGroupIndex >= 0 && static_cast<std::size_t>(selectedGroupIndex) < WordCatalogue::groupCount();
    const StudyChoice choice =
        aGroup ? StudyChoice::letterGroup(static_cast<std::size_t>(selectedGroupIndex)) : StudyChoice{};
    // The selected row's word comes first: R acts on the selection as * does.
    std::optional<std::string> first;
    const auto& table = sharedWordTable();
    if (const auto selected = table->indexPathForSelectedRow(); selected && selected->row < wordTableRowCount())
        first = std::string(wordTablePair(selected->row).first);
    // Opened by the letter panel with its frame alone, the word group hands its review the
    // installed owner of the store.
    auto review =
        create<Review>(CGRectMake(0, 0, frame().width, frame().height), choice, first, ProgressRecorder::current());
    // Stars given during the review show in the table once it is back in view.
    review->setLeaveAction([] {
        wordTableStarredWords() = readStarredWords(ProgressRecorder::current());
        sharedWordTable()->reloadData();
    });
    addSubview(review);
}

void WordSelected::moveSelection(NSInteger rows) {
    const auto& table = sharedWordTable();
    const NSInteger count = wordTableRowCount();
    if (count == 0) return;
    const auto selected = table->indexPathForSelectedRow();
    const bool inView = selected && rowInView() == selected->row;
    // The first press (or one after the selected row was scrolled away) takes the row in view.
    NSInteger row = inView ? selected->row + rows : rowInView().value_or(0);
    row = std::clamp<NSInteger>(row, 0, count - 1);
    selectAndShow(row);
}

void WordSelected::selectAndShow(NSInteger row) {
    const auto& table = sharedWordTable();
    const NSIndexPath path = NSIndexPath::indexPathForRow(row, 0);
    table->selectRowAtIndexPath(path, false);
    const CGRect rect = table->rectForRowAtIndexPath(path);
    const CGRect shown = table->bounds();
    double y = shown.y;
    if (rect.y < shown.y) y = rect.y;
    else if (rect.y + rect.height > shown.y + shown.height) y = rect.y + rect.height - shown.height;
    y = std::clamp(y, 0.0, table->maxContentOffsetY());
    if (y != shown.y) table->setContentOffset(CGPointMake(shown.x, y), false);
}

bool WordSelected::toggleStarOfSelectedRow() {
    const auto& table = sharedWordTable();
    if (table->superview() != this) return false;
    auto selected = table->indexPathForSelectedRow();
    if (!selected || selected->row >= wordTableRowCount()) {
        // Nothing chosen yet: the row in view, which then shows as selected.
        const auto row = rowInView();
        if (!row) return false;
        selectAndShow(*row);
        selected = table->indexPathForSelectedRow();
    }
    const std::string english(wordTablePair(selected->row).first);
    auto& starred = wordTableStarredWords();
    const bool star = !starred.contains(english);
    if (!keepStar(ProgressRecorder::current(), english, star)) return false;
    if (star) starred.insert(english);
    else starred.erase(english);
    const CGPoint offset = table->contentOffset();
    table->reloadData();
    table->setContentOffset(offset, false);
    table->selectRowAtIndexPath(selected, false);
    return true;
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
    wordTableStarredWords() = readStarredWords(ProgressRecorder::current());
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
    // Half the height, 23, turns the button's ends into half circles.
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
            if (shown) moveSelection(-1);
            break;
        case Key::Down:
            if (shown) moveSelection(1);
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
        case Key::Asterisk: toggleStarOfSelectedRow(); break;
        case Key::R: pressControlWithTag(kReviewButtonTag); break;
        default: return BaseC::keyDown(key);
    }
    return true;
}

std::optional<NSInteger> WordSelected::rowInView() const {
    const auto& table = sharedWordTable();
    const CGRect shown = table->bounds();
    if (const auto selected = table->indexPathForSelectedRow()) {
        const CGRect row = table->rectForRowAtIndexPath(*selected);
        // A selected row counts while any part of it shows. With 100 to 500 in view, a row at 80
        // of height 44 ends at 124 and counts; one at 56 ends at 100 and does not.
        if (selected->row < wordTableRowCount() && row.y < shown.y + shown.height && row.y + row.height > shown.y)
            return selected->row;
    }
    // One point inside the corner hits the top row even when it is partly scrolled away; no row
    // there means nothing to say.
    const auto top = table->indexPathForRowAtPoint(CGPointMake(shown.x + 1, shown.y + 1));
    if (!top || top->row >= wordTableRowCount()) return std::nullopt;
    return top->row;
}

void WordSelected::didMoveToSuperview() {
    BaseC::didMoveToSuperview();
    // This runs on being added too, hence the test. The table is removed only while it is still
    // this panel's, or a later panel would lose it.
    if (superview()) return;
    const auto& table = sharedWordTable();
    if (table->superview() == this) table->removeFromSuperview();
}

}  // namespace lexivo
