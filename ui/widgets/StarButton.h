#pragma once
// The star that marks a word the learner wants to find again: an outlined star while the word
// is not starred, a filled gold one while it is. A plain button with the star as its title; its
// owner gives it the action and sets the state after the mark is kept.

#include "ui/kit/UIButton.h"

namespace lexivo {

class StarButton : public UIButton {
public:
    // The side of the square button in points.
    static constexpr double size = 40;

    void initWithFrame(CGRect frame) override;
    void setStarred(bool starred);
    bool starred() const { return starred_; }

private:
    bool starred_ = false;
};

}  // namespace lexivo
