#pragma once
// The letter index panel, laid over the main screen by its "Learn" menu button: a 5 x 5 grid of
// the letter groups A to Z (there is no X group) and a wide "All Word" button below it. A
// button records its tag in selectedGroupIndex and lays a word group panel over this one.
// On a desktop a letter key does what that letter's button does.

#include "ui/kit/UIButton.h"
#include "ui/widgets/BaseC.h"

#include <string>
#include <vector>

namespace lexivo {

class Learn : public BaseC {
public:
    static constexpr long kTag = 100;
    // The tag of "All Word": anything above 25 lists the whole catalogue.
    static constexpr long kAllWordsTag = 26;

    long yposition = 100;
    long xposition = 30;
    long viewWidth1 = 50;
    // The button titles in the order of the catalogue's letter groups.
    std::vector<std::string> stringArray = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                            "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "Y", "Z"};

    void initWithFrame(CGRect frame) override;

    // The action of all 26 buttons.
    void buttonABCWithSender(UIButton& sender);

    // A letter key presses that letter's button; X, which has none, does nothing.
    bool keyDown(Key key) override;

private:
    void addLetterButton(CGRect frame, const std::string& title, long tag);
};

}  // namespace lexivo
