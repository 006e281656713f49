/*
 * Keeps one line of valid UTF-8 with the caret as a byte offset into it, and draws both. Typing,
 * pasting and backspace all end in replace(), which asks the delegate before it changes anything,
 * while setText() writes directly. Gaining or losing first responder also switches the left view
 * and the blink timer. The scroll position is not stored: draw() works it out from the caret each
 * time.
 */
#include "ui/kit/UITextField.h"

#include "ui/kit/Painter.h"
#include "ui/kit/TextClusters.h"

#include <algorithm>
#include <cmath>

namespace lexivo {

namespace {

// One-line text: line breaks become spaces, broken UTF-8 becomes U+FFFD.
std::string cleanLine(std::string_view text) {
    std::string clean = TextClusters::sanitize(text);
    std::string out;
    out.reserve(clean.size());
    for (std::size_t i = 0; i < clean.size(); ++i) {
        if (clean[i] == '\r') {
            // A CR LF pair counts as one break, so "a\r\nb" becomes "a b" with a single space.
            if (i + 1 < clean.size() && clean[i + 1] == '\n') ++i;
            out += ' ';
        } else if (clean[i] == '\n') {
            out += ' ';
        } else {
            out += clean[i];
        }
    }
    return out;
}

// The longest start of valid UTF-8 `text` that has at most `units` UTF-16 units and ends on a
// cluster boundary (a letter is never kept without its accent).
std::string_view prefixWithin(std::string_view text, std::size_t units) {
    std::size_t cut = 0;
    std::size_t used = 0;
    while (cut < text.size()) {
        const auto lead = static_cast<unsigned char>(text[cut]);
        // A lead byte from 0xF0 up starts a four-byte character, which takes two UTF-16 units; a
        // shorter one takes one. With 3 units allowed, "a" and two such emoji keep "a" and the
        // first emoji (1 + 2 = 3).
        const std::size_t width = lead >= 0xF0 ? 2 : 1;
        if (used + width > units) break;
        used += width;
        // Steps over the lead byte and its continuation bytes, so `cut` never stops inside a
        // character.
        do ++cut;
        while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80);
    }
    // The limit may fall between a letter and its combining accent; the cut then moves back and
    // drops the letter too.
    if (cut < text.size() && !TextClusters::isClusterBoundary(text, cut))
        cut = TextClusters::previousCluster(text, cut);
    return text.substr(0, cut);
}

}  // namespace

UITextField::UITextField() = default;

UITextField::~UITextField() {
    // Stops the timer now rather than at its next firing, when the callback would find the field
    // gone.
    if (blinkTimer_) blinkTimer_->invalidate();
}

void UITextField::setText(std::string_view text) {
    // Cleaned before it is cut, because prefixWithin() reads lead bytes and needs valid UTF-8.
    text_ = std::string(prefixWithin(cleanLine(text), maximumLength));
    caret_ = text_.size();
    if (showsCaret_) restartBlink();  // steady while the text changes, as when typing
    setNeedsDisplay();
}

void UITextField::setShowsCaret(bool shows) {
    if (showsCaret_ == shows) return;
    showsCaret_ = shows;
    caret_ = text_.size();
    // While the field is being edited the timer runs on, since editing shows the caret too.
    if (showsCaret_) restartBlink();
    else if (!isEditing()) stopBlink();
    setNeedsDisplay();
}

