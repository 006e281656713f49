#pragma once
// The flash cards panel, laid over the main screen by its menu button: one large green card
// with a random English word. A tap on the card turns it over from the bottom edge in 0.3
// seconds to the Spanish translation, and every further tap turns it back and forth; "Next"
// shows a new random word, English side up, at once. Each card shown is recorded as seen. The card's rules live in
// FlashCard; this class builds the views and forwards taps and keys to it.
//
// A speaker button in the gap below the card says the word on the side that is up; with the
// speakOnFlip preference each side is also said as it turns up.
//
// A star in the card's top left corner marks the card's word (kept in the progress store).
//
// Keys: Space or Return flips the card, Right arrow or N draws the next card, S says the word,
// * stars or unstars it, each through the action of the button they stand for; Escape closes
// the panel (BaseC).

#include "study/FlashCard.h"
#include "ui/kit/RandomSource.h"
#include "ui/kit/UIButton.h"
#include "ui/kit/UIImage.h"
#include "ui/kit/UILabel.h"
#include "ui/panels/StarredWords.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/BaseC.h"
#include "ui/widgets/StarButton.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace lexivo {

class flash : public BaseC {
public:
    static constexpr long kTag = 100;
    static constexpr long kCardTag = 2;
    static constexpr long kWordLabelTag = 1;
    static constexpr long kFlipButtonTag = -21;
    static constexpr long kNextButtonTag = -22;
    static constexpr long kSpeakerButtonTag = -23;
    static constexpr long kStarButtonTag = -24;
    static constexpr double flipDuration = 0.3;

    // Where the card lies in the panel and its side, set during construction.
    double xposition = 10;
    double yposition = 70;
    double viewWidth1 = 300;
    // The card's word (szam1, szam2) and its side (boolean).
    FlashCard card{&randomUInt32};
    std::shared_ptr<UIView> shareView1;

    void initWithFrame(CGRect frame) override;

    // The flip button's action: turns the card over, animated.
    void flipPush(UIButton& sender);
    // The Next button's action: a new word, English side up, not animated.
    void flipPushNew(UIButton& sender);
    // The speaker button's action: says the word that is up, in its language.
    void speakPush(UIButton& sender);
    // The star's action: stars or unstars the card's word.
    void starPush(UIButton& sender);
    // The starred words changed by other means (a sync pass): the card's star shows them.
    void starsChanged();

    bool keyDown(Key key) override;

    std::int64_t szam1() const { return card.szam1(); }
    std::int64_t szam2() const { return card.szam2(); }
    // True while the Spanish side is up.
    bool boolean() const { return card.spanishUp(); }

    // The label now on the card (nullptr before construction).
    UILabel* wordLabel() const;
    const std::shared_ptr<StarButton>& starButton() const { return star_; }

private:
    void addSpeakerButton(double nextButtonTop);
    void addStarButton();
    void speakShownWord();
    // Runs inside the flip transition: the card's label is replaced by one with the other side's word.
    void showOtherSide();
    // Replaces the card's label by a new one with `text` in `font`.
    std::shared_ptr<UILabel> replaceWordLabel(std::string_view text, const UIFont& font);

    StarredSet starred_;
    std::shared_ptr<StarButton> star_;
};

}  // namespace lexivo
