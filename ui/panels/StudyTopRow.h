#pragma once
// The row across the top of a study panel (the review, the verb drill): a small Undo button at
// the left, the count of what is left beside it, the panel's own control in the right corner
// (the review's Flip | Type switch, the drill's gear), and under them the red line that says
// when progress is not being kept or could not be read. Like the grade row it puts its views
// straight into the owner panel, so that their frames and tags stay the panel's own; the owner
// gives Undo its tag and action and fills the count.

#include "ui/kit/UIButton.h"
#include "ui/kit/UILabel.h"

#include <memory>
#include <optional>
#include <string>

namespace lexivo {

class StudyTopRow {
public:
    static constexpr double top = 20;
    static constexpr double height = 30;
    static constexpr double undoWidth = 64;
    static constexpr double warningHeight = 22;
    // Where the count starts: beside Undo.
    static constexpr double countLeft = 12 + undoWidth + 8;

    // Lays the row across a panel `width` wide, the count ending at `countRight`; `corner` (made
    // and placed by the owner) goes in between the count and the warning line.
    template <class T, class Method>
    void build(UIView& owner, double width, double countRight, const std::shared_ptr<UIView>& corner, long undoTag,
               T* target, Method undoAction) {
        buildCountAndUndo(owner, countRight, undoTag);
        undo_->addTarget(target, undoAction, UIControlEventTouchUpInside);
        owner.addSubview(corner);
        buildWarning(owner, width);
    }

    const std::shared_ptr<UILabel>& count() const { return count_; }
    const std::shared_ptr<UIButton>& undo() const { return undo_; }
    const std::shared_ptr<UILabel>& warning() const { return warning_; }

    // The red line: why progress is not being saved when it is not, else `problem` (what could
    // not be read), else nothing.
    void warn(const std::optional<std::string>& notSavingReason, const std::optional<std::string>& problem);

private:
    void buildCountAndUndo(UIView& owner, double countRight, long undoTag);
    void buildWarning(UIView& owner, double width);

    std::shared_ptr<UILabel> count_;
    std::shared_ptr<UIButton> undo_;
    std::shared_ptr<UILabel> warning_;
};

}  // namespace lexivo
