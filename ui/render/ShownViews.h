#pragma once
// What a view tree shows in one frame, found by one walk of the tree: every view that shows, in
// drawing order, with where its drawing lands, the alpha and transition it is drawn in and
// whether it paints its frame opaque. The damage tracker compares two frames' lists, and the
// renderer draws from the list and leaves out what it says later views cover (see Occlusion):
// both read the same answer to "what shows", made once per frame.
//
// A view shows unless it or an ancestor is hidden or fully transparent. A view turning in a
// transition shows the subviews its transition names (the old side until the turn is half done)
// in place of its own.
//
//     ShownViews shown(*window);
//     damage = tracker.changes(shown, scale);
//     renderer.draw(cr, shown);
//
// The list keeps the views it names alive until it is cleared or destroyed; make it anew for
// each frame (take() makes it again in the memory of the last one).

#include "ui/kit/CGGeometry.h"
#include "ui/kit/UIView.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lexivo::render {

// A transition a view is drawn in: its kind, how far it has gone and the view turning in it.
struct ShownTransition {
    UIViewTransition kind = UIViewTransition::None;
    double progress = 0;
    std::uint64_t view = 0;  // the serial of the view turning
    bool operator==(const ShownTransition&) const = default;
};

// One view as it shows this frame. A plain value: a list's views copied keep nothing alive.
struct ShownView {
    static constexpr std::size_t none = static_cast<std::size_t>(-1);

    std::uint64_t serial = 0;
    std::uint64_t parentSerial = 0;
    // The sibling drawn just before it (0: none): a change of order redraws the view, and a
    // sibling added or gone elsewhere leaves it be (a list recycling its rows).
    std::uint64_t below = 0;
    CGRect frame{};  // the presentation frame, in the parent's coordinates
    CGRect ink{};    // where its drawing lands, in root coordinates, clipped by the ancestors
    // The nearest ancestor that clips (0: none), and the ink unclipped in that ancestor's
    // content coordinates, which its scrolling does not change.
    std::uint64_t owner = 0;
    CGRect inOwner{};
    CGPoint scroll{};  // the bounds origin
    std::uint64_t version = 0;
    double ownAlpha = 1;  // the view's own presentation alpha
    double alpha = 1;     // with the ancestors' alphas
    // The nearest transition it is drawn in, its own or an ancestor's (kind None: none), and
    // the place in the list of the view turning in it; that view's parent gives the transition
    // around that one.
    ShownTransition transition{};
    std::size_t turnedBy = none;
    // Whether it runs a transition of any kind, turning or not.
    bool transitioning = false;
    // Whether its background is one opaque colour at its own alpha of 1, outside any transition
    // of its own: it hides what its earlier siblings draw under its rounded frame.
    bool paintsOpaque = false;
    // Whether, besides, nothing fades or turns it and it has no border: its rectangle shows one
    // colour but at its rounded corners, so a scroll of it can move its pixels.
    bool opaque = false;
    double cornerRadius = 0;  // no more than half the shorter side
    // What its own drawing may show, in its own coordinates: its frame, and unless it clips what
    // it says it draws past it and kInkMargin all round.
    CGRect ownInk{};
    // All that it and its subviews may show, in its parent's coordinates; nothing when that
    // cannot be told (a transition turns a view about and draws it past its frame).
    std::optional<CGRect> reach;
    // Whether it clips its subviews to its frame.
    bool clips = false;
    // Whether nothing of it shows where its frame does not: it clips, or has no subviews (what
    // such a view draws past its frame is left out where its frame does not show).
    bool withinFrame = false;
    // Places in the list: its parent's (none for the root), its owner's, and the one after its
    // last descendant (its subviews are the views from its own place + 1 up to there, each
    // one's next sibling at that one's end).
    std::size_t order = 0, parent = none, ownerOrder = 0, end = 0;
};

class ShownViews {
public:
    // A view that does not clip may draw past its frame without saying so in drawingBounds (a
    // view of the app's own); this many points of it are allowed for besides when deciding what
    // a cover hides.
    static constexpr double kInkMargin = 12;

    ShownViews() = default;
    explicit ShownViews(const UIView& root) { take(root); }

    // Lists what the tree shows now, in place of what the list held.
    void take(const UIView& root);
    // The same for the tree as it shows once the root's own transition is over: flat, with its
    // subviews of now (the side a turn brings up).
    void takeFlat(const UIView& root);
    // Empties the list, letting go of its views.
    void clear();

    const std::vector<ShownView>& views() const { return views_; }
    const ShownView& operator[](std::size_t i) const { return views_[i]; }
    std::size_t size() const { return views_.size(); }
    bool empty() const { return views_.empty(); }
    // The root's presentation frame, whether it shows or not.
    CGRect rootFrame() const { return rootFrame_; }

    // The view shown at place i, and the transition it runs (a turning one only).
    const UIView& view(std::size_t i) const { return *drawn_[i].view; }
    const std::optional<UIViewTransitionState>& turning(std::size_t i) const { return drawn_[i].turning; }

    // Whether the transitions the two views are drawn in are the same, around them included.
    static bool sameTransitions(const std::vector<ShownView>& a, std::size_t i, const std::vector<ShownView>& b,
                                std::size_t j);

private:
    struct Place;
    struct Drawn {
        const UIView* view = nullptr;
        std::shared_ptr<UIView> keep;  // drawing must not outlive a view the tree let go meanwhile
        std::optional<UIViewTransitionState> turning;
    };
    void walk(const UIView& view, std::shared_ptr<UIView> keep, const Place& place);

    CGRect rootFrame_{};
    bool flatRoot_ = false;  // the root's own transition left out
    std::vector<ShownView> views_;
    std::vector<Drawn> drawn_;
};

}  // namespace lexivo::render
