#include "ui/kit/render/DamageTracker.h"

#include "ui/kit/UIView.h"
#include "ui/kit/render/FlipPerspective.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lexivo::render {
namespace {

double area(const CGRect& r) { return CGRectIsEmpty(r) ? 0 : r.width * r.height; }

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

bool wholePixels(double points, double pixelsPerPoint) {
    const double pixels = points * pixelsPerPoint;
    return std::abs(pixels - std::round(pixels)) < 1e-6;
}

// The strips of `area` whose pixels have no source inside it after a move by `by`.
void exposedStrips(const CGRect& area, const CGPoint& by, std::vector<CGRect>& out) {
    if (by.y > 0) out.push_back({area.x, CGRectGetMaxY(area) - by.y, area.width, by.y});
    if (by.y < 0) out.push_back({area.x, area.y, area.width, -by.y});
    if (by.x > 0) out.push_back({CGRectGetMaxX(area) - by.x, area.y, by.x, area.height});
    if (by.x < 0) out.push_back({area.x, area.y, -by.x, area.height});
}

}  // namespace

// What a view's subviews inherit from it.
struct DamageTracker::Place {
    std::uint64_t parentSerial = 0;
    std::uint64_t below = 0;
    CGPoint origin{};  // the parent's bounds origin in root coordinates
    CGRect clip{};     // what the ancestors let show, in root coordinates
    bool clipped = false;
    double alpha = 1;
    double transition = 0;
    std::uint64_t owner = 0;  // the nearest ancestor that clips
    std::size_t ownerOrder = 0;
    CGPoint ownerOrigin{};  // its bounds origin in root coordinates
};

namespace {

// Whether the two notes draw the same, their place on the root aside.
template <class Note>
bool sameButPlace(const Note& a, const Note& b) {
    return a.serial == b.serial && a.parentSerial == b.parentSerial && a.below == b.below && a.owner == b.owner &&
           a.inOwner == b.inOwner && a.scroll == b.scroll && a.version == b.version && a.alpha == b.alpha &&
           a.transition == b.transition && a.opaque == b.opaque && a.cornerRadius == b.cornerRadius;
}

template <class Note>
bool sameDrawing(const Note& a, const Note& b) {
    return sameButPlace(a, b) && a.ink == b.ink;
}

// Whether `now` is `was` scrolled and nothing else.
template <class Note>
bool onlyScrolled(const Note& was, const Note& now) {
    Note unscrolled = now;
    unscrolled.scroll = was.scroll;
    return now.scroll != was.scroll && sameDrawing(was, unscrolled);
}

}  // namespace

