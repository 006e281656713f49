/*
 * Draws a typed answer against the right one as coloured text on a white, round-ended strip.
 * setPieces keeps a finished comparison for one line, while setWords builds two pieces that stand
 * one above the other. Both replace the pieces, set the flag that tells draw which form to use,
 * and ask for a redraw. draw then gives each line a band of the height, and drawLine measures,
 * places and colours its pieces.
 */
#include "ui/panels/AnswerDiffView.h"

#include "ui/kit/Painter.h"
#include "ui/widgets/AssetNames.h"

#include <algorithm>
#include <string>
#include <utility>

namespace lexivo {
namespace {

UIColor rgb(int r, int g, int b, double alpha = 1) {
    return UIColor::initWithRed(r / 255.0, g / 255.0, b / 255.0, alpha);
}

}  // namespace

void AnswerDiffView::initWithFrame(CGRect frame) {
    UIView::initWithFrame(frame);
    font_ = UIFont::fontWithName(assets::fontAvenirMedium, fontSize);
    setBackgroundColor(UIColor::whiteColor());
    layer().setCornerRadius(frame.height / 2);
    setClipsToBounds(true);
}

void AnswerDiffView::setPieces(std::vector<LetterDiff::Piece> pieces) {
    pieces_ = std::move(pieces);
    stacked_ = false;
    setNeedsDisplay();
}

void AnswerDiffView::setWords(const std::string& typed, const std::string& answer) {
    // The kinds are picked for their look: Extra strikes the typed word through in red, Missing
    // sets the answer in amber.
    pieces_ = {{LetterDiff::Kind::Extra, typed, ""}, {LetterDiff::Kind::Missing, "", answer}};
    stacked_ = true;
    setNeedsDisplay();
}

const std::string& AnswerDiffView::shownText(const LetterDiff::Piece& piece) {
    // A Wrong piece shows what was typed; its answer letters are not drawn.
    return piece.kind == LetterDiff::Kind::Missing ? piece.answer : piece.typed;
}

UIColor AnswerDiffView::textColor(LetterDiff::Kind kind) {
    switch (kind) {
        case LetterDiff::Kind::Same: return rgb(60, 60, 60);
        case LetterDiff::Kind::Missing: return rgb(176, 106, 0);
        case LetterDiff::Kind::Wrong:
        case LetterDiff::Kind::Extra: return rgb(200, 40, 40);
    }
    return rgb(60, 60, 60);
}

UIColor AnswerDiffView::markColor(LetterDiff::Kind kind) {
    switch (kind) {
        case LetterDiff::Kind::Same: return UIColor::clearColor();
        case LetterDiff::Kind::Missing: return rgb(255, 214, 128);
        case LetterDiff::Kind::Wrong:
        case LetterDiff::Kind::Extra: return rgb(255, 196, 196);
    }
    return UIColor::clearColor();
}

void AnswerDiffView::draw(Painter& painter, CGRect) const {
    const CGRect box = bounds();
    // The size test guards the two indexed reads below.
    if (!stacked_ || pieces_.size() != 2) {
        drawLine(painter, pieces_, 0, box.height);
        return;
    }
    // With a height of 60 the bands run from 4 to 30 and from 30 to 56.
    drawLine(painter, {pieces_[0]}, 4, box.height / 2 - 4);
    drawLine(painter, {pieces_[1]}, box.height / 2, box.height / 2 - 4);
}

// One line of pieces, centred in the band from `top`, `height` tall.
void AnswerDiffView::drawLine(Painter& painter, const std::vector<LetterDiff::Piece>& pieces, double top,
                              double height) const {
    std::string line;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // byte ranges of the pieces in `line`
    for (const auto& piece : pieces) {
        const std::size_t start = line.size();
        line += shownText(piece);
        spans.emplace_back(start, line.size());
    }
    const CGRect box = bounds();
    // A long answer on a narrow card is set smaller rather than cut, down to two thirds.
    UIFont font = font_;
    const double room = box.width - 2 * inset;
    // With room 200, a natural width of 250 gives four fifths of the size; 400 would give half but
    // stops at two thirds. The test against 0 prevents a division by zero when the line is empty
    // and room is negative.
    if (const double natural = painter.textOffset(line, font_, line.size()); natural > room && natural > 0)
        font = font_.fontWithSize(std::max(fontSize * 2 / 3, fontSize * room / natural));
    const double width = painter.textOffset(line, font, line.size());
    // A line still too wide starts at the inset and overruns on the right only.
    const double left = std::max(inset, (box.width - width) / 2);
    const double textHeight = painter.lineHeight(font);
    const double markTop = top + (height - textHeight) / 2;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto kind = pieces[i].kind;
        // Offsets are taken within the whole line, so pieces sit where the unbroken text would put
        // them.
        const double x = left + painter.textOffset(line, font, spans[i].first);
        const double w = left + painter.textOffset(line, font, spans[i].second) - x;
        // Filled before the text so that the letters lie on top of the mark.
        if (kind != LetterDiff::Kind::Same)
            painter.fill(CGRectMake(x - 1, markTop, w + 2, textHeight), 4, markColor(kind));
        painter.drawText(shownText(pieces[i]), {font, NSTextAlignment::Left, NSLineBreakMode::Clipping},
                         CGRectMake(x, top, -1, height), textColor(kind));
        if (kind == LetterDiff::Kind::Extra)
            painter.fill(CGRectMake(x - 1, top + height / 2, w + 2, 2), 0, textColor(kind));  // struck through
    }
}

}  // namespace lexivo
