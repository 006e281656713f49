/*
 * Lays out four grade buttons with an interval label under each, and changes them in place
 * afterwards. The private build creates the views once and keeps them in two parallel arrays, so
 * index i means the same grade in both. The other methods go through those arrays and need build
 * to have run first.
 */
#include "ui/panels/GradeRow.h"

#include "ui/kit/Create.h"
#include "ui/widgets/AssetNames.h"

namespace lexivo {
namespace {

constexpr double kSuggestionBorder = 3;

// Array index 0 stands for the grade whose value is 1, index 3 for the one whose value is 4.
Grade gradeAt(std::size_t i) { return static_cast<Grade>(i + 1); }

// The rim of the grade button the answer earned: a deeper green than the buttons.
const UIColor& suggestionColor() {
    static const UIColor color = UIColor::initWithRed(30 / 255.0, 120 / 255.0, 62 / 255.0, 1);
    return color;
}

}  // namespace

void GradeRow::build(UIView& owner, double width, double top, long (*tagOf)(Grade)) {
    // A 5 point margin stays at each side: a width of 370 gives slots of 90, with buttons 86 wide
    // at x 7, 97, 187 and 277.
    const double slot = (width - 10) / 4;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const double x = 5 + slot * static_cast<double>(i);
        auto button = create<MenuButton>(CGRectMake(x + 2, top, slot - 4, buttonHeight));
        button->setTitle(titles[i], UIControlStateNormal);
        button->setTag(tagOf(gradeAt(i)));
        button->layer().setBorderColor(suggestionColor().CGColor());
        owner.addSubview(button);
        buttons_[i] = button;
        auto interval = create<UILabel>(CGRectMake(x, top + buttonHeight, slot, intervalHeight));
        interval->setTextAlignment(NSTextAlignment::Center);
        interval->setFont(UIFont::fontWithName(assets::fontAvenirBook, 13));
        interval->setTextColor(UIColor::grayColor());
        owner.addSubview(interval);
        intervals_[i] = interval;
    }
}

void GradeRow::setTop(double top) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        CGRect button = buttons_[i]->frame();
        button.y = top;
        buttons_[i]->setFrame(button);
        CGRect interval = intervals_[i]->frame();
        interval.y = top + buttonHeight;
        intervals_[i]->setFrame(interval);
    }
}

void GradeRow::hide() {
    for (const auto& button : buttons_) button->setHidden(true);
    for (const auto& interval : intervals_) interval->setHidden(true);
}

void GradeRow::show(const std::function<std::string(Grade)>& comesBack) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setHidden(false);
        intervals_[i]->setHidden(false);
        intervals_[i]->setText(comesBack(gradeAt(i)));
    }
}

// An empty optional equals no grade, so passing one sets every border to 0 and clears an earlier
// rim.
void GradeRow::suggest(std::optional<Grade> grade) {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->layer().setBorderWidth(grade == gradeAt(i) ? kSuggestionBorder : 0);
}

}  // namespace lexivo
