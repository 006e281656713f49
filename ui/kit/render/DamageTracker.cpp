#include "ui/kit/render/DamageTracker.h"

#include "ui/kit/UIView.h"

#include <algorithm>

namespace lexivo::render {
namespace {

CGRect unionOf(const CGRect& a, const CGRect& b) {
    if (CGRectIsEmpty(a)) return b;
    if (CGRectIsEmpty(b)) return a;
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(CGRectGetMaxX(a), CGRectGetMaxX(b)) - x, std::max(CGRectGetMaxY(a), CGRectGetMaxY(b)) - y};
}

double area(const CGRect& r) { return CGRectIsEmpty(r) ? 0 : r.width * r.height; }

// A turning view is laid down in perspective: its leading edge comes up to a fifth longer and
// its middle swings a little past its frame. A tenth of its longer side all round holds both.
CGRect turningInk(const CGRect& rect) {
    const double grow = 0.1 * std::max(rect.width, rect.height) + 1;
    return CGRectInset(rect, -grow, -grow);
}

bool isTurn(UIViewTransition kind) { return kind != UIViewTransition::None; }

}  // namespace

// What a view's subviews inherit from it.
struct DamageTracker::Place {
    std::uint64_t parentSerial = 0;
    std::size_t index = 0;
    CGPoint origin{};  // the parent's bounds origin in root coordinates
    CGRect clip{};     // what the ancestors let show, in root coordinates
    bool clipped = false;
    double alpha = 1;
    double transition = 0;
};

std::vector<CGRect> DamageTracker::changes(const UIView& root) {
    seen_.clear();
    Place top;
    walk(root, top);
    std::sort(seen_.begin(), seen_.end(), [](const Note& a, const Note& b) { return a.serial < b.serial; });

    std::vector<CGRect> damage;
    if (whole_) {
        damage.push_back(root.presentationFrame());
        whole_ = false;
    } else {
        // Both lists are in serial order: one pass pairs the views of the two frames.
        auto before = last_.begin();
        for (const Note& now : seen_) {
            while (before != last_.end() && before->serial < now.serial) damage.push_back((before++)->ink);
            if (before != last_.end() && before->serial == now.serial) {
                if (!(*before == now)) {
                    damage.push_back(before->ink);
                    damage.push_back(now.ink);
                }
                ++before;
            } else {
                damage.push_back(now.ink);
            }
        }
        for (; before != last_.end(); ++before) damage.push_back(before->ink);
    }
    std::swap(seen_, last_);
    return joinRectangles(std::move(damage), maximumRectangles);
}

void DamageTracker::forget() { whole_ = true; }

void DamageTracker::walk(const UIView& view, const Place& place) {
    // The renderer's rules for what shows.
    const double alpha = view.presentationAlpha();
    if (view.isHidden() || alpha <= 0) return;
    const CGRect frame = view.presentationFrame();
    const CGRect local{0, 0, frame.width, frame.height};
    const auto transition = view.activeTransition();
    const bool turning = transition && isTurn(transition->kind);

    CGRect ink = view.clipsSubviews() ? local : unionOf(local, view.drawingBounds(local));
    if (turning) ink = turningInk(local);
    ink = CGRectOffset(ink, place.origin.x + frame.x, place.origin.y + frame.y);
    if (place.clipped) ink = CGRectIntersection(ink, place.clip);

    Note note;
    note.serial = view.serialNumber();
    note.parentSerial = place.parentSerial;
    note.index = place.index;
    note.ink = ink;
    note.version = view.displayVersion();
    note.alpha = place.alpha * alpha;
    note.transition = place.transition;
    if (turning)
        note.transition = note.transition * 31 + static_cast<double>(transition->kind) * 16 + transition->progress + 2;
    seen_.push_back(note);

    Place inside;
    inside.parentSerial = note.serial;
    const CGRect bounds = view.bounds();
    inside.origin = {place.origin.x + frame.x - bounds.x, place.origin.y + frame.y - bounds.y};
    inside.clip = place.clip;
    inside.clipped = place.clipped;
    // A turning view draws its content clipped to its frame before laying it down.
    if (view.clipsSubviews() || turning) {
        const CGRect own = CGRectOffset(local, place.origin.x + frame.x, place.origin.y + frame.y);
        inside.clip = place.clipped ? CGRectIntersection(place.clip, own) : own;
        inside.clipped = true;
    }
    inside.alpha = note.alpha;
    inside.transition = note.transition;
    const auto& children = turning && transition->showsOldSide ? transition->oldSubviews : view.subviews();
    for (std::size_t i = 0; i < children.size(); ++i) {
        inside.index = i;
        walk(*children[i], inside);
    }
}

std::vector<CGRect> joinRectangles(std::vector<CGRect> rects, std::size_t limit) {
    rects.erase(std::remove_if(rects.begin(), rects.end(), [](const CGRect& r) { return CGRectIsEmpty(r); }),
                rects.end());
    // Joins a pair when one rectangle around both costs no more than the two drawn apart (with
    // a little allowance, as each rectangle drawn has a cost of its own); then, while there are
    // too many, the pair whose join adds the least.
    constexpr double allowance = 32 * 32;
    auto worthJoining = [&](const CGRect& a, const CGRect& b) {
        return CGRectIntersectsRect(a, b) || area(unionOf(a, b)) <= area(a) + area(b) + allowance;
    };
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size();) {
                if (!worthJoining(rects[i], rects[j])) {
                    ++j;
                    continue;
                }
                rects[i] = unionOf(rects[i], rects[j]);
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
                const double cost = area(unionOf(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (bestCost < 0 || cost < bestCost) bestCost = cost, bestI = i, bestJ = j;
            }
        rects[bestI] = unionOf(rects[bestI], rects[bestJ]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
    return rects;
}

}  // namespace lexivo::render
