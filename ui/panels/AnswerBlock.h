#pragma once
// The answer field and the accent keys under it, as wide as the card, standing just above a
// grade row: the review's Type mode and the verb drill type their answers in it. Like the grade
// row it puts its two views straight into the owner panel; the owner keeps the keyboard, fills
// the field and gives the accent keys their action.

#include "ui/kit/Create.h"
#include "ui/widgets/AccentRow.h"
#include "ui/widgets/AnswerField.h"

#include <memory>

namespace lexivo {

class AnswerBlock {
public:
    static constexpr double accentHeight = 36;
    static constexpr double fieldToAccents = 8;

    // Builds the block `width` wide from `x`, its accent row ending `gap` above `gradeTop` (the
    // accent row lays out its keys for the width it is made with).
    template <class T, class Method>
    void build(UIView& owner, const char* placeholder, CGRect gradeLine, double gap, T* target, Method typeAccent) {
        field_ = create<AnswerField>(fieldFrame(gradeLine, gap));
        field_->setPlaceholder(placeholder);
        owner.addSubview(field_);
        accents_ = create<AccentRow>(accentFrame(gradeLine, gap));
        for (const auto& key : accents_->keys()) key->addTarget(target, typeAccent, UIControlEventTouchUpInside);
        owner.addSubview(accents_);
    }
    // Moves the block; `gradeLine` is x, width and the grade row's top, as for build.
    void place(CGRect gradeLine, double gap) {
        field_->setFrame(fieldFrame(gradeLine, gap));
        accents_->setFrame(accentFrame(gradeLine, gap));
    }

    const std::shared_ptr<AnswerField>& field() const { return field_; }
    const std::shared_ptr<AccentRow>& accents() const { return accents_; }

private:
    static CGRect accentFrame(CGRect gradeLine, double gap) {
        return CGRectMake(gradeLine.x, gradeLine.y - gap - accentHeight, gradeLine.width, accentHeight);
    }
    static CGRect fieldFrame(CGRect gradeLine, double gap) {
        const double top = gradeLine.y - gap - accentHeight - fieldToAccents - AnswerField::height;
        return CGRectMake(gradeLine.x, top, gradeLine.width, AnswerField::height);
    }

    std::shared_ptr<AnswerField> field_;
    std::shared_ptr<AccentRow> accents_;
};

}  // namespace lexivo
