/*
 * Resolves a button's look from three maps keyed by state bits and pushes the result into its
 * subviews. Each setter edits its map and then calls refresh(), as does stateDidChange(), so the
 * label and the image view always follow the current state. Values set before initWithFrame stay
 * in the maps and appear when it ends with a refresh().
 */
#include "ui/kit/UIButton.h"

#include "ui/kit/Painter.h"

namespace lexivo {

namespace {

// The value for a state, else the normal state's; disabled and highlighted also fall back
// to selected when the control is selected.
template <class Map>
auto lookup(const Map& values, UIControlState state) -> const typename Map::mapped_type* {
    // The exact combination wins, then the single bits in the order below. With values for Normal
    // (0) and Selected (4), a highlighted and selected button asks for 5, misses, and gets the
    // value for 4. The pointer leads into the map, so it must be used before that entry is erased.
    if (auto found = values.find(state); found != values.end()) return &found->second;
    if (state & UIControlStateSelected)
        if (auto found = values.find(UIControlStateSelected); found != values.end()) return &found->second;
    if (state & UIControlStateHighlighted)
        if (auto found = values.find(UIControlStateHighlighted); found != values.end()) return &found->second;
    if (state & UIControlStateDisabled)
        if (auto found = values.find(UIControlStateDisabled); found != values.end()) return &found->second;
    if (auto found = values.find(UIControlStateNormal); found != values.end()) return &found->second;
    return nullptr;
}

}  // namespace

void UIButton::initWithFrame(CGRect frame) {
    titleLabel_ = create<UILabel>(CGRect{0, 0, frame.width, frame.height});
    titleLabel_->setTextAlignment(NSTextAlignment::Center);
    titleLabel_->setLineBreakMode(NSLineBreakMode::TruncatingMiddle);
    titleLabel_->setFont(UIFont::systemFontOfSize(defaultFontSize));
    UIControl::initWithFrame(frame);
    addSubview(titleLabel_);
    refresh();
}

void UIButton::setTitle(std::optional<std::string> title, UIControlState state) {
    // No title removes the entry, so the state falls back again; an empty string is kept as a
    // value and shows blank.
    if (title) titles_[state] = std::move(*title);
    else titles_.erase(state);
    refresh();
}

std::optional<std::string> UIButton::titleForState(UIControlState state) const {
    if (const auto* title = lookup(titles_, state)) return *title;
    return std::nullopt;
}

void UIButton::setTitleColor(std::optional<UIColor> color, UIControlState state) {
    if (color) titleColors_[state] = *color;
    else titleColors_.erase(state);
    refresh();
}

UIColor UIButton::titleColorForState(UIControlState state) const {
    if (const auto* color = lookup(titleColors_, state)) return *color;
    return UIColor::whiteColor();
}

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state) {
    if (image) backgroundImages_[state] = std::move(image);
    else backgroundImages_.erase(state);
    // The image view is made with the first image and then stays, even if later calls erase every
    // image; refresh() then hands it nullptr.
    if (!backgroundImageView_ && !backgroundImages_.empty()) {
        backgroundImageView_ = create<UIImageView>(CGRect{0, 0, frame().width, frame().height});
        insertSubviewAtIndex(backgroundImageView_, 0);  // beneath the title
    }
    refresh();
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(UIControlState state) const {
    // A null image is never stored, so a hit here is a real image.
    if (const auto* image = lookup(backgroundImages_, state)) return *image;
    return nullptr;
}

void UIButton::stateDidChange() { refresh(); }

void UIButton::boundsSizeDidChange() {
    const CGRect b{0, 0, frame().width, frame().height};
    if (titleLabel_) titleLabel_->setFrame(b);
    // Without a background image there is no view to resize.
    if (backgroundImageView_) backgroundImageView_->setFrame(b);
}

void UIButton::refresh() {
    if (!titleLabel_) return;  // not initialised yet
    const UIControlState s = state();
    titleLabel_->setText(titleForState(s).value_or(""));
    titleLabel_->setTextColor(titleColorForState(s));
    if (backgroundImageView_) backgroundImageView_->setImage(backgroundImageForState(s));
}

void UIButton::drawOverSubviews(Painter& painter, CGRect rect) const {
    // The shade uses the layer's corner radius so that it does not darken the corners outside a
    // rounded button.
    if (isHighlighted()) painter.fill(rect, layer().cornerRadius(), UIColor::initWithRed(0, 0, 0, pressedShade));
}

}  // namespace lexivo