void UITextField::setTextColor(const UIColor& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void UITextField::setFont(const UIFont& font) {
    font_ = font;
    setNeedsDisplay();
}

void UITextField::setPlaceholder(const std::string& placeholder) {
    placeholder_ = cleanLine(placeholder);
    setNeedsDisplay();
}

void UITextField::setLeftView(std::shared_ptr<UIView> view) {
    // The old view is removed only if it still sits here: it may have moved to another parent, and
    // setting the same view again must not take it out.
    if (leftView_ && leftView_.get() != view.get() && leftView_->superview() == this) leftView_->removeFromSuperview();
    leftView_ = std::move(view);
    if (leftView_) addSubview(leftView_);
    placeLeftView();
}

void UITextField::setLeftViewMode(UITextFieldViewMode mode) {
    leftViewMode_ = mode;
    placeLeftView();
}

CGRect UITextField::leftViewRect() const {
    if (!leftView_) return CGRectZero;
    // Centred by its own height: a view 20 high in a field 44 high sits at y = 12.
    const CGRect f = leftView_->frame();
    return {0, (frame().height - f.height) / 2, f.width, f.height};
}

CGRect UITextField::textRect() const {
    double left = 0;
    // A hidden left view takes no room, so the text then starts at the left edge.
    if (leftView_ && !leftView_->isHidden()) left = leftViewRect().width;
    return {left, 0, std::max(0.0, frame().width - left), frame().height};
}

void UITextField::placeLeftView() {
    if (!leftView_) return;
    const bool editing = isEditing();
    bool shown = false;
    switch (leftViewMode_) {
        case UITextFieldViewMode::Never: shown = false; break;
        case UITextFieldViewMode::WhileEditing: shown = editing; break;
        case UITextFieldViewMode::UnlessEditing: shown = !editing; break;
        case UITextFieldViewMode::Always: shown = true; break;
    }
    leftView_->setHidden(!shown);
    // The frame is set at the next layout, as the platform does.
    setNeedsLayout();
}

void UITextField::layoutSubviews() {
    if (leftView_) leftView_->setFrame(leftViewRect());
}

void UITextField::boundsSizeDidChange() { placeLeftView(); }

bool UITextField::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    if (isFirstResponder()) return true;
    auto self = sharedThis<UITextField>();
    if (!self) return false;
    auto d = delegate();
    // The delegate is asked before the previous responder is disturbed, so a refusal leaves the
    // keyboard where it was.
    if (d && !d->textFieldShouldBeginEditing(*this)) return false;
    if (auto previous = currentFirstResponder(); previous && !previous->resignFirstResponder()) return false;
    // From here isEditing() is true. restartBlink() and placeLeftView() depend on it, and the
    // action and the delegate are told only once the field is fully in its editing state.
    setCurrentFirstResponder(self);
    caret_ = text_.size();
    restartBlink();
    placeLeftView();
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    if (d) d->textFieldDidBeginEditing(*this);
    return true;
}

bool UITextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    // Keeps the field alive through the action and the delegate call, either of which may drop the
    // last other reference.
    auto keep = weak_from_this().lock();
    setCurrentFirstResponder(nullptr);
    // A field with setShowsCaret(true) goes on blinking after editing ends.
    if (!showsCaret_) stopBlink();
    placeLeftView();
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
    if (auto d = delegate()) d->textFieldDidEndEditing(*this);
    return true;
}

void UITextField::didTouchUpInside() { becomeFirstResponder(); }

std::size_t UITextField::caretUTF16Offset() const {
    return TextClusters::utf16Length(std::string_view(text_).substr(0, caret_));
}

void UITextField::setCaretByteOffset(std::size_t offset) {
    offset = std::min(offset, text_.size());
    if (!TextClusters::isClusterBoundary(text_, offset)) offset = TextClusters::previousCluster(text_, offset);
    caret_ = offset;
    restartBlink();
    setNeedsDisplay();
}

// `from` and `to` are byte offsets with from <= to, both on character boundaries. The delegate
// gets them in UTF-16 units: in "né", with é as one two-byte character, bytes 1 to 3 become
// location 1, length 1. Returns false, with no edit applied here, if the delegate refuses or the
// range no longer fits.
bool UITextField::replace(std::size_t from, std::size_t to, std::string_view replacement) {
    const std::string_view view(text_);
    const NSRange range{TextClusters::utf16Length(view.substr(0, from)),
                        TextClusters::utf16Length(view.substr(from, to - from))};
    auto keep = weak_from_this().lock();
    if (auto d = delegate(); d && !d->textFieldShouldChangeCharactersInRange(*this, range, replacement)) return false;
    // The delegate may have changed the text itself; apply the edit only if it still fits.
    if (to > text_.size()) return false;
    text_.replace(from, to - from, replacement);
    // The caret lands behind the new text; for backspace the replacement is empty, so it lands at
    // `from`.
    caret_ = from + replacement.size();
    restartBlink();
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventEditingChanged);
    return true;
}

void UITextField::insertText(std::string_view utf8) {
    if (!isEditing()) return;
    const std::string clean = cleanLine(utf8);
    const std::size_t used = TextClusters::utf16Length(text_);
    // With 250 units used, 6 more fit. The min keeps the unsigned subtraction from wrapping.
    // `fitting` points into the local `clean`, so it stays valid even if the delegate changes the
    // field's text.
    const auto fitting = prefixWithin(clean, maximumLength - std::min(used, maximumLength));
    if (fitting.empty()) return;
    replace(caret_, caret_, fitting);
}

