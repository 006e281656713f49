/*
 * Lays words out as rows of rounded buttons under a title, and shows a word's translation in that
 * title when its button is tapped. setWords rebuilds everything: it places buttons from the left,
 * wraps and stops when the height is used up, then centres each row. A button's tag is its index
 * in words_, which is how showWord finds the word.
 */
#include "ui/panels/MissedWordsView.h"

#include "study/CatalogueWords.h"
#include "ui/kit/TextMeasure.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"

#include <algorithm>

namespace lexivo {
namespace {

constexpr double kTitleHeight = 18;
constexpr double kFontSize = 15;

UIFont wordFont() { return UIFont::fontWithName(assets::fontAvenirMedium, kFontSize); }

// A word's button: the text's width and some room, as the toolkit measures it (an estimate
// without a measurer, in tests of the view model).
double buttonWidth(const std::string& text, double most) {
    const auto size = TextMeasure::size(text, wordFont());
    // The estimate counts bytes: a four-letter ASCII word gives 0.55 * 15 * 4 = 33, and 53 with
    // the padding. The cap at `most` keeps a long word within the view.
    const double width = size ? size->width : 0.55 * kFontSize * static_cast<double>(text.size());
    return std::min(most, width + 20);
}

}  // namespace

void MissedWordsView::initWithFrame(CGRect frame) {
    UIView::initWithFrame(frame);
    title_ = create<UILabel>(CGRectMake(0, 0, frame.width, kTitleHeight));
    title_->setTextAlignment(NSTextAlignment::Center);
    title_->setFont(UIFont::fontWithName(assets::fontAvenirBook, 14));
    title_->setTextColor(UIColor::grayColor());
    addSubview(title_);
}

void MissedWordsView::setWords(const std::vector<std::string>& words) {
    // The old buttons leave the view tree before the list is cleared, otherwise they would stay on
    // screen under the new ones.
    for (auto& button : buttons_) button->removeFromSuperview();
    buttons_.clear();
    words_ = words;
    // showWord changes the title's font and colour, so both are set back for a new list.
    title_->setFont(UIFont::fontWithName(assets::fontAvenirBook, 14));
    title_->setTextColor(UIColor::grayColor());
    title_->setText(words.empty() ? ""
                                  : (words.size() == 1 ? "Missed (tap it to see it):" : "Missed (tap one to see it):"));
    const double W = frame().width;
    const double rowsTop = kTitleHeight + 2, rowsBottom = frame().height;
    double x = 0, y = rowsTop;
    std::vector<std::vector<std::shared_ptr<UIButton>>> rows(1);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const double width = buttonWidth(words[i], W);
        // With a width of 300, a 60 wide button at x 250 would end at 310 and moves to the next
        // row. The x > 0 test keeps a word as wide as the view from leaving an empty row before
        // it.
        if (x > 0 && x + width > W) {
            x = 0;
            y += kButtonHeight + kGap;
            rows.emplace_back();
        }
        if (y + kButtonHeight > rowsBottom) break;  // no room: the title counts them
        auto button = create<UIButton>(CGRectMake(x, y, width, kButtonHeight));
        button->setTitle(words[i], UIControlStateNormal);
        button->setTitleColor(ColorS::tone8(), UIControlStateNormal);
        button->titleLabel()->setFont(wordFont());
        button->layer().setCornerRadius(kButtonHeight / 2);
        button->layer().setBorderColor(ColorS::tone8().CGColor());
        button->layer().setBorderWidth(1);
        // Placement stops at the first word without room and skips none, so the tags match the
        // indices in words_.
        button->setTag(static_cast<long>(i));
        button->addTarget(this, &MissedWordsView::showWord, UIControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
        rows.back().push_back(button);
        x += width + kGap;
    }
    if (buttons_.size() < words.size())
        title_->setText("Missed " + std::to_string(words.size()) + " words, " + std::to_string(buttons_.size()) +
                        " shown (tap one to see it):");
    // Each row centred.
    for (const auto& row : rows) {
        // A row opened just before the height ran out has no buttons, and front() and back() need
        // at least one.
        if (row.empty()) continue;
        // Measured from the first left edge to the last right edge, so the gap after the last
        // button does not count: 220 used of 300 shifts the row by 40.
        const double used = CGRectGetMaxX(row.back()->frame()) - row.front()->frame().x;
        const double shift = (W - used) / 2;
        for (const auto& button : row) {
            CGRect f = button->frame();
            f.x += shift;
            button->setFrame(f);
        }
    }
}

void MissedWordsView::showWord(UIButton& sender) {
    const auto index = static_cast<std::size_t>(sender.tag());
    // A negative tag becomes a huge unsigned index, so this one test covers both ends.
    if (index >= words_.size()) return;
    const std::string& english = words_[index];
    title_->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 15));
    title_->setTextColor(UIColor::initWithWhite(0.3, 1));
    title_->setText(english + " \u2014 " + std::string(spanishFor(english)));
}

}  // namespace lexivo
