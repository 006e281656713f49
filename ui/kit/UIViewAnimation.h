#pragma once
// The running animations of the view model. UIView's animation entry points record here what
// changes inside an animation block; views ask here for their in-between state. Internal to
// the toolkit: screens use UIView::animateWithDuration and UIView::transitionWithView.

#include "ui/kit/CGGeometry.h"
#include "ui/kit/UIView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lexivo {

// The ease-in-out timing curve, cubic Bezier (0.42, 0) (0.58, 1): time fraction -> progress.
double easeInOut(double t);

template <class Value>
struct PropertyAnimation {
    Value from{};
    Value to{};
    double start = 0;
    double duration = 0;
};

struct TransitionRecord {
    UIViewTransition kind = UIViewTransition::None;
    double start = 0;
    double duration = 0;
    // The progress at the start: 0, or for a flip that took over from an unfinished one the
    // angle that one was shown at (between -0.5 and 0.5, in half turns).
    double startProgress = 0;
    std::vector<std::shared_ptr<UIView>> oldSubviews;
    std::uint64_t serial = 0;  // see UIViewTransitionState

    double progress(double now) const;
};

struct UIViewAnimationTransaction;

struct UIViewAnimationState {
    // The blocks the running values came from (a later block taking over tells the earlier one).
    std::weak_ptr<UIViewAnimationTransaction> frameOwner, alphaOwner, transitionOwner;
    std::optional<PropertyAnimation<CGRect>> frame;
    std::optional<PropertyAnimation<double>> alpha;
    std::optional<TransitionRecord> transition;
    UIViewAnimationOptions options = 0;
};

class UIViewAnimation {
public:
    // Whether an animation block is being recorded now.
    static bool capturing();
    // Called by UIView's setters inside a block (old is the value to start from).
    static void recordFrame(UIView& view, CGRect from, CGRect to);
    static void recordAlpha(UIView& view, double from, double to);

    static void animate(double duration, double delay, UIViewAnimationOptions options,
                        const std::function<void()>& animations, std::function<void(bool)> completion);
    static void transition(const std::shared_ptr<UIView>& view, double duration, UIViewAnimationOptions options,
                           const std::function<void()>& animations, std::function<void(bool)> completion);

    static CGRect presentationFrame(const UIView& view, double now);
    static double presentationAlpha(const UIView& view, double now);
    static std::optional<UIViewTransitionState> transitionState(const UIView& view, double now);
    static bool isAnimating(const UIView& view, double now);
    // How many views have animations running (tests).
    static std::size_t runningCount();

    // The records kept on a view.
    static UIViewAnimationState& stateOf(UIView& view);
    static const UIViewAnimationState* existingState(const UIView& view);
    static void clearState(UIView& view);
};

}  // namespace lexivo
