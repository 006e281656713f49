#pragma once
// The typing quiz panel, laid over the main screen by its "Test" button: a green prompt card
// with a Spanish word, a yellow answer card, the good or wrong mark between the two, a keyboard
// of 26 lower-case keys and the commands "<", "Clear", "Check" and "Next". The rules live in
// TypingQuiz; this class builds the views, forwards the taps and shows the quiz's state.
//
// On a desktop the real keyboard works too: letters type (upper case is lowered, anything
// else is ignored), Backspace is "<", Return is "Check" or, on a right answer, "Next", Tab
// presses the speaker button in the prompt card's corner (which says the Spanish word), and
// Escape closes the panel. Every key presses the on-screen button it stands for; `?` (no
// button) shows the answer, as a second wrong check does. Each word's grade is recorded as
// the quiz decides it.

#include "study/TypingQuiz.h"
#include "ui/kit/RandomSource.h"
#include "ui/kit/UIImageView.h"
#include "ui/kit/UILabel.h"
#include "ui/widgets/BaseC.h"
#include "ui/widgets/MenuButton.h"
#include "ui/widgets/keyBButton.h"

#include <array>
#include <memory>
#include <vector>

namespace lexivo {

class Test : public BaseC {
public:
    static constexpr long kTag = 100;
    // The tag of the two labels.
    static constexpr long kLabelTag = 1;
    // The key letters in key order (the key's tag is its index): three rows, q to p, a to l,
    // z to m.
    static constexpr std::array<char, 26> buttonstring = {'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o',
                                                          'p', 'a', 's', 'd', 'f', 'g', 'h', 'j', 'k',
                                                          'l', 'z', 'x', 'c', 'v', 'b', 'n', 'm'};
    // The command buttons by tag.
    enum Command : long { DeleteLast = 0, ClearAll = 1, CheckAnswer = 2, NextWord = 3 };
    static constexpr std::array<const char*, 4> commandTitles = {"<", "Clear", "Check", "Next"};

    double viewWidth1 = 0;
    std::shared_ptr<UILabel> WriteText = create<UILabel>();  // the answer card's text
    std::shared_ptr<UILabel> textview = create<UILabel>();   // the Spanish word
    std::shared_ptr<UIImageView> GoodImage = create<UIImageView>();
    // Cursor and key size while the keyboard is laid out.
    long xposition = 10;
    long yposition = 10;
    long buttonsize = 32;

    void initWithFrame(CGRect frame) override;

    // The letter keys' action.
    void buttAddWithSender(UIButton& sender);
    // The speaker button's action: says the Spanish word.
    void speakWord(UIButton& sender);
    // The command buttons' action: by tag, "<", "Clear", "Check", "Next".
    void BSelectWithSender(UIButton& sender);
    void deleteAll();
    void clear();
    void Check();
    void Next();
    // Shows the English word in the answer card: the word is missed.
    void revealAnswer();

    bool wantsTextInput() const override { return true; }
    bool keyDown(Key key) override;
    bool typeText(std::string_view text) override;

    const TypingQuiz& quiz() const { return quiz_; }
    const std::shared_ptr<UIView>& promptCard() const { return promptCard_; }
    const std::shared_ptr<UIView>& answerCard() const { return answerCard_; }
    const std::vector<std::shared_ptr<keyBButton>>& keys() const { return keys_; }
    const std::vector<std::shared_ptr<MenuButton>>& commandButtons() const { return commands_; }
    const std::shared_ptr<UIButton>& speakerButton() const { return speaker_; }

private:
    void buildCards(double H);
    void buildKeys(double H);
    void buildCommandButtons(double H);
    // Puts the quiz's answer text and mark on screen.
    void showAnswer();
    // Hands the quiz's new grade, if any, to the progress recorder.
    void recordGrade();

    TypingQuiz quiz_{&randomUInt32};
    std::shared_ptr<UIView> promptCard_;
    std::shared_ptr<UIView> answerCard_;
    std::vector<std::shared_ptr<keyBButton>> keys_;
    std::vector<std::shared_ptr<MenuButton>> commands_;
    std::shared_ptr<UIButton> speaker_;
};

}  // namespace lexivo
