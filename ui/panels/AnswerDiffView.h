#pragma once
// One line that shows what was typed against the right answer, letter by letter: letters that
// agree in dark grey, letters typed wrong in red on a pale red mark, letters missing (the
// answer's) in dark amber on a pale amber mark, letters typed in excess in red, struck through.
// The line is centred; a line wider than the view is set smaller to fit (down to a third
// smaller; past that it starts at its left edge and is cut). Two words that share little are
// shown whole instead (setWords): the typed one struck through, the answer under it.

#include "study/LetterDiff.h"
#include "ui/kit/UIFont.h"
#include "ui/kit/UIView.h"

#include <vector>

namespace lexivo {

class AnswerDiffView : public UIView {
public:
    static constexpr double fontSize = 20;
    static constexpr double inset = 6;

    void initWithFrame(CGRect frame) override;

    const std::vector<LetterDiff::Piece>& pieces() const { return pieces_; }
    void setPieces(std::vector<LetterDiff::Piece> pieces);
    // The typed word struck through on the first line, the answer on the second.
    void setWords(const std::string& typed, const std::string& answer);
    bool stacked() const { return stacked_; }

    // The text a piece puts on the line: the letters typed, or the answer's where they are missing.
    static const std::string& shownText(const LetterDiff::Piece& piece);
    static UIColor textColor(LetterDiff::Kind kind);
    static UIColor markColor(LetterDiff::Kind kind);

    void draw(Painter& painter, CGRect rect) const override;

private:
    void drawLine(Painter& painter, const std::vector<LetterDiff::Piece>& pieces, double top, double height) const;

    std::vector<LetterDiff::Piece> pieces_;
    bool stacked_ = false;
    UIFont font_ = UIFont::systemFont();
};

}  // namespace lexivo
