/*
 * Keeps timed records that let a view be drawn between an old and a new state while its model
 * already holds the new one. animate pushes a transaction on a stack and runs the caller's
 * closure; recordFrame and recordAlpha then store a record on the view, timed by the innermost
 * transaction, while transition stores its own record directly. The presentation functions compute
 * the in-between value from a record and the time asked for, changing nothing. tick, a frame
 * callback that track registers, drops finished records. The stack and the list of animated views
 * are file-level state with no locking, so calls must come from one thread.
 */
#include "ui/kit/UIViewAnimation.h"

#include "ui/kit/NeedsDisplay.h"
#include "ui/kit/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace lexivo {

// One animation block: its timing and whether a later block took over one of its values.
struct UIViewAnimationTransaction {
    // On the run loop's clock, with the block's delay already added.
    double start = 0;
    double duration = 0;
    UIViewAnimationOptions options = 0;
    bool superseded = false;
};

namespace {

using Transaction = UIViewAnimationTransaction;

// The block being recorded (animation blocks may nest; the innermost one records).
std::vector<std::shared_ptr<Transaction>> recording;

// Views with animation records, for the per-frame clean-up.
std::vector<std::weak_ptr<UIView>> animatedViews;

// The number of the last transition started.
std::uint64_t lastTransitionSerial = 0;

// The frame callback is dropped when the run loop is reset; this tells whether it still runs.
std::weak_ptr<bool> frameCallbackAlive;

double lerp(double a, double b, double t) { return a + (b - a) * t; }

double fraction(double now, double start, double duration) {
    // A zero duration would divide by zero below, so it counts as a jump from 0 to 1 at the start
    // time.
    if (duration <= 0) return now >= start ? 1.0 : 0.0;
    return std::clamp((now - start) / duration, 0.0, 1.0);
}

// Only the end is tested, so a record whose delay has not passed yet also counts as running;
// fraction clamps it to 0 and the view keeps showing its old value until the start.
bool running(double now, double start, double duration) { return now < start + duration - RunLoop::epsilon; }

// A block that sets the same value twice must not mark itself, hence the test against `by`. The
// owner is weak: a block without a completion is freed after recording, and then there is nobody
// left to tell.
void supersede(std::weak_ptr<Transaction>& owner, const std::shared_ptr<Transaction>& by) {
    if (auto previous = owner.lock(); previous && previous != by) previous->superseded = true;
    owner = by;
}

// Drops finished records and the old content of transitions past their midpoint.
bool tick(double now) {
    // Collects the views that still animate and swaps the list in at the end; freed views and
    // views without state fall out here.
    std::vector<std::weak_ptr<UIView>> still;
    for (auto& weak : animatedViews) {
        auto view = weak.lock();
        if (!view || !UIViewAnimation::existingState(*view)) continue;
        auto& state = UIViewAnimation::UIViewAnimation::stateOf(*view);
        if (state.frame && !running(now, state.frame->start, state.frame->duration)) state.frame.reset();
        if (state.alpha && !running(now, state.alpha->start, state.alpha->duration)) state.alpha.reset();
        if (state.transition) {
            // Past the midpoint transitionState hands out no old subviews, and progress never goes
            // back, so clearing them early just releases views that may already have left the
            // tree.
            if (!running(now, state.transition->start, state.transition->duration)) state.transition.reset();
            else if (state.transition->progress(now) >= 0.5) state.transition->oldSubviews.clear();
        }
        if (!state.frame && !state.alpha && !state.transition) {
            UIViewAnimation::clearState(*view);
            continue;
        }
        still.push_back(weak);
    }
    animatedViews.swap(still);
    NeedsDisplay::set();
    return !animatedViews.empty();
}

void track(UIView& view) {
    auto self = view.sharedThis<UIView>();
    if (!self) return;
    // Each view is listed once however many of its values animate, so runningCount does not count
    // it twice.
    if (std::none_of(animatedViews.begin(), animatedViews.end(), [&self](const auto& w) { return w.lock() == self; }))
        animatedViews.push_back(self);
    if (frameCallbackAlive.expired()) {
        // The callback's closure holds the only lasting reference to this token. When the run loop
        // lets go of the callback, the weak pointer expires and the next track registers a new
        // one.
        auto alive = std::make_shared<bool>(true);
        frameCallbackAlive = alive;
        RunLoop::main().addFrameCallback([alive](double now) { return tick(now); });
    }
    NeedsDisplay::set();
}

void scheduleCompletion(const std::shared_ptr<Transaction>& transaction, std::function<void(bool)> completion) {
    if (!completion) return;
    // Measured from now, so time spent in the animations closure is not added. A block begun at
    // 10.0 with delay 0.2 and duration 0.3 ends at 10.5, and its completion is due then.
    const double delay = std::max(0.0, transaction->start + transaction->duration - RunLoop::main().now());
    // The flag is read when the completion runs, not here: a block that was taken over meanwhile
    // still completes at its planned end, but with finished = false.
    RunLoop::main().postAfter(
        delay, [transaction, completion = std::move(completion)] { completion(!transaction->superseded); });
}

bool isFlip(UIViewTransition kind) {
    return kind == UIViewTransition::FlipFromLeft || kind == UIViewTransition::FlipFromRight ||
           kind == UIViewTransition::FlipFromTop || kind == UIViewTransition::FlipFromBottom;
}

UIViewTransition transitionKind(UIViewAnimationOptions options) {
    // The kind sits in bits 20 to 22, so other options such as AllowUserInteraction (bit 1) do not
    // disturb it: 2u << 20 gives 2, a flip from the right.
    switch ((options >> 20) & 7u) {
        case 1: return UIViewTransition::FlipFromLeft;
        case 2: return UIViewTransition::FlipFromRight;
        case 3: return UIViewTransition::CurlUp;
        case 4: return UIViewTransition::CurlDown;
        case 5: return UIViewTransition::CrossDissolve;
        case 6: return UIViewTransition::FlipFromTop;
        case 7: return UIViewTransition::FlipFromBottom;
        default: return UIViewTransition::None;
    }
}

}  // namespace

