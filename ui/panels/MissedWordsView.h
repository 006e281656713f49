#pragma once
// The words a finished review's learner missed, under its summary: a quiet title line and one
// small button a word below it, in centred rows (as many as fit; the title counts the rest). A
// tapped word shows in the title line with its Spanish, so that the view needs little room.

#include "ui/kit/UIButton.h"
#include "ui/kit/UILabel.h"
#include "ui/kit/UIView.h"

#include <memory>
#include <string>
#include <vector>

namespace lexivo {

class MissedWordsView : public UIView {
public:
    static constexpr double kButtonHeight = 30;
    static constexpr double kGap = 6;

    void initWithFrame(CGRect frame) override;

    // Shows `words` (none: the view stays empty).
    void setWords(const std::vector<std::string>& words);
    const std::vector<std::shared_ptr<UIButton>>& wordButtons() const { return buttons_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return title_; }
    // The title line, which shows the tapped word and its Spanish, "word — palabra".
    const std::shared_ptr<UILabel>& shownLabel() const { return title_; }

private:
    void showWord(UIButton& sender);

    std::shared_ptr<UILabel> title_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::vector<std::string> words_;
};

}  // namespace lexivo
