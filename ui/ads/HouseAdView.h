#pragma once
// The look of one house ad, as a banner strip or as a full screen: its background colour,
// the icon (when the ad names one), the headline and the text, and a small "Ad" badge. The
// pieces are placed again whenever the view's size changes; a line of text that would not fit
// is set smaller or, on the full screen, wraps by its measured width.
//
// An ad that opens something (its "opens") is a control: a tap on it sends touch-up-inside to
// the action the service gave it. An ad that opens nothing takes no touches; they go on to the
// views beneath, as if the ad were a picture.
//
//     auto view = create<HouseAdView>(frame, ad, HouseAdCatalogue::Format::Banner);

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/ads/HouseAdCatalogue.h"
#include "ui/kit/UIControl.h"
#include "ui/kit/UIImageView.h"
#include "ui/kit/UILabel.h"
#include "ui/widgets/AssetNames.h"

namespace lexivo {

class HouseAdView : public UIControl {
public:
    using UIView::init;
    void init(CGRect frame, HouseAdCatalogue::Ad ad, HouseAdCatalogue::Format format);

    const HouseAdCatalogue::Ad& ad() const { return ad_; }
    HouseAdCatalogue::Format format() const { return format_; }
    const std::shared_ptr<UILabel>& headlineLabel() const { return headline_; }
    // The text, one label per line (a banner has one line; a full screen wraps the text).
    const std::vector<std::shared_ptr<UILabel>>& textLabels() const { return textLines_; }
    // Null when the ad names no image or the image cannot be found.
    const std::shared_ptr<UIImageView>& iconView() const { return icon_; }

    bool handlesTouches() const override { return ad_.opens.has_value(); }

    // A control kept in the top right corner (the full screen's close button).
    void setCornerControl(std::shared_ptr<UIView> control);

    // A full-screen ad covers everything, keys included: it is the first responder while it
    // is shown, and Escape runs `close` as the corner control does.
    void setEscapeAction(std::function<void()> close) { escapeAction_ = std::move(close); }
    bool canBecomeFirstResponder() const override { return static_cast<bool>(escapeAction_); }
    bool keyDown(Key key) override {
        if (!escapeAction_) return false;
        if (key == Key::Escape) escapeAction_();
        return true;
    }
    bool typeText(std::string_view) override { return static_cast<bool>(escapeAction_); }
    bool pasteText(std::string_view) override { return static_cast<bool>(escapeAction_); }

    // The text split into lines between words, each as long as `fits` allows; a word that does
    // not fit alone stands on a line of its own.
    static std::vector<std::string> wrap(const std::string& text, const std::function<bool(std::string_view)>& fits);

protected:
    void boundsSizeDidChange() override;
    // A full-screen ad takes the keyboard when it joins a window.
    void didMoveToSuperview() override {
        if (superview() && window()) becomeFirstResponder();
    }

private:
    std::function<void()> escapeAction_;
    std::shared_ptr<UILabel> makeLabel(const std::string& text, double size);
    // Sets the label's font at `size`, or smaller down to `minSize` until its text fits the
    // label's width (measured by the render layer when it is there).
    static void fitOnOneLine(UILabel& label, double size, double minSize,
                             const char* fontName = assets::fontAvenirMedium);
    void layOutBanner(double width, double height);
    void layOutFullScreen(double width, double height);

    HouseAdCatalogue::Ad ad_;
    HouseAdCatalogue::Format format_ = HouseAdCatalogue::Format::Banner;
    std::shared_ptr<UILabel> headline_;
    std::vector<std::shared_ptr<UILabel>> textLines_;
    std::shared_ptr<UIImageView> icon_;
    std::shared_ptr<UILabel> badge_;
    std::shared_ptr<UIView> cornerControl_;
    bool built_ = false;
};

}  // namespace lexivo
