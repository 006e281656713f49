#pragma once
// A word table row: the English word on the left (EnglishName) and its Spanish translation on
// the right (DeutschName), sized from mainViewWidth.

#include "ui/kit/UILabel.h"
#include "ui/kit/UITableViewCell.h"

#include <memory>

namespace lexivo {

class MyTableViewCell : public UITableViewCell {
public:
    std::shared_ptr<UILabel> EnglishName = std::make_shared<UILabel>();
    // The Spanish word; the name says German, but the word table and its tests know the label
    // by it.
    std::shared_ptr<UILabel> DeutschName = std::make_shared<UILabel>();

    void initWithStyle(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier) override;
    void setSelected(bool selected, bool animated) override;
};

}  // namespace lexivo
