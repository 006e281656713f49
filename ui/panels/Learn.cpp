#include "ui/panels/Learn.h"

#include "ui/panels/WordSelected.h"
#include "ui/widgets/abcButton.h"
#include "ui/wordtable/SharedWordTable.h"

#include <algorithm>

namespace lexivo {

namespace {

constexpr long kButtonGap = 10;
constexpr long kButtonsPerRow = 5;

}  // namespace

void Learn::initWithFrame(CGRect frame) {
    BaseC::initWithFrame(frame);
    setTag(kTag);
    setBackgroundColor(UIColor::whiteColor());

    // Whole points throughout: the side and the start are cut before the offsets are added.
    viewWidth1 = static_cast<long>(frame.width / 6);
    xposition = viewWidth1 / 4;
    yposition = static_cast<long>(frame.height * 0.5) - 3 * viewWidth1 - 40;

    for (std::size_t i = 0; i < stringArray.size(); ++i) {
        const auto side = static_cast<double>(viewWidth1);
        addLetterButton(CGRectMake(static_cast<double>(xposition), static_cast<double>(yposition), side, side),
                        stringArray[i], static_cast<long>(i));
        xposition += viewWidth1 + kButtonGap;
        if ((i + 1) % kButtonsPerRow == 0) {
            xposition = viewWidth1 / 4;
            yposition += viewWidth1 + kButtonGap;
        }
    }
    // As wide as a row of the grid: five sides and four gaps.
    // Whole points: the grid's side is a whole number and its quarter is truncated.
    // NOLINTNEXTLINE(bugprone-integer-division)
    addLetterButton(CGRectMake(static_cast<double>(viewWidth1 / 4), static_cast<double>(yposition),
                               static_cast<double>(5 * viewWidth1 + 40), static_cast<double>(viewWidth1)),
                    "All Word", kAllWordsTag);
}

void Learn::addLetterButton(CGRect frame, const std::string& title, long tag) {
    auto button = create<abcButton>(frame);
    button->addTarget(this, &Learn::buttonABCWithSender, UIControlEventTouchUpInside);
    button->setTitle(title, UIControlStateNormal);
    button->setTag(tag);
    addSubview(button);
}

void Learn::buttonABCWithSender(UIButton& sender) {
    selectedGroupIndex = sender.tag();
    const CGRect f = frame();
    addSubview(create<WordSelected>(CGRectMake(0, 0, f.width, f.height)));
}

bool Learn::keyDown(Key key) {
    const auto letter = keyLetter(key);
    if (!letter) return BaseC::keyDown(key);
    const std::string title(1, static_cast<char>(*letter - 'a' + 'A'));
    const auto found = std::find(stringArray.begin(), stringArray.end(), title);
    if (found == stringArray.end()) return true;
    // The button itself, so the key goes through the same action as a tap.
    pressControlWithTag(found - stringArray.begin());
    return true;
}

}  // namespace lexivo
