#include "ui/render/ShownViews.h"

#include "ui/render/FlipPerspective.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lexivo::render {
namespace {

// How far past its frame a flipping view may be laid down, at any angle. The edge that comes
// towards the viewer widens by up to eye / (eye - half its length); across the turning line a
// point at the edge shows at most 1 / sqrt(1 - (half / eye)^2) times as far from the middle.
// Another transition (a cross-dissolve) stays inside the frame.
CGRect turningInk(const CGRect& rect, UIViewTransition kind) {
    if (!isFlip(kind)) return rect;
    const FlipPerspective flip(kind, 0, rect.width, rect.height);
    const double near = flip.middle / flip.eye;
    const double widen = flip.centre * (1 / (1 - near) - 1) + 1;
    const double swing = flip.middle * (1 / std::sqrt(1 - near * near) - 1) + 1;
    return flip.vertical ? CGRectInset(rect, -widen, -swing) : CGRectInset(rect, -swing, -widen);
}

// What the view's own drawing may show, `local` being its rectangle.
CGRect ownInkOf(const UIView& view, const CGRect& local, const CGRect& inkBounds) {
    if (view.clipsSubviews()) return local;
    return CGRectUnion(CGRectInset(local, -ShownViews::kInkMargin, -ShownViews::kInkMargin), inkBounds);
}

}  // namespace

// What a view's subviews inherit from it.
struct ShownViews::Place {
    std::size_t parent = ShownView::none;
    std::uint64_t parentSerial = 0;
    std::uint64_t below = 0;
    CGPoint origin{};  // the parent's bounds origin in root coordinates
    CGRect clip{};     // what the ancestors let show, in root coordinates
    bool clipped = false;
    double alpha = 1;
    ShownTransition transition{};
    std::size_t turnedBy = ShownView::none;
    std::uint64_t owner = 0;  // the nearest ancestor that clips
    std::size_t ownerOrder = 0;
    CGPoint ownerOrigin{};  // its bounds origin in root coordinates
};

void ShownViews::take(const UIView& root) {
    clear();
    rootFrame_ = root.presentationFrame();
    flatRoot_ = false;
    walk(root, nullptr, Place{});
}

void ShownViews::takeFlat(const UIView& root) {
    clear();
    rootFrame_ = root.presentationFrame();
    flatRoot_ = true;
    walk(root, nullptr, Place{});
    flatRoot_ = false;
}

void ShownViews::clear() {
    views_.clear();
    drawn_.clear();
}

