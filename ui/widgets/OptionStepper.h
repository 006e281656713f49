#pragma once
// A settings row's control for a choice among many named options (All words, Letter A to Z,
// Starred words, Hardest words): "‹", the chosen option's name, "›", stepping through the
// options in order and stopping at either end. Calls its change action with the new index
// after a tap; setChosen() changes the shown option without calling it.

#include "ui/kit/UIButton.h"
#include "ui/kit/UILabel.h"
#include "ui/kit/UIView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lexivo {

class OptionStepper : public UIView {
public:
    void initWithFrame(CGRect frame) override;
    void setOptions(std::vector<std::string> options);
    void setChosen(std::size_t index);
    std::size_t chosen() const { return chosen_; }
    void setChangeAction(std::function<void(std::size_t)> action) { changed_ = std::move(action); }

    void stepBack(UIButton& sender);
    void stepOn(UIButton& sender);

    const std::shared_ptr<UIButton>& backButton() const { return back_; }
    const std::shared_ptr<UIButton>& onButton() const { return on_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return label_; }

private:
    void step(std::size_t index);

    std::vector<std::string> options_;
    std::size_t chosen_ = 0;
    std::function<void(std::size_t)> changed_;
    std::shared_ptr<UIButton> back_;
    std::shared_ptr<UIButton> on_;
    std::shared_ptr<UILabel> label_;
};

}  // namespace lexivo
