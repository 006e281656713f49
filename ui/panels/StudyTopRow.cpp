/*
 * Makes the count, the Undo button and the warning line inside the owner's view, and later shows
 * or hides the warning. build() has to run before warn(), which writes into the label made there.
 */
#include "ui/panels/StudyTopRow.h"

#include "ui/kit/Create.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/CentredLabel.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/FittedText.h"

namespace lexivo {

void StudyTopRow::buildCountAndUndo(UIView& owner, double countRight, long undoTag) {
    // countRight is an x position, not a width: from 84 to 300 the count gets 216 points.
    count_ = centredLabel(CGRectMake(countLeft, top, countRight - countLeft, height), 16, UIColor::grayColor());
    owner.addSubview(count_);
    undo_ = create<UIButton>(CGRectMake(12, top, undoWidth, height));
    undo_->setTitle("Undo", UIControlStateNormal);
    undo_->setTitleColor(ColorS::tone8(), UIControlStateNormal);
    undo_->titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 15));
    undo_->layer().setCornerRadius(height / 2);
    undo_->layer().setBorderColor(ColorS::tone8().CGColor());
    undo_->layer().setBorderWidth(1);
    undo_->setTag(undoTag);
    owner.addSubview(undo_);
}

void StudyTopRow::buildWarning(UIView& owner, double width) {
    warning_ = centredLabel(CGRectMake(10, top + height, width - 20, warningHeight), 13, warningTextColor());
    warning_->setHidden(true);
    owner.addSubview(warning_);
}

// The reason for not saving wins, and problem is then left out. With neither, the line is hidden
// and its old text stays in it unseen.
void StudyTopRow::warn(const std::optional<std::string>& notSavingReason, const std::optional<std::string>& problem) {
    const std::optional<std::string> line =
        notSavingReason ? std::optional<std::string>("Progress is not being saved: " + *notSavingReason) : problem;
    warning_->setHidden(!line);
    if (line) setFittedText(*warning_, *line, warning_->font(), 10);
}

}  // namespace lexivo