double TransitionRecord::progress(double now) const {
    // Stretches the eased 0..1 over what is left from startProgress to 1. Starting at -0.3, the
    // halfway point gives -0.3 + 1.3 * 0.5 = 0.35, so the old side still shows.
    return startProgress + (1 - startProgress) * easeInOut(fraction(now, start, duration));
}

UIViewAnimationState& UIViewAnimation::stateOf(UIView& view) {
    if (!view.animation_) view.animation_ = std::make_unique<UIViewAnimationState>();
    return *view.animation_;
}

const UIViewAnimationState* UIViewAnimation::existingState(const UIView& view) { return view.animation_.get(); }

void UIViewAnimation::clearState(UIView& view) { view.animation_.reset(); }

double easeInOut(double t) {
    // Written as a negation so that NaN also ends up at 0.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    // Bezier x(s) and y(s) with control points (0.42, 0) and (0.58, 1); find s for x = t.
    auto bezier = [](double p1, double p2, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    // x(s) rises steadily from 0 to 1, so bisection finds its single solution; 60 halvings exhaust
    // the precision of a double. For t = 0.5 the first guess s = 0.5 already gives x = 0.5, and y
    // is 0.5 too.
    double lo = 0, hi = 1, s = t;
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        if (bezier(0.42, 0.58, s) < t) lo = s;
        else hi = s;
    }
    return bezier(0.0, 1.0, s);
}

bool UIViewAnimation::capturing() { return !recording.empty(); }

void UIViewAnimation::recordFrame(UIView& view, CGRect from, CGRect to) {
    // Needs an open block: on an empty stack back() is undefined, so callers check capturing()
    // first.
    const auto& transaction = recording.back();
    auto& state = UIViewAnimation::stateOf(view);
    // Replaces any running frame record outright; the curves are not blended. Continuity therefore
    // depends on the `from` the caller passes.
    state.frame = PropertyAnimation<CGRect>{from, to, transaction->start, transaction->duration};
    state.options = transaction->options;
    supersede(state.frameOwner, transaction);
    track(view);
}

void UIViewAnimation::recordAlpha(UIView& view, double from, double to) {
    const auto& transaction = recording.back();
    auto& state = UIViewAnimation::stateOf(view);
    state.alpha = PropertyAnimation<double>{from, to, transaction->start, transaction->duration};
    // One options value serves the view's frame, alpha and transition together, so the last one
    // recorded decides.
    state.options = transaction->options;
    supersede(state.alphaOwner, transaction);
    track(view);
}

void UIViewAnimation::animate(double duration, double delay, UIViewAnimationOptions options,
                              const std::function<void()>& animations, std::function<void(bool)> completion) {
    auto transaction = std::make_shared<Transaction>();
    transaction->start = RunLoop::main().now() + std::max(0.0, delay);
    transaction->duration = std::isnan(duration) ? 0.0 : std::max(0.0, duration);
    transaction->options = options;
    if (animations) {
        recording.push_back(transaction);
        // Pops in a destructor so that a closure that throws does not leave its block open and
        // capture later, unrelated changes.
        struct Pop {
            ~Pop() { recording.pop_back(); }
        } pop;
        animations();
    }
    scheduleCompletion(transaction, std::move(completion));
}