DamageTracker::Damage DamageTracker::changes(const UIView& root, double pixelsPerPoint) {
    seen_.clear();
    walk(root, Place{});

    Damage damage;
    std::vector<CGRect>& rects = damage.rects;
    if (whole_) {
        rects.push_back(root.presentationFrame());
        whole_ = false;
        std::swap(seen_, last_);
        return damage;
    }

    // The views of the last frame by serial, to pair them with this frame's.
    std::vector<std::pair<std::uint64_t, std::size_t>> lastBySerial;
    lastBySerial.reserve(last_.size());
    for (std::size_t i = 0; i < last_.size(); ++i) lastBySerial.emplace_back(last_[i].serial, i);
    std::sort(lastBySerial.begin(), lastBySerial.end());
    std::vector<bool> stillShown(last_.size(), false);
    auto lastNote = [&](std::uint64_t serial) -> const Note* {
        auto found = std::lower_bound(lastBySerial.begin(), lastBySerial.end(), std::make_pair(serial, std::size_t{0}));
        if (found == lastBySerial.end() || found->first != serial) return nullptr;
        stillShown[found->second] = true;
        return &last_[found->second];
    };

    // A place of the last picture: drawn again there, and where a move took its pixels.
    auto redrawOld = [&](const CGRect& r) {
        rects.push_back(r);
        for (const Move& move : damage.moves)
            rects.push_back(CGRectIntersection(CGRectOffset(r, -move.by.x, -move.by.y), move.area));
    };

    // In drawing order, so that a view's owner is decided before the view.
    std::vector<int> moveOf(seen_.size(), -1);
    std::vector<std::size_t> movedView;  // for each move, the view scrolled
    for (std::size_t i = 0; i < seen_.size(); ++i) {
        const Note& now = seen_[i];
        const Note* was = lastNote(now.serial);
        if (!was) {
            rects.push_back(now.ink);
            continue;
        }
        if (now.opaque && onlyScrolled(*was, now) && !CGRectIsEmpty(now.ink)) {
            const CGPoint by{now.scroll.x - was->scroll.x, now.scroll.y - was->scroll.y};
            // Rounded corners show what is under them: the rows (or columns) they take are
            // drawn, the rest moves.
            const CGRect moving =
                CGRectInset(now.ink, by.x != 0 ? now.cornerRadius : 0, by.y != 0 ? now.cornerRadius : 0);
            if (wholePixels(by.x, pixelsPerPoint) && wholePixels(by.y, pixelsPerPoint) &&
                std::abs(by.x) < moving.width && std::abs(by.y) < moving.height) {
                moveOf[i] = static_cast<int>(damage.moves.size());
                damage.moves.push_back({moving, by});
                movedView.push_back(i);
                exposedStrips(moving, by, rects);
                if (moving != now.ink) {
                    const CGPoint corner{moving.x - now.ink.x, moving.y - now.ink.y};
                    exposedStrips(now.ink, corner, rects);                  // the far corners
                    exposedStrips(now.ink, {-corner.x, -corner.y}, rects);  // the near ones
                }
                continue;
            }
        }
        if (now.owner != 0 && moveOf[now.ownerOrder] >= 0 && sameButPlace(*was, now)) {
            moveOf[i] = moveOf[now.ownerOrder];  // its pixels moved with its owner's
            continue;
        }
        if (sameDrawing(*was, now)) continue;
        redrawOld(was->ink);
        rects.push_back(now.ink);
    }
    for (std::size_t j = 0; j < last_.size(); ++j)
        if (!stillShown[j]) redrawOld(last_[j].ink);

    // What is drawn over a moved view without being part of it was moved with its pixels.
    for (std::size_t m = 0; m < damage.moves.size(); ++m) {
        const Move& move = damage.moves[m];
        for (std::size_t i = seen_[movedView[m]].end; i < seen_.size(); ++i) {
            const CGRect& ink = seen_[i].ink;
            if (!CGRectIntersectsRect(ink, move.area)) continue;
            rects.push_back(CGRectIntersection(ink, move.area));
            rects.push_back(CGRectIntersection(CGRectOffset(ink, -move.by.x, -move.by.y), move.area));
        }
    }

    rects = joinRectangles(std::move(rects), maximumRectangles);
    takeInRoundedViews(rects);
    std::swap(seen_, last_);
    return damage;
}

namespace {

// Whether `rect` covers part of one of the rounded corners of the view noted, but not all of it.
bool cutsCorner(const CGRect& rect, double radius, const CGRect& ink) {
    if (radius <= 0 || CGRectIsEmpty(ink) || !CGRectIntersectsRect(rect, ink)) return false;
    const double r = std::min(radius, std::min(ink.width, ink.height) / 2);
    for (const double x : {ink.x, ink.x + ink.width - r})
        for (const double y : {ink.y, ink.y + ink.height - r}) {
            const CGRect corner{x, y, r, r};
            if (CGRectIntersectsRect(rect, corner) && CGRectUnion(rect, corner) != rect) return true;
        }
    return false;
}

}  // namespace

void DamageTracker::takeInRoundedViews(std::vector<CGRect>& rects) const {
    // Cairo culls a path against the clip before it rasterizes it, so a rounded outline or fill
    // cut by the edge of a damaged rectangle comes out a shade different from one drawn whole.
    // A rectangle therefore takes in every rounded view it covers in part; growing may reach
    // further views, so it goes on until nothing changes (each pass only grows).
    for (bool grew = true; grew;) {
        grew = false;
        for (CGRect& rect : rects)
            for (const Note& note : seen_) {
                if (!cutsCorner(rect, note.cornerRadius, note.ink)) continue;
                const CGRect both = CGRectUnion(rect, note.ink);
                rect = both;
                grew = true;
            }
        if (grew) rects = joinRectangles(std::move(rects), maximumRectangles);
    }
}

void DamageTracker::forget() { whole_ = true; }

