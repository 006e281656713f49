/*
 * Lays out a row's two labels when the cell is created, from the value mainViewWidth has at that
 * moment. A later change of the width does not move them.
 */
#include "ui/widgets/MyTableViewCell.h"

#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ScreenMetrics.h"

namespace lexivo {

void MyTableViewCell::initWithStyle(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) {
    UITableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    // The labels made with the fields are replaced here, so take the pointers only after this
    // call. At a width of 370 the English label runs from 8 to 203.5, where the Spanish one
    // starts.
    EnglishName = create<UILabel>(CGRectMake(8, 0, mainViewWidth * 0.55 - 8, 50));
    DeutschName = create<UILabel>(CGRectMake(mainViewWidth * 0.55, 0, mainViewWidth * 0.55, 50));
    // Narrow screens get a smaller face so that the words fit their halves.
    if (mainViewWidth < 375) {
        EnglishName->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 12.5));
        DeutschName->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 12.5));
    }
    contentView()->addSubview(EnglishName);
    contentView()->addSubview(DeutschName);
}

void MyTableViewCell::setSelected(bool selected, bool animated) { UITableViewCell::setSelected(selected, animated); }

}  // namespace lexivo