// True means the text was taken by this field, even if none of it fitted or the delegate refused
// it.
bool UITextField::typeText(std::string_view utf8) {
    if (!isEditing()) return false;
    insertText(utf8);
    return true;
}

bool UITextField::pasteText(std::string_view utf8) { return typeText(utf8); }

bool UITextField::keyDown(Key key) {
    // A field being edited has every key: those it has no use for do nothing.
    if (!isEditing()) return false;
    switch (key) {
        case Key::Backspace:
            // At the start of the text there is nothing to delete, and the delegate is not asked.
            if (caret_ > 0) replace(TextClusters::previousCluster(text_, caret_), caret_, "");
            break;
        case Key::Left: setCaretByteOffset(TextClusters::previousCluster(text_, caret_)); break;
        case Key::Right: setCaretByteOffset(TextClusters::nextCluster(text_, caret_)); break;
        case Key::Return:
            if (auto d = delegate()) d->textFieldShouldReturn(*this);
            break;
        case Key::Escape: resignFirstResponder(); break;
        default: break;  // letters arrive as text; the other keys do nothing in a field
    }
    return true;
}

// Starts a new phase with the caret visible, so it stays solid for a full interval after each edit
// or caret move. Without a caret to show it does nothing, which lets callers use it freely.
void UITextField::restartBlink() {
    if (!showsCaretNow()) return;
    editingCaretVisible_ = true;
    if (blinkTimer_) blinkTimer_->invalidate();
    // The timer holds the field weakly: a field that goes away stops its blinking with it.
    std::weak_ptr<UITextField> weak = sharedThis<UITextField>();
    blinkTimer_ = NSTimer::scheduledTimerWithTimeInterval(caretBlinkInterval, true, [weak](NSTimer& timer) {
        auto field = weak.lock();
        // The callback ends its own timer once the field is gone or no longer shows a caret.
        if (!field || !field->showsCaretNow()) {
            timer.invalidate();
            return;
        }
        field->editingCaretVisible_ = !field->editingCaretVisible_;
        field->setNeedsDisplay();
    });
}

void UITextField::stopBlink() {
    if (blinkTimer_) blinkTimer_->invalidate();
    blinkTimer_.reset();
    editingCaretVisible_ = true;
}

void UITextField::draw(Painter& painter, CGRect) const {
    const CGRect rect = textRect();
    if (rect.width <= 0 || rect.height <= 0) return;
    const bool editing = showsCaretNow();  // laid out as while editing: one line, the caret in view
    const bool placeholder = text_.empty();
    const std::string& shown = placeholder ? placeholder_ : text_;

    painter.save();
    // Without the clip, text scrolled to the left would run over the left view.
    painter.clip(rect);
    // While editing the text runs on one unbounded line that scrolls to keep the caret in
    // view; at rest it is cut with an ellipsis.
    double shift = 0, caretX = 0;
    if (editing) {
        // With no text the caret stands at the start of the placeholder.
        caretX = placeholder ? 0 : painter.textOffset(shown, font_, caret_);
        // Scrolls just far enough for the whole caret to fit. In a 100-point field with the caret
        // at 130, the shift is 130 + 2 - 100 = 32; at 98 or less it is 0.
        shift = std::max(0.0, caretX + caretWidth - rect.width);
    }
    if (!shown.empty()) {
        const UIColor color = placeholder ? UIColor::initWithRed(0, 0, 0.1, 0.22) : textColor_;
        const TextAttributes attributes{font_, NSTextAlignment::Left,
                                        editing ? NSLineBreakMode::Clipping : NSLineBreakMode::TruncatingTail};
        painter.drawText(shown, attributes, {rect.x - shift, rect.y, editing ? -1 : rect.width, rect.height}, color);
    }
    if (isCaretVisible()) {
        const double lineHeight = painter.lineHeight(font_);
        // Rounded to half points, so 10.3 becomes 10.5.
        const double x = std::round((rect.x + caretX - shift) * 2) / 2;
        painter.fill({x, rect.y + (rect.height - lineHeight) / 2, caretWidth, lineHeight}, 0, caretColor());
    }
    painter.restore();
}

}  // namespace lexivo