void UIViewAnimation::transition(const std::shared_ptr<UIView>& view, double duration, UIViewAnimationOptions options,
                                 const std::function<void()>& animations, std::function<void(bool)> completion) {
    // This transaction never goes on the recording stack: a frame or alpha set inside the closure
    // animates only if an outer animate block is open.
    auto transaction = std::make_shared<Transaction>();
    transaction->start = RunLoop::main().now();
    transaction->duration = std::isnan(duration) ? 0.0 : std::max(0.0, duration);
    transaction->options = options;
    if (view) {
        TransitionRecord record;
        record.kind = transitionKind(options);
        record.start = transaction->start;
        record.duration = transaction->duration;
        // Copied before the closure runs, as that is what replaces the subviews; the shared
        // pointers keep removed ones alive for drawing.
        record.oldSubviews = view->subviews();
        record.serial = ++lastTransitionSerial;
        auto& state = UIViewAnimation::stateOf(*view);
        if (const auto& earlier = state.transition;
            earlier && running(record.start, earlier->start, earlier->duration)) {
            // Start from what is shown now, so that nothing jumps: before its midpoint the
            // earlier transition still shows its old side. A flip of the same kind turns on
            // from its present angle, the side now showing being this flip's old side.
            const double shown = earlier->progress(record.start);
            // This holds for every kind. After a change of kind the progress restarts at 0, but
            // the old content is still the side that was showing.
            if (shown < 0.5) record.oldSubviews = earlier->oldSubviews;
            // Shown at 0.3, the new flip goes on from 0.3 with the same old side. Shown at 0.7,
            // the new side was 0.3 short of flat; it becomes the old side and starts at 0.7 - 1 =
            // -0.3, the same angle.
            if (isFlip(record.kind) && record.kind == earlier->kind)
                record.startProgress = shown < 0.5 ? shown : shown - 1;
        }
        // `earlier` refers to the record overwritten here, so everything needed from it must be
        // read above.
        state.transition = std::move(record);
        state.options = options;
        supersede(state.transitionOwner, transaction);
        track(*view);
    }
    // The model changes at once; only the drawing goes through the transition.
    if (animations) animations();
    scheduleCompletion(transaction, std::move(completion));
}

CGRect UIViewAnimation::presentationFrame(const UIView& view, double now) {
    const auto* state = existingState(view);
    // Checks the time itself instead of relying on tick, so a finished record not yet dropped
    // already yields the model's frame.
    if (!state || !state->frame || !running(now, state->frame->start, state->frame->duration)) return view.frame();
    const auto& a = *state->frame;
    const double t = easeInOut(fraction(now, a.start, a.duration));
    return {lerp(a.from.x, a.to.x, t), lerp(a.from.y, a.to.y, t), lerp(a.from.width, a.to.width, t),
            lerp(a.from.height, a.to.height, t)};
}

double UIViewAnimation::presentationAlpha(const UIView& view, double now) {
    const auto* state = existingState(view);
    if (!state || !state->alpha || !running(now, state->alpha->start, state->alpha->duration)) return view.alpha();
    const auto& a = *state->alpha;
    return lerp(a.from, a.to, easeInOut(fraction(now, a.start, a.duration)));
}

std::optional<UIViewTransitionState> UIViewAnimation::transitionState(const UIView& view, double now) {
    const auto* state = existingState(view);
    if (!state || !state->transition) return std::nullopt;
    const auto& record = *state->transition;
    if (!running(now, record.start, record.duration)) return std::nullopt;
    UIViewTransitionState result;
    result.kind = record.kind;
    result.progress = record.progress(now);
    // A flip's negative start progress falls on the old side as well.
    result.showsOldSide = result.progress < 0.5;
    result.serial = record.serial;
    if (result.showsOldSide) result.oldSubviews = record.oldSubviews;
    return result;
}

bool UIViewAnimation::isAnimating(const UIView& view, double now) {
    const auto* state = existingState(view);
    if (!state) return false;
    return (state->frame && running(now, state->frame->start, state->frame->duration)) ||
           (state->alpha && running(now, state->alpha->start, state->alpha->duration)) ||
           (state->transition && running(now, state->transition->start, state->transition->duration));
}

std::size_t UIViewAnimation::runningCount() {
    // The list may still hold views that finished since the last tick, so each one is tested
    // against the present time.
    const double now = RunLoop::main().now();
    std::size_t count = 0;
    for (auto& weak : animatedViews)
        if (auto view = weak.lock(); view && isAnimating(*view, now)) ++count;
    return count;
}

}  // namespace lexivo
