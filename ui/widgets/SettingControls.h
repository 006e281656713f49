#pragma once
// The controls of the settings panel, each one row's right-hand side:
//  - SegmentedChoice: two or more side-by-side buttons, the chosen one filled (Flip / Type,
//    es / es-419, Off / On);
//  - NumberStepper: "−", the value, "+", stepping through a list of values.
// Each calls its change action with the new value after a tap; set...() changes the shown
// value without calling it.

#include "ui/kit/UIButton.h"
#include "ui/kit/UILabel.h"
#include "ui/kit/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lexivo {

class SegmentedChoice : public UIView {
public:
    // Builds one button per title, side by side over the frame; call after initWithFrame.
    void setTitles(const std::vector<std::string>& titles);
    void setChosen(std::size_t index);
    std::size_t chosen() const { return chosen_; }
    void setChangeAction(std::function<void(std::size_t)> action) { changed_ = std::move(action); }
    const std::vector<std::shared_ptr<UIButton>>& segments() const { return segments_; }

    void segmentTapped(UIButton& sender);

private:
    std::vector<std::shared_ptr<UIButton>> segments_;
    std::size_t chosen_ = 0;
    std::function<void(std::size_t)> changed_;
};

class NumberStepper : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    // The values "+" and "−" step through, in increasing order; a shown value between two of
    // them steps to the next one each way.
    void setSteps(std::vector<int> steps) { steps_ = std::move(steps); }
    void setValue(int value);
    int value() const { return value_; }
    void setChangeAction(std::function<void(int)> action) { changed_ = std::move(action); }
    // How the value is shown ("90 %"); the number alone when none is set.
    void setValueFormat(std::function<std::string(int)> format);

    void stepDown(UIButton& sender);
    void stepUp(UIButton& sender);

    const std::shared_ptr<UIButton>& minusButton() const { return minus_; }
    const std::shared_ptr<UIButton>& plusButton() const { return plus_; }
    const std::shared_ptr<UILabel>& valueLabel() const { return label_; }

private:
    void step(int value);

    std::vector<int> steps_;
    int value_ = 0;
    std::function<void(int)> changed_;
    std::function<std::string(int)> format_;
    std::shared_ptr<UIButton> minus_;
    std::shared_ptr<UIButton> plus_;
    std::shared_ptr<UILabel> label_;
};

}  // namespace lexivo
