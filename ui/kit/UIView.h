#pragma once
// The view: a rectangle in its parent with a background, a layer (corners, border) and
// subviews. Views are shared; a parent holds its children in adding order (the last is on
// top) and a child knows its parent by a plain pointer that removal clears.
//
// A subclass gives its fields their initial values in its declaration and builds its content
// in an override of initWithFrame, which first calls its base's:
//
//     class Panel : public UIView {
//     public:
//         int counter = 8;
//         void initWithFrame(CGRect frame) override {
//             UIView::initWithFrame(frame);
//             addSubview(create<UILabel>(CGRectMake(0, 0, 100, 40)));
//         }
//     };
//     auto panel = create<Panel>(CGRectMake(0, 0, 375, 667));
//
// Animations: the view model always holds the final values; presentationFrame(),
// presentationAlpha() and activeTransition() give the in-between state that is to be drawn at
// the run loop's current time.

#include "ui/kit/CALayer.h"
#include "ui/kit/CGGeometry.h"
#include "ui/kit/Key.h"
#include "ui/kit/UIColor.h"
#include "ui/kit/UIResponder.h"
#include "ui/kit/UITouch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace lexivo {

class Painter;
class UIGestureRecognizer;
class UIWindow;
struct UIViewAnimationState;

// Animation options (the platform's values). Only the transition kind and
// AllowUserInteraction change behaviour here; the curve is always ease-in-out.
using UIViewAnimationOptions = std::uint32_t;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionAllowUserInteraction = 1u << 1;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseInOut = 0u << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionNone = 0u << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromLeft = 1u << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromRight = 2u << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCurlUp = 3u << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCurlDown = 4u << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCrossDissolve = 5u << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromTop = 6u << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromBottom = 7u << 20;

enum class UIViewTransition {
    None,
    FlipFromLeft,
    FlipFromRight,
    CurlUp,
    CurlDown,
    CrossDissolve,
    FlipFromTop,
    FlipFromBottom
};

// What the renderer needs to draw a view during a transition.
struct UIViewTransitionState {
    UIViewTransition kind = UIViewTransition::None;
    // Eased progress from 0 (old content, flat) to 1 (new content, flat); a flip is edge-on at
    // 0.5. A flip that took over from an unfinished one starts where that one was shown, which
    // may be a little before 0 (the old side still turning towards the viewer).
    double progress = 0;
    // Whether the old content is shown (before the midpoint).
    bool showsOldSide = false;
    // The subviews shown as the old content: those the view had when the transition began, or
    // the side an unfinished transition was showing at that moment. Kept until the midpoint;
    // the renderer draws these instead of the current subviews while showsOldSide is true.
    std::vector<std::shared_ptr<class UIView>> oldSubviews;
    // Tells transitions apart: every transition started gets a new number, also one that takes
    // over from a running one (a renderer keeps what it drew for a transition under it).
    std::uint64_t serial = 0;
};

class UIView : public UIResponder {
public:
    UIView();
    ~UIView() override;
    UIView(const UIView&) = delete;
    UIView& operator=(const UIView&) = delete;

    // The initialisers; create<V>(frame) calls init(frame), which calls the virtual initWithFrame.
    void init() { initWithFrame(CGRectZero); }
    void init(CGRect frame) { initWithFrame(frame); }
    virtual void initWithFrame(CGRect frame);

    // Geometry. The frame is in the parent's coordinates; the bounds origin shifts the
    // coordinates of the subviews (a table's content offset), the bounds size is the frame size.
    CGRect frame() const { return frame_; }
    void setFrame(CGRect frame);
    CGRect bounds() const { return {boundsOrigin_.x, boundsOrigin_.y, frame_.width, frame_.height}; }
    void setBounds(CGRect bounds);
    CGPoint center() const { return {CGRectGetMidX(frame_), CGRectGetMidY(frame_)}; }
    void setCenter(CGPoint center);

    // The tree.
    UIView* superview() const { return superview_; }
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    // Adds on top. A view that has a parent is moved; adding a view to itself or to one of its
    // own descendants is refused.
    void addSubview(const std::shared_ptr<UIView>& view);
    void insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(const UIView* view);
    void sendSubviewToBack(const UIView* view);
    bool isDescendantOfView(const UIView* view) const;
    UIWindow* window() const;
    // This view or the first descendant (depth first, in adding order) with the tag.
    UIView* viewWithTag(long tag);

