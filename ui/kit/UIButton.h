#pragma once
// A button with a title, a title colour and a background image per control state. Its title
// label (filling the button, centred) and its background image view are real subviews that the
// button keeps up to date with its state, so drawing it needs nothing special; isHighlighted()
// shows it pressed. A state without a value of its own shows the normal
// state's value.

#include "ui/kit/UIControl.h"
#include "ui/kit/UIImage.h"
#include "ui/kit/UIImageView.h"
#include "ui/kit/UILabel.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace lexivo {

class UIButton : public UIControl {
public:
    // The title font until set (the platform's button default).
    static constexpr double defaultFontSize = 15;
    // How much a pressed button darkens.
    static constexpr double pressedShade = 0.18;

    void initWithFrame(CGRect frame) override;

    void setTitle(std::optional<std::string> title, UIControlState state);
    std::optional<std::string> titleForState(UIControlState state) const;
    // White until set, as for the platform's custom buttons.
    void setTitleColor(std::optional<UIColor> color, UIControlState state);
    UIColor titleColorForState(UIControlState state) const;
    void setBackgroundImage(std::shared_ptr<UIImage> image, UIControlState state);
    std::shared_ptr<UIImage> backgroundImageForState(UIControlState state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    UIColor currentTitleColor() const { return titleColorForState(state()); }
    std::shared_ptr<UIImage> currentBackgroundImage() const { return backgroundImageForState(state()); }

    // Always present (created with the button).
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    // Present once a background image was set for some state.
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }

    // A pressed button darkens within its shape, over its image and title.
    void drawOverSubviews(Painter& painter, CGRect rect) const override;

protected:
    void stateDidChange() override;
    void boundsSizeDidChange() override;

private:
    void refresh();

    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> backgroundImageView_;
    std::map<UIControlState, std::string> titles_;
    std::map<UIControlState, UIColor> titleColors_;
    std::map<UIControlState, std::shared_ptr<UIImage>> backgroundImages_;
};

}  // namespace lexivo
