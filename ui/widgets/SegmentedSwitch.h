#pragma once
// A small switch of a few words side by side in one rounded outline ("Flip | Type"): the chosen
// word white on green, the others green on white. Each word is a button whose tag its owner
// gives and whose action its owner adds; the owner says which one is chosen.
//
//     auto modes = create<SegmentedSwitch>(frame, std::vector<std::string>{"Flip", "Type"});
//     modes->segments()[1]->addTarget(panel, &Review::chooseMode, UIControlEventTouchUpInside);
//     modes->setSelectedIndex(1);

#include "ui/kit/UIButton.h"
#include "ui/kit/UIView.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lexivo {

class SegmentedSwitch : public UIView {
public:
    static constexpr double cornerRadius = 8;

    // create<SegmentedSwitch>(frame, titles): the words, then initWithFrame.
    using UIView::init;
    void init(CGRect frame, std::vector<std::string> titles) {
        titles_ = std::move(titles);
        UIView::init(frame);
    }
    void initWithFrame(CGRect frame) override;

    const std::vector<std::shared_ptr<UIButton>>& segments() const { return segments_; }
    std::size_t selectedIndex() const { return selected_; }
    void setSelectedIndex(std::size_t index);

private:
    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<UIButton>> segments_;
    std::size_t selected_ = 0;
};

}  // namespace lexivo
