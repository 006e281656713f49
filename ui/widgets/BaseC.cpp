#include "ui/widgets/BaseC.h"

#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/ScreenMetrics.h"

#include <utility>

namespace lexivo {

void BaseC::initWithFrame(CGRect frame) {
    UIView::initWithFrame(frame);
    // Width and height are cut to whole points before the offsets are applied.
    const long h = static_cast<long>(frame.height);
    const long w = static_cast<long>(frame.width);
    doneb = create<DoneButton>(
        CGRectMake(15, static_cast<double>(h - 60 - tallScreenExtra), static_cast<double>(w - 30), 50));
    doneb->addTarget(this, &BaseC::close, UIControlEventTouchUpInside);
    doneb->layer().setBorderColor(ColorS::tone8().CGColor());
    doneb->layer().setBorderWidth(1);
    doneb->titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 16));
    addSubview(doneb);
}

namespace {

std::function<void()>& panelClosedHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void BaseC::close() {
    // The completion holds the panel until it has left its parent.
    auto self = sharedThis<BaseC>();
    if (!self || closing_) return;
    closing_ = true;
    giveBackFirstResponder();
    UIView::animateWithDuration(
        closeDuration,
        [self] {
            const CGRect f = self->frame();
            self->setFrame(CGRectMake(f.x, f.y + f.height, f.width, f.height));
        },
        [self](bool) {
            self->removeFromSuperview();
            if (const auto& hook = panelClosedHook()) hook();
        });
}

void BaseC::whenAnyPanelCloses(std::function<void()> hook) { panelClosedHook() = std::move(hook); }

void BaseC::didMoveToSuperview() {
    UIView::didMoveToSuperview();
    if (superview()) {
        if (window()) becomeFirstResponder();  // a panel takes the keyboard as it opens
        return;
    }
    if (!leaveAction_) return;
    const auto action = std::exchange(leaveAction_, nullptr);
    action();
}

bool BaseC::pressControlWithTag(long tag) {
    for (const auto& view : subviews())
        if (auto control = std::dynamic_pointer_cast<UIControl>(view); control && control->tag() == tag) {
            press(*control);  // the control is held here: its action may remove it
            return true;
        }
    return false;
}

bool BaseC::keyDown(Key key) {
    if (key == Key::Escape) close();
    return true;
}

}  // namespace lexivo
