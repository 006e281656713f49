#include "study/TrainingItems.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "study/StudyDay.h"

namespace lexivo {
namespace {

// round(base · ratio^⌊log_ratio x⌋ · scale): the bins grow geometrically, as the reference's do.
std::uint32_t geometricBin(double x, double base, double ratio, double scale = 1) {
    const double exponent = std::floor(std::log(x) / std::log(ratio));
    return static_cast<std::uint32_t>(std::lround(base * std::pow(ratio, exponent) * scale));
}

}  // namespace

std::uint64_t rmseBin(int days, int longTermReviews, int lapses) {
    const std::uint64_t dayBin = geometricBin(days, 2.48, 3.62, 100);
    const std::uint64_t countBin = geometricBin(longTermReviews + 1, 1.99, 1.89);
    const std::uint64_t lapseBin = lapses == 0 ? 0 : geometricBin(lapses, 1.65, 1.73);
    // Each part keeps to its field: intervals up to 36,500 days give a day bin below 2^24, and
    // a word would need thousands of reviews to fill the other two.
    return (dayBin << 32) | (countBin << 16) | lapseBin;
}

TrainingItems TrainingItems::build(const std::vector<GradedReview>& reviews) {
    return build(reviews,
                 [](WallTime time) { return static_cast<std::int64_t>(studyDayOf(time).time_since_epoch().count()); });
}

TrainingItems TrainingItems::build(const std::vector<GradedReview>& reviews, const DayNumber& dayNumber) {
    std::vector<std::uint32_t> order(reviews.size());
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (reviews[a].english != reviews[b].english) return reviews[a].english < reviews[b].english;
        return reviews[a].time < reviews[b].time;
    });

    TrainingItems items;
    items.reviews_.reserve(reviews.size());
    items.wordOfReview_.reserve(reviews.size());
    items.targetOfReview_.assign(reviews.size(), -1);
    std::vector<WallTime> targetTimes;
    std::vector<std::uint32_t> candidates;
    std::int64_t lastDay = 0;
    int longTerm = 0;
    int lapses = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const GradedReview& review = reviews[order[k]];
        const bool firstOfWord = k == 0 || reviews[order[k - 1]].english != review.english;
        const std::int64_t day = dayNumber(review.time);
        if (firstOfWord) {
            items.wordStarts_.push_back(static_cast<std::uint32_t>(items.reviews_.size()));
            lastDay = day;
            longTerm = 0;
            lapses = 0;
        }
        const int days = static_cast<int>(std::max<std::int64_t>(0, day - lastDay));
        const int grade = gradeValue(review.grade);
        const auto index = static_cast<std::uint32_t>(items.reviews_.size());
        items.reviews_.push_back({grade, days});
        items.wordOfReview_.push_back(static_cast<std::uint32_t>(items.wordStarts_.size() - 1));
        if (!firstOfWord && days >= 1) {
            items.targets_.push_back({index, 1, rmseBin(days, longTerm + 1, lapses)});
            targetTimes.push_back(review.time);
            ++longTerm;
            if (grade == 1) ++lapses;
        }
        lastDay = std::max(lastDay, day);
    }
    items.wordStarts_.push_back(static_cast<std::uint32_t>(items.reviews_.size()));

    // Items in the time order of their last reviews; the recency weights follow that order.
    std::vector<std::uint32_t> byTime(items.targets_.size());
    std::iota(byTime.begin(), byTime.end(), 0U);
    std::stable_sort(byTime.begin(), byTime.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return targetTimes[a] < targetTimes[b]; });
    items.putFirstIntervalsFirst(byTime);
    std::vector<Target> sorted;
    sorted.reserve(byTime.size());
    const double last = static_cast<double>(std::max<std::size_t>(byTime.size(), 2) - 1);
    for (std::size_t i = 0; i < byTime.size(); ++i) {
        Target target = items.targets_[byTime[i]];
        target.weight = 0.25 + 0.75 * std::pow(static_cast<double>(i) / last, 3);
        items.targetOfReview_[target.review] = static_cast<std::int32_t>(i);
        items.totalWeight_ += target.weight;
        sorted.push_back(target);
    }
    items.targets_ = std::move(sorted);
    return items;
}

// The reference optimizer puts the items that are a word's first interval (one review after
// its first study day, the last one) before all others, grouped by the word's first grade and
// within a grade by the interval (the rarer intervals, and of equally common ones the longer,
// first), and weighs them in that order. Lexivo orders them alike so that its loss and its
// evaluation are the reference's.
void TrainingItems::putFirstIntervalsFirst(std::vector<std::uint32_t>& order) const {
    auto isFirstInterval = [&](std::uint32_t t) { return firstIntervalTarget(targets_[t].review); };
    std::map<std::pair<int, int>, int> groupSizes;
    for (std::uint32_t t : order)
        if (isFirstInterval(t)) ++groupSizes[groupOf(targets_[t].review)];
    std::stable_partition(order.begin(), order.end(), isFirstInterval);
    const auto firstEnd = std::find_if_not(order.begin(), order.end(), isFirstInterval);
    std::stable_sort(order.begin(), firstEnd, [&](std::uint32_t a, std::uint32_t b) {
        const auto ga = groupOf(targets_[a].review);
        const auto gb = groupOf(targets_[b].review);
        if (ga.first != gb.first) return ga.first < gb.first;
        if (groupSizes[ga] != groupSizes[gb]) return groupSizes[ga] < groupSizes[gb];
        return ga.second > gb.second;
    });
}

bool TrainingItems::firstIntervalTarget(std::uint32_t review) const {
    const std::uint32_t first = wordStarts_[wordOfReview_[review]];
    for (std::uint32_t k = first + 1; k < review; ++k)
        if (reviews_[k].days >= 1) return false;
    return true;
}

// (the word's first grade, the study days from its first review to the target's review)
std::pair<int, int> TrainingItems::groupOf(std::uint32_t review) const {
    const std::uint32_t first = wordStarts_[wordOfReview_[review]];
    return {reviews_[first].grade, reviews_[first + 1].days};
}

std::vector<ItemReview> TrainingItems::item(std::size_t i) const {
    const std::uint32_t last = targets_[i].review;
    const std::uint32_t first = wordStarts_[wordOfReview_[last]];
    return {reviews_.begin() + first, reviews_.begin() + last + 1};
}

}  // namespace lexivo
