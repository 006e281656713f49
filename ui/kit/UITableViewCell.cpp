/*
 * Builds a cell from three layers: the selection background at the back, the content view over it
 * and a hairline separator in front. Their frames are worked out again when the cell's size
 * changes or the screen's scale differs from the one last used.
 */
#include "ui/kit/UITableViewCell.h"

#include "ui/kit/UIScreen.h"

namespace lexivo {

namespace {
// The platform's default cell width and height before a table places the cell.
constexpr CGRect kDefaultCellFrame{0, 0, 320, 44};
}  // namespace

void UITableViewCell::initWithStyle(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) {
    style_ = style;
    reuseIdentifier_ = std::move(reuseIdentifier);
    // A repeated call only updates the style and the identifier; the subviews are built once.
    if (initialised_) return;
    initialised_ = true;
    selectedBackgroundView_ = create<UIView>(CGRectZero);
    selectedBackgroundView_->setBackgroundColor(UIColor::initWithWhite(0.85, 1));
    selectedBackgroundView_->setHidden(true);
    contentView_ = create<UIView>(CGRectZero);
    separatorView_ = create<UIView>(CGRectZero);
    separatorView_->setBackgroundColor(UIColor::initWithRed(0.784, 0.780, 0.800, 1));
    separatorView_->setUserInteractionEnabled(false);
    setBackgroundColor(UIColor::whiteColor());
    // Calls the base directly, since the cell's own override would by now only set the frame. A
    // frame given earlier is kept.
    UIView::initWithFrame(frame() == CGRectZero ? kDefaultCellFrame : frame());
    addSubview(selectedBackgroundView_);
    addSubview(contentView_);
    addSubview(separatorView_);
    placeSubviews();
}

void UITableViewCell::initWithFrame(CGRect frame) {
    if (!initialised_) initWithStyle(UITableViewCellStyle::Default, std::nullopt);
    setFrame(frame);
}

void UITableViewCell::placeSubviews() {
    // The size may change before the subviews exist.
    if (!contentView_) return;
    const CGRect b{0, 0, frame().width, frame().height};
    contentView_->setFrame(b);
    selectedBackgroundView_->setFrame(b);
    // A hairline: one device pixel.
    placedAtScale_ = UIScreen::mainScreen().scale();
    const double line = 1.0 / placedAtScale_;
    separatorView_->setFrame({separatorInsetLeft, b.height - line, std::max(0.0, b.width - separatorInsetLeft), line});
}

void UITableViewCell::boundsSizeDidChange() { placeSubviews(); }

void UITableViewCell::layoutSubviews() {
    if (placedAtScale_ != UIScreen::mainScreen().scale()) placeSubviews();
}

void UITableViewCell::didMoveToSuperview() {
    // The scale may have changed while the cell was outside any view.
    if (superview() && placedAtScale_ != UIScreen::mainScreen().scale()) placeSubviews();
}

void UITableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    // With selection style None the state is still recorded, but the background stays hidden.
    if (selectedBackgroundView_)
        selectedBackgroundView_->setHidden(!(selected && selectionStyle_ != UITableViewCellSelectionStyle::None));
    setNeedsDisplay();
}

void UITableViewCell::setSelectionStyle(UITableViewCellSelectionStyle style) {
    selectionStyle_ = style;
    // Applies the new style to a cell that is already selected.
    setSelected(selected_, false);
}

void UITableViewCell::setSeparatorHidden(bool hidden) {
    if (separatorView_) separatorView_->setHidden(hidden);
}

}  // namespace lexivo
