#pragma once
// The side pictures of the views flipping now, one per view, and of the views that turn over
// again and again (UIView::turnsOver), drawn ahead of their next turn.
//
// A flip's first frame would otherwise draw the side flat before laying it down, into memory
// fresh from the system: on a phone that frame took three times an ordinary one. So a view
// that turns over is drawn flat in an idle moment after it shows (the renderer asks for it),
// the pictures' memory is kept from one turn to the next (PicturePool), and the first frame of
// the next turn takes the side drawn ahead when the view still draws what it drew then (its
// FlatSignature, from the frame's list of what shows, is the same).

#include "ui/render/PicturePool.h"
#include "ui/render/ShownViews.h"
#include "ui/render/TurnedSide.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lexivo::render {

// All that a view's flat drawing depends on, as a frame's list of what shows says: its size
// and content and every subview's place, content, alpha, scroll and clip. Two views with equal
// signatures draw the same side.
class FlatSignature {
public:
    // The signature of the view at place `i` of the list with the subviews the list gives it, or
    // nothing when its drawing changes with time by itself (a subview in a transition).
    static std::optional<FlatSignature> of(const ShownViews& shown, std::size_t i);
    bool operator==(const FlatSignature&) const = default;

private:
    struct Entry {
        std::uint64_t serial = 0;
        std::size_t parent = 0;  // the parent's place, counted from the view's own
        CGRect frame{};
        CGPoint scroll{};
        std::uint64_t version = 0;
        double ownAlpha = 1;
        bool clips = false;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries_;
};

class TurnedSides {
public:
    // The picture of `view`'s side under `key`: the one kept under that key, else the one drawn
    // ahead when it is the same picture and `signature` (of what the side shows now) is the one
    // it was drawn with, else drawn by `draw`. Nothing when the view is not shared (it cannot
    // be told apart from a later one).
    TurnedSide* side(const UIView& view, TurnedSideKey key, const std::optional<FlatSignature>& signature,
                     const std::function<void(cairo_t*)>& draw);
    // Frees the pictures of views whose transition ended or that are gone, and those drawn ahead
    // for views gone or that no longer turn over.
    void dropFinished();
    std::size_t size() const { return entries_.size(); }

    // A view that turns over was drawn flat, its side's picture that of `key`, showing what
    // `signature` says: true when no side drawn ahead serves it yet.
    bool shownFlat(const UIView& view, const TurnedSideKey& key, const FlatSignature& signature);
    // A view that turns over began a turn, its side's picture that of `key`: true when the side
    // the turn brings up is not drawn ahead yet.
    bool turning(const UIView& view, const TurnedSideKey& key);
    // The views whose side is to be drawn ahead (the one they show flat, or the one their turn
    // brings up), with the key to draw it under.
    struct Wanted {
        std::shared_ptr<const UIView> view;
        TurnedSideKey key;
    };
    std::vector<Wanted> wantedAhead() const;
    // Keeps `view`'s side drawn ahead by `draw` under `key`, for content `signature`, and makes
    // the memory of the other side's picture ready.
    void drawAhead(const UIView& view, TurnedSideKey key, FlatSignature signature,
                   const std::function<void(cairo_t*)>& draw);
    // How many sides are drawn ahead.
    std::size_t keptAhead() const;

private:
    struct Entry {
        std::weak_ptr<const UIView> view;
        std::unique_ptr<TurnedSide> side;
        // What the side shows, for a view that turns over: the side its turn brought up serves
        // as the one drawn ahead for its next turn.
        std::optional<FlatSignature> signature;
    };
    struct Ahead {
        std::weak_ptr<const UIView> view;
        // How the view was last shown flat, and the side drawn for it (none yet, or an older one).
        std::optional<TurnedSideKey> key;
        std::optional<FlatSignature> signature;
        std::unique_ptr<TurnedSide> side;
        std::optional<FlatSignature> drawnFor;
        bool serves() const;
    };
    void drop(std::unique_ptr<TurnedSide> side);
    // The entry of a view that turns over, made when there is none (nothing for a view not shared).
    Ahead* aheadOf(const UIView& view);
    // The side drawn ahead for `view` that serves `key` and `signature`, taken from its entry.
    std::unique_ptr<TurnedSide> takeAhead(const UIView& view, const TurnedSideKey& key,
                                          const std::optional<FlatSignature>& signature);

    std::vector<Entry> entries_;
    std::vector<Ahead> ahead_;
    PicturePool pool_;
};

}  // namespace lexivo::render
