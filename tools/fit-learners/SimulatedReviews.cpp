/*
 * Plays out a learner's study day by day and returns the graded reviews it produces. Each word
 * carries two memories: one follows the plan's own weights and decides whether the word is
 * recalled, the other follows the default weights and decides when it is due. Both advance on the
 * same grades in record, which also appends the review and moves the clock on.
 */
#include "tools/fit-learners/SimulatedReviews.h"

#include <random>
#include <string>

#include "study/FsrsModel.h"
#include "study/FsrsScheduler.h"

namespace lexivo {

// New words run out before the days do: at 25 a day, steady has taken up its 2500 after 100 days,
// and its other 200 days are reviews alone.
const std::array<LearnerPlan, 3> kFitLearners = {{
    {"steady", 11, 2500, 25, 300, {0.5, 1.8, 4.0,  15.0, 5.5,  1.1, 2.2, 0.01, 1.5, 0.25, 1.1,
                                   1.9, 0.1, 0.35, 1.3,  0.45, 2.4, 0.7, 0.2,  0.1, 0.3}},
    {"forgetful", 23, 5000, 40, 220, {0.1, 0.6,  1.5, 5.0, 7.2, 0.6, 1.4, 0.05, 1.2,  0.12, 1.3,
                                      1.0, 0.05, 0.2, 2.0, 0.8, 1.5, 0.3, 0.05, 0.05, 0.5}},
    {"quick", 37, 10000, 80, 420, {1.0, 3.0,  6.0,  20.0, 4.5, 1.4, 3.5, 0.02, 2.0, 0.3, 0.9,
                                   2.5, 0.15, 0.45, 1.0,  0.3, 3.0, 0.9, 0.3,  0.2, 0.2}},
}};

namespace {

constexpr std::int64_t kStart = 1767225600;  // 2026-01-01 00:00 UTC
constexpr std::int64_t kDayStart = std::int64_t{4} * 3600;

struct Word {
    FsrsMemory<double> truth{};
    FsrsMemory<double> scheduled{};
    std::int64_t lastDay = 0;
    std::int64_t dueDay = 0;
};

class Simulation {
public:
    explicit Simulation(const LearnerPlan& plan)
        : plan_(plan), random_(plan.seed), truth_(plan.truth), scheduler_(FsrsScheduler::kDefaultWeights) {}

    std::vector<GradedReview> run() {
        for (int day = 0; day < plan_.days; ++day) studyDay(day);
        return std::move(reviews_);
    }

private:
    // Dividing a 32-bit value by 2^32 gives a number from 0 up to, but not including, 1. All draws
    // share one sequence, so adding, dropping or reordering a call changes the later reviews of a
    // seed.
    double uniform() { return static_cast<double>(random_()) / 4294967296.0; }

    void studyDay(int day) {
        // Morning, evening or late night: the late session runs past midnight into the same
        // study day.
        const double when = uniform();
        clock_ = kStart + std::int64_t{day} * 86400 +
                 (when < 0.5    ? 9 * 3600
                  : when < 0.85 ? 19 * 3600
                                : 23 * 3600 + 1800);
        // Indices rather than references, since introduce may reallocate words_ before these are
        // used.
        std::vector<std::size_t> relearn;
        for (std::size_t w = 0; w < words_.size(); ++w) {
            if (words_[w].dueDay > day) continue;
            if (review(w, day) == 1) relearn.push_back(w);
        }
        for (int k = 0; k < plan_.newWordsPerDay && static_cast<int>(words_.size()) < plan_.words; ++k) introduce(day);
        clock_ += 600;
        for (std::size_t w : relearn) record(w, 3, day, 0);
    }

    void introduce(int day) {
        const double u = uniform();
        const int grade = u < 0.25 ? 1 : u < 0.4 ? 2 : u < 0.85 ? 3 : 4;
        Word word;
        word.truth = truth_.first(grade);
        word.scheduled = scheduler_.first(grade);
        word.lastDay = day;
        words_.push_back(word);
        record(words_.size() - 1, grade, day, -1);
    }

    int review(std::size_t w, int day) {
        const Word& word = words_[w];
        // Taken before record, which sets lastDay to today.
        const int days = static_cast<int>(day - word.lastDay);
        const bool recalled = uniform() < truth_.recall(word.truth, days);
        const double u = uniform();
        const int grade = !recalled ? 1 : u < 0.15 ? 2 : u < 0.85 ? 3 : 4;
        record(w, grade, day, days);
        return grade;
    }

    // days < 0: the word's first review.
    void record(std::size_t w, int grade, int day, int days) {
        Word& word = words_[w];
        // A first review skips this: introduce has already set both memories from its grade. The
        // relearning pass sends 0, so it does advance them.
        if (days >= 0) {
            word.truth = truth_.next(word.truth, grade, days);
            word.scheduled = scheduler_.next(word.scheduled, grade, days);
        }
        word.lastDay = day;
        word.dueDay = day + FsrsScheduler().intervalDays(word.scheduled.stability);
        reviews_.push_back({std::to_string(w), wallTimeFromUnix(clock_), *gradeFromValue(grade)});
        clock_ += 15;
    }

    const LearnerPlan& plan_;
    std::mt19937 random_;
    FsrsModel<double> truth_;
    FsrsModel<double> scheduler_;
    std::vector<Word> words_;
    std::vector<GradedReview> reviews_;
    std::int64_t clock_ = kStart;
};

}  // namespace

std::vector<GradedReview> simulateReviews(const LearnerPlan& plan) { return Simulation(plan).run(); }

std::int64_t simulatedStudyDay(WallTime time) {
    const std::int64_t seconds = unixSeconds(time) - kDayStart;
    // Integer division truncates toward zero, so negative values are rounded down by hand: -1
    // second gives -((1 + 86399) / 86400) = -1, not 0.
    return seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
}

}  // namespace lexivo
