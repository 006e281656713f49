#pragma once
// A learner's graded reviews as the memory model's fit reads them: each word's reviews in time
// order with their grades and the study days since the review before, and the targets: every
// review after a word's first that comes at least one study day after the one before. Each
// target stands for one of the reference optimizer's items: the word's reviews up to and
// including that one.
//
//     TrainingItems items = TrainingItems::build(reviews, studyDayNumber);
//     items.size();          // the targets, the items the fit learns from
//     items.item(0);         // the first item as (grade, days) pairs

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "study/StudyEvent.h"

namespace lexivo {

struct ItemReview {
    int grade = 3;  // 1 Again ... 4 Easy
    int days = 0;   // study days since the word's review before; 0 for its first

    bool operator==(const ItemReview&) const = default;
};

class TrainingItems {
public:
    // The study day a moment falls in, as a running number (the local date's day number).
    using DayNumber = std::function<std::int64_t(WallTime)>;

    struct Target {
        std::uint32_t review = 0;  // index into reviews(): the item's last review
        double weight = 1;         // recency: 0.25 for the oldest item, 1 for the newest
        std::uint64_t bin = 0;     // the RMSE(bins) group of the item
    };

    // `reviews` in any order; a word's reviews with equal times keep their given order.
    static TrainingItems build(const std::vector<GradedReview>& reviews, const DayNumber& dayNumber);
    // The learner's own study days (04:00 local boundaries).
    static TrainingItems build(const std::vector<GradedReview>& reviews);

    std::size_t size() const { return targets_.size(); }
    std::size_t reviewCount() const { return reviews_.size(); }
    std::size_t wordCount() const { return wordStarts_.empty() ? 0 : wordStarts_.size() - 1; }

    // Every word's reviews, word after word; word w's are [wordStart(w), wordStart(w + 1)).
    const std::vector<ItemReview>& reviews() const { return reviews_; }
    std::uint32_t wordStart(std::size_t word) const { return wordStarts_[word]; }
    // The targets in the reference's order: first intervals first, then in time order (their
    // weights follow that order).
    const std::vector<Target>& targets() const { return targets_; }
    // Per review: the index of its target, or -1 when it is none.
    const std::vector<std::int32_t>& targetOfReview() const { return targetOfReview_; }

    // Item i as the reference optimizer takes it: the word's reviews up to its target.
    std::vector<ItemReview> item(std::size_t i) const;
    double totalWeight() const { return totalWeight_; }

private:
    void putFirstIntervalsFirst(std::vector<std::uint32_t>& order) const;
    bool firstIntervalTarget(std::uint32_t review) const;
    std::pair<int, int> groupOf(std::uint32_t review) const;

    std::vector<ItemReview> reviews_;
    std::vector<std::uint32_t> wordStarts_;
    std::vector<std::uint32_t> wordOfReview_;
    std::vector<Target> targets_;
    std::vector<std::int32_t> targetOfReview_;
    double totalWeight_ = 0;
};

// The RMSE(bins) group of an item from its last interval, its long-term reviews (days ≥ 1,
// the last one included) and its lapses (Again at days ≥ 1 before the last review).
std::uint64_t rmseBin(int days, int longTermReviews, int lapses);

}  // namespace lexivo
