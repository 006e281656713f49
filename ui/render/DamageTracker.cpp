#include "ui/render/DamageTracker.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lexivo::render {
namespace {

double area(const CGRect& r) { return CGRectIsEmpty(r) ? 0 : r.width * r.height; }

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

namespace {

// Whether the two views draw the same, their place on the root and their scrolling aside. `a`
// is at place i of this frame's list, `b` at place j of the last one's.
bool sameButPlaceAndScroll(const std::vector<ShownView>& now, std::size_t i, const std::vector<ShownView>& last,
                           std::size_t j) {
    const ShownView& a = now[i];
    const ShownView& b = last[j];
    return a.serial == b.serial && a.parentSerial == b.parentSerial && a.below == b.below && a.owner == b.owner &&
           a.inOwner == b.inOwner && a.version == b.version && a.alpha == b.alpha && a.opaque == b.opaque &&
           a.cornerRadius == b.cornerRadius && ShownViews::sameTransitions(now, i, last, j);
}

bool sameButPlace(const std::vector<ShownView>& now, std::size_t i, const std::vector<ShownView>& last, std::size_t j) {
    return now[i].scroll == last[j].scroll && sameButPlaceAndScroll(now, i, last, j);
}

bool sameDrawing(const std::vector<ShownView>& now, std::size_t i, const std::vector<ShownView>& last, std::size_t j) {
    return now[i].ink == last[j].ink && sameButPlace(now, i, last, j);
}

// Whether the view at i is the one at j scrolled and nothing else.
bool onlyScrolled(const std::vector<ShownView>& now, std::size_t i, const std::vector<ShownView>& last, std::size_t j) {
    return now[i].scroll != last[j].scroll && now[i].ink == last[j].ink && sameButPlaceAndScroll(now, i, last, j);
}

}  // namespace

DamageTracker::Damage DamageTracker::changes(const UIView& root, double pixelsPerPoint) {
    return changes(ShownViews(root), pixelsPerPoint);
}

DamageTracker::Damage DamageTracker::changes(const ShownViews& shown, double pixelsPerPoint) {
    seen_ = shown.views();

    Damage damage;
    std::vector<CGRect>& rects = damage.rects;
    if (whole_) {
        rects.push_back(shown.rootFrame());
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
    constexpr std::size_t none = ShownView::none;
    auto lastPlace = [&](std::uint64_t serial) {
        auto found = std::lower_bound(lastBySerial.begin(), lastBySerial.end(), std::make_pair(serial, std::size_t{0}));
        if (found == lastBySerial.end() || found->first != serial) return none;
        stillShown[found->second] = true;
        return found->second;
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
        const ShownView& now = seen_[i];
        const std::size_t j = lastPlace(now.serial);
        if (j == none) {
            rects.push_back(now.ink);
            continue;
        }
        const ShownView* was = &last_[j];
        if (now.opaque && onlyScrolled(seen_, i, last_, j) && !CGRectIsEmpty(now.ink)) {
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
        if (now.owner != 0 && moveOf[now.ownerOrder] >= 0 && sameButPlace(seen_, i, last_, j)) {
            moveOf[i] = moveOf[now.ownerOrder];  // its pixels moved with its owner's
            continue;
        }
        if (sameDrawing(seen_, i, last_, j)) continue;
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
            for (const ShownView& note : seen_) {
                if (!cutsCorner(rect, note.cornerRadius, note.ink)) continue;
                const CGRect both = CGRectUnion(rect, note.ink);
                rect = both;
                grew = true;
            }
        if (grew) rects = joinRectangles(std::move(rects), maximumRectangles);
    }
}

void DamageTracker::forget() { whole_ = true; }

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
