#pragma once
// A one-line editable text. A tap makes it the first responder; while it is, the keyboard's
// text, backspace (one grapheme cluster), left/right (one cluster) and paste edit it at the
// caret. Each edit is offered to the delegate first. endEditing / resignFirstResponder ends
// editing; Escape does too.
//
// For drawing: text(), textColor(), font(), textRect(), leftView() (a real subview placed at
// leftViewRect() while the mode shows it), isEditing(), caretByteOffset() and
// isCaretVisible() (the blink phase).

#include "ui/kit/Key.h"
#include "ui/kit/NSTimer.h"
#include "ui/kit/UIControl.h"
#include "ui/kit/UIFont.h"
#include "ui/kit/UITextFieldDelegate.h"

#include <memory>
#include <string>
#include <string_view>

namespace lexivo {

enum class UITextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

class UITextField : public UIControl {
public:
    // The caret shows and hides every this many seconds while editing.
    static constexpr double caretBlinkInterval = 0.5;
    // A field holds at most this many UTF-16 units, far more than any word or phrase a learner
    // types. Text past it (the rest of a long paste) is dropped at a cluster boundary, so that
    // every edit lays out, searches and logs a short line however much was pasted.
    static constexpr std::size_t maximumLength = 256;

    UITextField();
    ~UITextField() override;

    const std::string& text() const { return text_; }
    // Replaces the text without asking the delegate; the caret goes to the end. Invalid UTF-8
    // is replaced by U+FFFD, line breaks by spaces, and text past maximumLength is dropped.
    void setText(std::string_view text);
    const UIColor& textColor() const { return textColor_; }
    void setTextColor(const UIColor& color);
    const UIFont& font() const { return font_; }
    void setFont(const UIFont& font);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(const std::string& placeholder);

    template <class T>
    void setDelegate(T* delegate) {
        delegate_ = weakProtocol<UITextFieldDelegate>(delegate);
    }
    void setDelegate(const std::shared_ptr<UITextFieldDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }

    const std::shared_ptr<UIView>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<UIView> view);
    UITextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(UITextFieldViewMode mode);
    // Where the left view sits: at the left edge, vertically centred, at its own size. The
    // field moves it there when it lays out (the window does that every run-loop cycle).
    CGRect leftViewRect() const;
    // Where the text is drawn: the bounds right of the left view (when shown).
    CGRect textRect() const;

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isEditing() const { return isFirstResponder(); }

    // Caret position: a byte offset into text() and the same position in UTF-16 units.
    std::size_t caretByteOffset() const { return caret_; }
    std::size_t caretUTF16Offset() const;
    void setCaretByteOffset(std::size_t offset);  // snapped to a cluster boundary
    bool isCaretVisible() const { return editingCaretVisible_ && showsCaretNow(); }
    // Shows the caret, blinking at the end of the text, while the field is not being edited:
    // for a view that keeps the keyboard itself and fills the field as the learner types.
    void setShowsCaret(bool shows);

    // Typing at the caret (nothing unless editing).
    void insertText(std::string_view utf8);
    // The keyboard, as the window hands it to the first responder: handled while editing.
    bool keyDown(Key key) override;
    bool typeText(std::string_view utf8) override;
    bool pasteText(std::string_view utf8) override;
    bool wantsTextInput() const override { return isEditing(); }

    void layoutSubviews() override;

    // The caret: the platform's tint blue, this many points wide.
    static constexpr double caretWidth = 2;
    static UIColor caretColor() { return UIColor::initWithRed(0, 122 / 255.0, 1, 1); }
    // The text, or the placeholder in a faint grey when there is none, and the caret.
    void draw(Painter& painter, CGRect rect) const override;

protected:
    void didTouchUpInside() override;
    void boundsSizeDidChange() override;

private:
    // Offers the replacement of bytes [from, to) to the delegate and applies it if allowed.
    bool replace(std::size_t from, std::size_t to, std::string_view replacement);
    void placeLeftView();
    void restartBlink();
    void stopBlink();
    bool showsCaretNow() const { return isEditing() || showsCaret_; }

    std::string text_;
    std::string placeholder_;
    UIColor textColor_ = UIColor::blackColor();
    UIFont font_ = UIFont::systemFont();
    std::weak_ptr<UITextFieldDelegate> delegate_;
    std::shared_ptr<UIView> leftView_;
    UITextFieldViewMode leftViewMode_ = UITextFieldViewMode::Never;
    std::size_t caret_ = 0;
    bool editingCaretVisible_ = true;
    bool showsCaret_ = false;
    std::shared_ptr<NSTimer> blinkTimer_;
};

}  // namespace lexivo
