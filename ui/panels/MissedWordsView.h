#pragma once
// The words a finished review's learner missed, under its summary: a quiet title and one small
// button a word, set in rows from the left (as many as fit; the rest counted on the last), and
// a line that shows a tapped word with its Spanish.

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
    // The tapped word and its Spanish, "word — palabra"; empty until one is tapped.
    const std::shared_ptr<UILabel>& shownLabel() const { return shown_; }

private:
    void showWord(UIButton& sender);

    std::shared_ptr<UILabel> title_;
    std::shared_ptr<UILabel> shown_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::vector<std::string> words_;
};

}  // namespace lexivo