void DamageTracker::walk(const UIView& view, const Place& place) {
    // The renderer's rules for what shows.
    const double alpha = view.presentationAlpha();
    if (view.isHidden() || alpha <= 0) return;
    const CGRect frame = view.presentationFrame();
    const CGRect local{0, 0, frame.width, frame.height};
    const auto transition = view.activeTransition();
    const bool turning = transition && transition->kind != UIViewTransition::None;

    CGRect ink = view.inkBounds(local);
    if (turning) ink = turningInk(local, transition->kind);
    ink = CGRectOffset(ink, place.origin.x + frame.x, place.origin.y + frame.y);

    const std::size_t order = seen_.size();
    Note note;
    note.serial = view.serialNumber();
    note.parentSerial = place.parentSerial;
    note.below = place.below;
    note.ink = place.clipped ? CGRectIntersection(ink, place.clip) : ink;
    note.owner = place.owner;
    note.inOwner = CGRectOffset(ink, -place.ownerOrigin.x, -place.ownerOrigin.y);
    note.scroll = view.bounds().origin();
    note.version = view.displayVersion();
    note.alpha = place.alpha * alpha;
    note.transition = place.transition;
    if (turning)
        note.transition = note.transition * 31 + static_cast<double>(transition->kind) * 16 + transition->progress + 2;
    const auto& background = view.backgroundColor();
    note.opaque = background && background->alpha() >= 1 && note.alpha >= 1 && note.transition == 0 &&
                  view.layer().borderWidth() <= 0;
    note.cornerRadius = std::min(view.layer().cornerRadius(), std::min(frame.width, frame.height) / 2);
    note.order = order;
    note.ownerOrder = place.ownerOrder;
    seen_.push_back(note);

    Place inside;
    inside.parentSerial = note.serial;
    const CGRect bounds = view.bounds();
    inside.origin = {place.origin.x + frame.x - bounds.x, place.origin.y + frame.y - bounds.y};
    inside.clip = place.clip;
    inside.clipped = place.clipped;
    inside.owner = place.owner;
    inside.ownerOrder = place.ownerOrder;
    inside.ownerOrigin = place.ownerOrigin;
    // A flipping view draws its content clipped to its frame before laying it down.
    if (view.clipsSubviews() || (turning && isFlip(transition->kind))) {
        const CGRect own = CGRectOffset(local, place.origin.x + frame.x, place.origin.y + frame.y);
        inside.clip = place.clipped ? CGRectIntersection(place.clip, own) : own;
        inside.clipped = true;
        inside.owner = note.serial;
        inside.ownerOrder = order;
        inside.ownerOrigin = inside.origin;
    }
    inside.alpha = note.alpha;
    inside.transition = note.transition;
    const auto& children = turning && transition->showsOldSide ? transition->oldSubviews : view.subviews();
    for (const auto& child : children) {
        walk(*child, inside);
        inside.below = child->serialNumber();
    }
    seen_[order].end = seen_.size();
}

std::vector<CGRect> joinRectangles(std::vector<CGRect> rects, std::size_t limit) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const CGRect& r) { return CGRectIsEmpty(r); }),
                rects.end());
    // Joins a pair when one rectangle around both costs no more than the two drawn apart (with
    // a little allowance, as each rectangle drawn has a cost of its own); then, while there are
    // too many, the pair whose join adds the least.
    constexpr double allowance = 32 * 32;
    auto worthJoining = [&](const CGRect& a, const CGRect& b) {
        return CGRectIntersectsRect(a, b) || area(CGRectUnion(a, b)) <= area(a) + area(b) + allowance;
    };
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size();) {
                if (!worthJoining(rects[i], rects[j])) {
                    ++j;
                    continue;
                }
                rects[i] = CGRectUnion(rects[i], rects[j]);
                rects[j] = rects.back();
                rects.pop_back();
                j = i + 1;  // the grown rectangle may now reach ones it passed
                joined = true;
            }
    }
    while (rects.size() > limit) {
        std::size_t bestI = 0, bestJ = 1;
        double bestCost = -1;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const double cost = area(CGRectUnion(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (bestCost < 0 || cost < bestCost) bestCost = cost, bestI = i, bestJ = j;
            }
        rects[bestI] = CGRectUnion(rects[bestI], rects[bestJ]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
    return rects;
}

}  // namespace lexivo::render