void ShownViews::walk(const UIView& view, std::shared_ptr<UIView> keep, const Place& place) {
    const double ownAlpha = view.presentationAlpha();
    if (view.isHidden() || ownAlpha <= 0) return;
    const CGRect frame = view.presentationFrame();
    const CGRect local{0, 0, frame.width, frame.height};
    auto transition = flatRoot_ && views_.empty() ? std::nullopt : view.activeTransition();
    const bool transitioning = transition.has_value();
    const bool turning = transition && transition->kind != UIViewTransition::None;

    const CGRect inkBounds = view.inkBounds(local);
    CGRect ink = turning ? turningInk(local, transition->kind) : inkBounds;
    ink = CGRectOffset(ink, place.origin.x + frame.x, place.origin.y + frame.y);

    const std::size_t order = views_.size();
    ShownView shown;
    shown.serial = view.serialNumber();
    shown.parentSerial = place.parentSerial;
    shown.below = place.below;
    shown.frame = frame;
    shown.ink = place.clipped ? CGRectIntersection(ink, place.clip) : ink;
    shown.owner = place.owner;
    shown.inOwner = CGRectOffset(ink, -place.ownerOrigin.x, -place.ownerOrigin.y);
    shown.scroll = view.bounds().origin();
    shown.version = view.displayVersion();
    shown.ownAlpha = ownAlpha;
    shown.alpha = place.alpha * ownAlpha;
    shown.transition = place.transition;
    shown.turnedBy = place.turnedBy;
    if (turning) {
        shown.transition = {transition->kind, transition->progress, shown.serial};
        shown.turnedBy = order;
    }
    shown.transitioning = transitioning;
    const auto& background = view.backgroundColor();
    shown.paintsOpaque = background && background->alpha() >= 1 && ownAlpha >= 1 && !transitioning;
    shown.opaque = background && background->alpha() >= 1 && shown.alpha >= 1 &&
                   shown.transition.kind == UIViewTransition::None && view.layer().borderWidth() <= 0;
    shown.cornerRadius = std::min(view.layer().cornerRadius(), std::min(frame.width, frame.height) / 2);
    shown.ownInk = ownInkOf(view, local, inkBounds);
    shown.clips = view.clipsSubviews();
    shown.withinFrame = shown.clips || view.subviews().empty();
    shown.order = order;
    shown.parent = place.parent;
    shown.ownerOrder = place.ownerOrder;
    views_.push_back(shown);
    const bool showsOldSide = turning && transition->showsOldSide;
    drawn_.push_back({&view, std::move(keep), turning ? std::move(transition) : std::nullopt});

    Place inside;
    inside.parent = order;
    inside.parentSerial = shown.serial;
    const CGRect bounds = view.bounds();
    inside.origin = {place.origin.x + frame.x - bounds.x, place.origin.y + frame.y - bounds.y};
    inside.clip = place.clip;
    inside.clipped = place.clipped;
    inside.owner = place.owner;
    inside.ownerOrder = place.ownerOrder;
    inside.ownerOrigin = place.ownerOrigin;
    // A flipping view draws its content clipped to its frame before laying it down.
    if (view.clipsSubviews() || (turning && isFlip(shown.transition.kind))) {
        const CGRect own = CGRectOffset(local, place.origin.x + frame.x, place.origin.y + frame.y);
        inside.clip = place.clipped ? CGRectIntersection(place.clip, own) : own;
        inside.clipped = true;
        inside.owner = shown.serial;
        inside.ownerOrder = order;
        inside.ownerOrigin = inside.origin;
    }
    inside.alpha = shown.alpha;
    inside.transition = shown.transition;
    inside.turnedBy = shown.turnedBy;
    // The old side is copied: the transition state holding it moves as the list grows.
    std::vector<std::shared_ptr<UIView>> oldSide;
    if (showsOldSide) oldSide = drawn_[order].turning->oldSubviews;
    for (const auto& child : showsOldSide ? oldSide : view.subviews()) {
        walk(*child, child, inside);
        inside.below = child->serialNumber();
    }

    ShownView& done = views_[order];
    done.end = views_.size();
    // All it and its subviews may show, now that the subviews are known.
    if (transitioning) {
        done.reach = std::nullopt;
    } else if (view.clipsSubviews()) {
        done.reach = frame;
    } else {
        CGRect all = CGRectOffset(done.ownInk, frame.x, frame.y);
        for (std::size_t c = order + 1; c < done.end; c = views_[c].end) {
            const auto& inner = views_[c].reach;
            if (!inner) {
                done.reach = std::nullopt;
                return;
            }
            if (inner->width <= 0 || inner->height <= 0) continue;
            all = CGRectUnion(
                all, {inner->x + frame.x - bounds.x, inner->y + frame.y - bounds.y, inner->width, inner->height});
        }
        done.reach = all;
    }
}

bool ShownViews::sameTransitions(const std::vector<ShownView>& a, std::size_t i, const std::vector<ShownView>& b,
                                 std::size_t j) {
    // Along the views turning, from the nearest outwards.
    for (;;) {
        if (a[i].transition != b[j].transition) return false;
        i = a[i].turnedBy;
        j = b[j].turnedBy;
        if (i == ShownView::none || j == ShownView::none) return i == j;
        i = a[i].parent;
        j = b[j].parent;
        if (i == ShownView::none || j == ShownView::none) return i == j;
    }
}

}  // namespace lexivo::render
