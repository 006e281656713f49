/*
 * Turns one graded review into the word's next memory state and due time. A review first sets
 * stability, by one of four routes (first review, same day, forgotten, recalled), and difficulty,
 * then counts and stamps the review, and last derives the interval from the new stability. Nothing
 * is changed in place: each step returns a copy, and the weights stay fixed after construction.
 */
#include "study/FsrsScheduler.h"

#include <algorithm>
#include <cmath>

#include "study/StudyDay.h"

namespace lexivo {
namespace {

double clampedDifficulty(double d) { return std::clamp(d, 1.0, 10.0); }

}  // namespace

// factor_ is chosen so that recall is exactly 0.9 once the elapsed days equal the stability,
// whatever the decay. It reads decay_, which must therefore stay declared before it.
FsrsScheduler::FsrsScheduler(const Weights& weights, double desiredRetention)
    : w_(weights),
      retention_(std::clamp(desiredRetention, kMinimumRetention, kMaximumRetention)),
      decay_(-weights[20]),
      factor_(std::pow(0.9, 1.0 / decay_) - 1) {}

double FsrsScheduler::retrievability(double elapsedDays, double stability) const {
    return std::pow(1 + factor_ * elapsedDays / stability, decay_);
}

int FsrsScheduler::intervalDays(double stability) const {
    // The forgetting curve solved for time: at retention 0.9 the interval is the stability itself,
    // so 2.3065 rounds to 2 days.
    const double days = std::round(stability / factor_ * (std::pow(retention_, 1 / decay_) - 1));
    // Clamped while still a double, since casting a value beyond int's range is undefined.
    return static_cast<int>(std::clamp(days, 1.0, static_cast<double>(kMaximumInterval)));
}

long FsrsScheduler::elapsedDays(WallTime last, WallTime now) {
    if (now <= last) return 0;
    return std::max(0L, static_cast<long>((studyDayOf(now) - studyDayOf(last)).count()));
}

double FsrsScheduler::initialStability(Grade grade) const {
    return std::max(w_[gradeValue(grade) - 1], kMinimumStability);
}

double FsrsScheduler::initialDifficulty(Grade grade) const {
    return w_[4] - std::exp(w_[5] * (gradeValue(grade) - 1)) + 1;
}

double FsrsScheduler::nextDifficulty(double difficulty, Grade grade) const {
    const double delta = -w_[6] * (gradeValue(grade) - 3);
    // The nearer difficulty is to 10, the less it moves: Again at 5 adds 6.0388 * 5 / 9, giving
    // about 8.35 with the default weights.
    const double damped = difficulty + delta * (10 - difficulty) / 9;
    return clampedDifficulty(w_[7] * initialDifficulty(Grade::Easy) + (1 - w_[7]) * damped);
}

double FsrsScheduler::recallStability(double d, double s, double r, Grade grade) const {
    const double hardPenalty = grade == Grade::Hard ? w_[15] : 1;
    const double easyBonus = grade == Grade::Easy ? w_[16] : 1;
    // Growth is zero at r = 1 and rises as recall falls, so a late success strengthens the word
    // more.
    const double growth =
        std::exp(w_[8]) * (11 - d) * std::pow(s, -w_[9]) * (std::exp(w_[10] * (1 - r)) - 1) * hardPenalty * easyBonus;
    return std::max(s * (1 + growth), kMinimumStability);
}

double FsrsScheduler::forgetStability(double d, double s, double r) const {
    const double forgotten = w_[11] * std::pow(d, -w_[12]) * (std::pow(s + 1, w_[13]) - 1) * std::exp(w_[14] * (1 - r));
    // The cap keeps a lapse from raising stability: with the default weights, 10 days become at
    // most about 9.52.
    return std::max(std::min(forgotten, s / std::exp(w_[17] * w_[18])), kMinimumStability);
}

double FsrsScheduler::sameDayStability(double s, Grade grade) const {
    const int g = gradeValue(grade);
    double factor = std::exp(w_[17] * (g - 3 + w_[18])) * std::pow(s, -w_[19]);
    if (g >= 3) factor = std::max(factor, 1.0);  // a good answer never lowers stability
    return std::max(s * factor, kMinimumStability);
}

WordMemory FsrsScheduler::review(const WordMemory& word, Grade grade, WallTime now) const {
    WordMemory next = word.state == MemoryState::New ? firstReview(word, grade, now) : laterReview(word, grade, now);
    ++next.reviews;
    next.lastReview = now;
    return scheduled(next, now);
}

WordMemory FsrsScheduler::firstReview(const WordMemory& word, Grade grade, WallTime) const {
    WordMemory next = word;
    next.state = MemoryState::Review;
    next.stability = initialStability(grade);
    next.difficulty = clampedDifficulty(initialDifficulty(grade));
    return next;
}

WordMemory FsrsScheduler::laterReview(const WordMemory& word, Grade grade, WallTime now) const {
    WordMemory next = word;
    // A word with no recorded last review takes the same-day route.
    const long t = word.lastReview ? elapsedDays(*word.lastReview, now) : 0;
    if (t < 1) {
        next.stability = sameDayStability(word.stability, grade);
    } else {
        const double r = retrievability(static_cast<double>(t), word.stability);
        next.stability = grade == Grade::Again ? forgetStability(word.difficulty, word.stability, r)
                                               : recallStability(word.difficulty, word.stability, r, grade);
    }
    // Stability above was computed from the difficulty before this review, read from `word`.
    next.difficulty = nextDifficulty(word.difficulty, grade);
    // Only later reviews count lapses; Again on a new word does not.
    if (grade == Grade::Again) ++next.lapses;
    return next;
}

WordMemory FsrsScheduler::scheduled(WordMemory word, WallTime now) const {
    word.due = now + std::chrono::days(intervalDays(word.stability));
    return word;
}

}  // namespace lexivo
