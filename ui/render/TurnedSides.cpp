#include "ui/render/TurnedSides.h"

#include <algorithm>

namespace lexivo::render {

std::optional<FlatSignature> FlatSignature::of(const ShownViews& shown, std::size_t i) {
    FlatSignature signature;
    const ShownView& root = shown[i];
    // Where the view itself lies and how it fades and turns are the lay-down's, not its side's.
    signature.entries_.push_back(
        {root.serial, 0, {0, 0, root.frame.width, root.frame.height}, root.scroll, root.version, 1, root.clips});
    for (std::size_t k = i + 1; k < root.end; ++k) {
        const ShownView& view = shown[k];
        if (view.transitioning) return std::nullopt;
        signature.entries_.push_back(
            {view.serial, view.parent - i, view.frame, view.scroll, view.version, view.ownAlpha, view.clips});
    }
    return signature;
}

bool TurnedSides::Ahead::serves() const {
    return side && key && signature && drawnFor == signature && side->key().samePicture(*key);
}

void TurnedSides::drop(std::unique_ptr<TurnedSide> side) {
    if (side) pool_.give(side->release());
}

std::unique_ptr<TurnedSide> TurnedSides::takeAhead(const UIView& view, const TurnedSideKey& key,
                                                   const std::optional<FlatSignature>& signature) {
    if (!signature) return nullptr;
    for (Ahead& a : ahead_) {
        if (a.view.lock().get() != &view || !a.side) continue;
        if (a.drawnFor == signature && a.side->key().samePicture(key)) {
            a.drawnFor.reset();
            return std::move(a.side);
        }
        // The view shows something else now: its side is to be drawn again.
        drop(std::move(a.side));
        a.drawnFor.reset();
    }
    return nullptr;
}

TurnedSide* TurnedSides::side(const UIView& view, TurnedSideKey key, const std::optional<FlatSignature>& signature,
                              const std::function<void(cairo_t*)>& draw) {
    const auto entryOf = [&] {
        return std::find_if(entries_.begin(), entries_.end(),
                            [&](const Entry& e) { return e.view.lock().get() == &view; });
    };
    if (auto found = entryOf(); found != entries_.end() && found->side->key() == key) return found->side.get();
    const auto owner = view.weak_from_this().lock();
    if (!owner) return nullptr;
    auto side = takeAhead(view, key, signature);
    if (side) side->serve(std::move(key));
    // Drawn before the list is touched: a flipping view inside the side adds its own entry.
    else side = std::make_unique<TurnedSide>(std::move(key), draw, &pool_);
    TurnedSide* drawn = side.get();
    if (auto found = entryOf(); found != entries_.end()) {
        drop(std::exchange(found->side, std::move(side)));
        found->signature = signature;
    } else {
        entries_.push_back({std::shared_ptr<const UIView>(owner, &view), std::move(side), signature});
    }
    return drawn;
}

void TurnedSides::dropFinished() {
    std::erase_if(entries_, [this](Entry& e) {
        const auto view = e.view.lock();
        const auto transition = view ? view->activeTransition() : std::nullopt;
        if (view && transition && isFlip(transition->kind) && transition->serial == e.side->key().transition)
            return false;
        // A turn that ended left its view flat with the side it brought up: that side is the one
        // the next turn starts from, unless the view changed meanwhile (the signature tells).
        if (view && !transition && view->turnsOver() && !e.side->key().oldSide && e.signature) {
            if (Ahead* ahead = aheadOf(*view)) {
                drop(std::exchange(ahead->side, std::move(e.side)));
                ahead->drawnFor = std::move(e.signature);
                return true;
            }
        }
        drop(std::move(e.side));
        return true;
    });
    std::erase_if(ahead_, [this](Ahead& a) {
        const auto view = a.view.lock();
        if (view && view->turnsOver()) return false;
        drop(std::move(a.side));
        return true;
    });
    // Nothing turns or will: the memory goes back.
    if (entries_.empty() && ahead_.empty()) pool_.clear();
}

TurnedSides::Ahead* TurnedSides::aheadOf(const UIView& view) {
    auto found =
        std::find_if(ahead_.begin(), ahead_.end(), [&](const Ahead& a) { return a.view.lock().get() == &view; });
    if (found != ahead_.end()) return &*found;
    const auto owner = view.weak_from_this().lock();
    if (!owner) return nullptr;
    return &ahead_.emplace_back(Ahead{std::shared_ptr<const UIView>(owner, &view), {}, {}, {}, {}});
}

bool TurnedSides::shownFlat(const UIView& view, const TurnedSideKey& key, const FlatSignature& signature) {
    Ahead* ahead = aheadOf(view);
    if (!ahead) return false;
    ahead->key = key;
    ahead->signature = signature;
    return !ahead->serves();
}

bool TurnedSides::turning(const UIView& view, const TurnedSideKey& key) {
    Ahead* ahead = aheadOf(view);
    if (!ahead || (ahead->side && ahead->key && ahead->key->samePicture(key))) return false;
    // What the side coming up shows is known once it is drawn.
    ahead->key = key;
    ahead->signature.reset();
    return true;
}

std::vector<TurnedSides::Wanted> TurnedSides::wantedAhead() const {
    std::vector<Wanted> wanted;
    for (const Ahead& a : ahead_)
        if (auto view = a.view.lock(); view && a.key && !a.serves()) wanted.push_back({std::move(view), *a.key});
    return wanted;
}

void TurnedSides::drawAhead(const UIView& view, TurnedSideKey key, FlatSignature signature,
                            const std::function<void(cairo_t*)>& draw) {
    Ahead* found = aheadOf(view);
    if (!found) return;
    drop(std::move(found->side));
    const std::size_t pixels = key.pictureSize();
    found->side = std::make_unique<TurnedSide>(key, draw, &pool_);
    found->key = std::move(key);
    found->drawnFor = signature;
    found->signature = std::move(signature);
    // The side that comes up in the turn is drawn in memory already in use.
    pool_.prepare(pixels);
}

std::size_t TurnedSides::keptAhead() const {
    return static_cast<std::size_t>(
        std::count_if(ahead_.begin(), ahead_.end(), [](const Ahead& a) { return a.side != nullptr; }));
}

}  // namespace lexivo::render
