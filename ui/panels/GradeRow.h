#pragma once
// The four grade buttons, Again to Easy, across the foot of a study card, each with the time the
// card would come back after it in a small grey line underneath; the button of the grade the
// typed answer earned wears a deep green rim. The review and the verb drill both grade with it.
// The buttons and their lines go straight into the owner panel, so that its frames and its
// tags stay the panel's own; the owner gives the tags and the action.

#include "study/Grade.h"
#include "ui/kit/UILabel.h"
#include "ui/widgets/MenuButton.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lexivo {

class GradeRow {
public:
    static constexpr double buttonHeight = 50;
    static constexpr double intervalHeight = 20;
    static constexpr std::array<const char*, 4> titles = {"Again", "Hard", "Good", "Easy"};

    // Lays the row across a panel `width` wide with the buttons' tops at `top`.
    template <class T, class Method>
    void build(UIView& owner, double width, double top, long (*tagOf)(Grade), T* target, Method action) {
        build(owner, width, top, tagOf);
        for (const auto& button : buttons_) button->addTarget(target, action, UIControlEventTouchUpInside);
    }

    // Moves the buttons and their lines up or down so that the buttons' tops stand at `top`.
    void setTop(double top);
    double top() const { return buttons_[0]->frame().y; }
    const std::array<std::shared_ptr<MenuButton>, 4>& buttons() const { return buttons_; }
    const std::array<std::shared_ptr<UILabel>, 4>& intervals() const { return intervals_; }

    void hide();
    // Shows the row with each grade's line telling when the card would come back after it.
    void show(const std::function<std::string(Grade)>& comesBack);
    // Puts the rim on the button of `grade`, and on none without one.
    void suggest(std::optional<Grade> grade);

private:
    void build(UIView& owner, double width, double top, long (*tagOf)(Grade));

    std::array<std::shared_ptr<MenuButton>, 4> buttons_;
    std::array<std::shared_ptr<UILabel>, 4> intervals_;
};

}  // namespace lexivo
