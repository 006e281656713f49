/*
 * Builds a centred column of title, two explanatory lines and the row that does the work, then
 * maps two keys to that row's buttons. The recorder is only passed on to the row.
 */
#include "ui/panels/MemoryModelPanel.h"

#include <algorithm>

#include "ui/kit/UILabel.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/FittedText.h"

namespace lexivo {
namespace {

constexpr double kTop = 20;
constexpr double kTitleHeight = 44;
constexpr double kLineHeight = 22;
constexpr double kMaxWidth = 480;
constexpr double kRowsHeight = 150;

}  // namespace

// The recorder is stored before the view is initialised, because initWithFrame hands it to the
// row.
void MemoryModelPanel::init(CGRect frame, ProgressRecorder* recorder) {
    recorder_ = recorder;
    init(frame);
}

void MemoryModelPanel::initWithFrame(CGRect frame) {
    BaseC::initWithFrame(frame);
    setTag(kTag);
    setBackgroundColor(UIColor::whiteColor());
    // At least 16 points stay free at each side: a 375 wide frame gives a column of 343 starting
    // at 16.
    const double width = std::min(kMaxWidth, frame.width - 32);
    const double left = (frame.width - width) / 2;
    auto title = create<UILabel>(CGRectMake(left, kTop, width, kTitleHeight));
    title->setTextAlignment(NSTextAlignment::Center);
    title->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 24));
    title->setTextColor(UIColor::initWithWhite(0.3, 1));
    title->setText("Memory model");
    addSubview(title);
    double top = kTop + kTitleHeight + 6;
    for (const char* text : {"How fast you forget, learnt from your reviews:", "the review's intervals follow it."}) {
        auto line = create<UILabel>(CGRectMake(left, top, width, kLineHeight));
        line->setTextAlignment(NSTextAlignment::Center);
        line->setTextColor(UIColor::initWithWhite(0.45, 1));
        setFittedText(*line, text, UIFont::fontWithName(assets::fontAvenirBook, 15), 10);
        addSubview(line);
        top += kLineHeight;
    }
    // The row starts 12 below the text and ends at least 8 above the done button. With top at 114,
    // a button at y 250 leaves 116; one at 300 would leave 166, which is cut to 150.
    const double height = std::min(kRowsHeight, doneb->frame().y - 8 - top - 12);
    row_ = create<MemoryModelRow>(CGRectMake(left, top + 12, width, height));
    addSubview(row_);
    row_->build(recorder_);
}

bool MemoryModelPanel::keyDown(Key key) {
    // The buttons are the row's: pressed as a tap presses them.
    if (key == Key::F) {
        press(*row_->fitButton());
        return true;
    }
    if (key == Key::D) {
        press(*row_->defaultsButton());
        return true;
    }
    return BaseC::keyDown(key);
}

}  // namespace lexivo