    long tag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }

    // Looks.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    const std::optional<UIColor>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<UIColor> color);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    CALayer& layer() { return layer_; }
    const CALayer& layer() const { return layer_; }
    // A hint for the renderer: the view is turned over by flip transitions again and again (a
    // flash card), so its side is drawn ahead in an idle moment after it shows, and a flip's
    // first frame only lays that picture down. It changes nothing in the picture.
    bool turnsOver() const { return turnsOver_; }
    void setTurnsOver(bool turns) { turnsOver_ = turns; }

    // Drawing, in the view's own coordinates: `rect` is its bounds at the origin, at the size
    // shown now (an animating frame's). The renderer fills the background, clips to the
    // rounded bounds when the view clips its subviews, has the view draw its content, draws
    // the subviews (translated by the bounds origin), has the view draw over them, and lays
    // the border on top.
    void drawBackground(Painter& painter, CGRect rect) const;
    virtual void draw(Painter&, CGRect) const {}
    virtual void drawOverSubviews(Painter&, CGRect) const {}
    void drawBorder(Painter& painter, CGRect rect) const;
    virtual bool clipsSubviews() const { return clipsToBounds_; }
    // Where the view's own drawing may reach, in its own coordinates, for a `rect` as above: the
    // rect itself unless a view draws past it (a line of text taller than its box, an image
    // larger than its view). The window redraws this much when the view changes.
    virtual CGRect drawingBounds(CGRect rect) const { return rect; }
    // Where the view's own drawing lands: its drawing bounds, cut to `rect` when it clips.
    CGRect inkBounds(CGRect rect) const { return clipsSubviews() ? rect : CGRectUnion(rect, drawingBounds(rect)); }

    // Asks for the view to be drawn again because its content changed (text, colour, image,
    // highlight, caret). Changes of frame, alpha, visibility, order and subviews need no call:
    // the window finds them by comparing the tree with the last frame's.
    void setNeedsDisplay();
    // Moves with every content change of the view or its layer.
    std::uint64_t displayVersion() const { return displayVersion_ + layer_.version(); }
    // A number no other view of this run has, to tell views apart across frames (an address
    // may be reused by a view made after another was freed).
    std::uint64_t serialNumber() const { return serialNumber_; }

    // Input.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // The deepest visible, interactive view under `point` (in this view's bounds), or nullptr.
    virtual UIView* hitTest(CGPoint point);
    virtual bool pointInside(CGPoint point) const;
    // Views that take a touch themselves (controls, tables) keep it from gesture recognizers.
    virtual bool handlesTouches() const { return false; }
    virtual void touchesBegan(const UITouch&) {}
    virtual void touchesMoved(const UITouch&) {}
    virtual void touchesEnded(const UITouch&) {}
    virtual void touchesCancelled(const UITouch&) {}
    // Wheel scrolling; dy > 0 scrolls towards later content. Returns whether the view took it.
    virtual bool scrollWheel(double dx, double dy);

    // The keyboard of a desktop. The window gives keys, typed text and pasted text to the
    // first responder, then to its parents in turn up to the window, until one returns that
    // it handled them.
    virtual bool keyDown(Key) { return false; }
    virtual bool typeText(std::string_view) { return false; }
    virtual bool pasteText(std::string_view) { return false; }
    // Whether the view wants typed text while it is the first responder (the window starts the
    // platform's text input for it).
    virtual bool wantsTextInput() const { return false; }

    // A view that takes the keyboard while it is shown (a panel, a full-screen ad) becomes the
    // first responder when it opens, remembering the one before, and gives it back to that
    // one when it closes or leaves the tree. Such a view says so in canBecomeFirstResponder.
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void giveBackFirstResponder();

    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const UIGestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // Ends editing: resigns the first responder if it is this view or inside it. A view that
    // took the keyboard as it opened (a panel, a full-screen ad) keeps it: it gives it up by
    // closing. Returns whether it resigned one.
    bool endEditing(bool force);

    // Coordinates. Views in different trees convert as if their roots were at the origin.
    CGPoint convertPointToView(CGPoint point, const UIView* view) const;
    CGPoint convertPointFromView(CGPoint point, const UIView* view) const;
    CGRect convertRectToView(CGRect rect, const UIView* view) const;

    // Layout: setNeedsLayout marks the view; layoutIfNeeded runs layoutSubviews on marked
    // views of this subtree. The window lays out at the end of every run-loop cycle.
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews() {}

    // Animations.
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = {});
    static void animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                    const std::function<void()>& animations,
                                    std::function<void(bool finished)> completion = {});
    // Runs `animations` at once (the model changes now); the renderer shows the transition
    // from the old subviews to the new over `duration`; `completion` runs after it. A transition
    // on a view that is still in one starts from what is shown at that moment: a flip turns on
    // from its present angle, with the side now showing as the old content.
    static void transitionWithView(const std::shared_ptr<UIView>& view, double duration, UIViewAnimationOptions options,
                                   const std::function<void()>& animations,
                                   std::function<void(bool finished)> completion = {});

    // What to draw now: the model values when nothing animates.
    CGRect presentationFrame() const;
    double presentationAlpha() const;
    std::optional<UIViewTransitionState> activeTransition() const;
    // Whether a frame, alpha or transition animation of this view is running.
    bool isAnimating() const;

protected:
    // Called after the frame's size changed (views that place their own subviews hook here).
    virtual void boundsSizeDidChange() {}
    // Called when the view joined or left a parent.
    virtual void didMoveToSuperview() {}
    // Called before a subview leaves (removed or moved elsewhere).
    virtual void willRemoveSubview(UIView*) {}

private:
    friend struct UIViewAnimationState;
    friend class UIViewAnimation;
    void detachFromParent();
    void markAncestorsForLayout();
    bool interactionBlockedByAnimation() const;

    CGRect frame_{};
    CGPoint boundsOrigin_{};
    UIView* superview_ = nullptr;
    std::vector<std::shared_ptr<UIView>> subviews_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers_;
    long tag_ = 0;
    bool hidden_ = false;
    double alpha_ = 1;
    std::optional<UIColor> backgroundColor_;
    bool clipsToBounds_ = false;
    bool turnsOver_ = false;
    bool userInteractionEnabled_ = true;
    std::weak_ptr<UIResponder> previousResponder_;
    bool holdsKeyboard_ = false;  // first responder through becomeFirstResponder above
    bool needsLayout_ = false;
    bool subtreeNeedsLayout_ = false;  // a view below is marked
    CALayer layer_;
    std::unique_ptr<UIViewAnimationState> animation_;
    std::uint64_t displayVersion_ = 0;
    std::uint64_t serialNumber_;
};

}  // namespace lexivo
