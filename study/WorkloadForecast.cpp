#include "study/WorkloadForecast.h"

#include <algorithm>
#include <random>

#include "study/StudyDay.h"

namespace lexivo {
namespace {

constexpr int kRuns = 4;
constexpr std::uint32_t kSeed = 20270105;

// One run: the memories of the words in review, stepped a study day at a time.
long simulatedReviews(std::vector<WordMemory> memories, const FsrsScheduler& scheduler,
                      const WorkloadSettings& settings, WallTime now, std::mt19937& random) {
    std::uniform_real_distribution<double> chance(0, 1);
    const StudyDay today = studyDayOf(now);
    int newLeft = settings.newWordsLeft;
    long reviews = 0;
    for (int d = 0; d < settings.days; ++d) {
        const StudyDay day = today + std::chrono::days(d);
        // Reviews on later days happen at the day's start plus the hours of now, when the
        // learner studies; today's at now.
        const WallTime when = d == 0 ? now : startOfStudyDay(day) + (now - startOfStudyDay(today));
        const WallTime dayEnd = startOfStudyDay(day + std::chrono::days(1));
        for (auto& m : memories) {
            if (!m.due || *m.due >= dayEnd) continue;
            const long t = m.lastReview ? FsrsScheduler::elapsedDays(*m.lastReview, when) : 0;
            const bool recalled = chance(random) < scheduler.retrievability(static_cast<double>(t), m.stability);
            m = scheduler.review(m, recalled ? Grade::Good : Grade::Again, when);
            ++reviews;
        }
        const int taken = std::min(newLeft, settings.newWordsPerDay);
        newLeft -= taken;
        for (int i = 0; i < taken; ++i) memories.push_back(scheduler.review({}, Grade::Good, when));
    }
    return reviews;
}

}  // namespace

double estimatedReviewsPerDay(const std::vector<StudiedWord>& words, const WorkloadSettings& settings, WallTime now) {
    if (settings.days <= 0) return 0;
    const FsrsScheduler scheduler(settings.weights, settings.retention);
    std::vector<WordMemory> memories;
    for (const auto& word : words) {
        if (word.memory.state != MemoryState::Review) continue;
        WordMemory m = word.memory;
        // Due as the retention asked about would have it: stability and difficulty are the
        // history's, whatever the retention.
        if (m.lastReview) m.due = *m.lastReview + std::chrono::days(scheduler.intervalDays(m.stability));
        memories.push_back(m);
    }
    std::mt19937 random(kSeed);
    long total = 0;
    for (int run = 0; run < kRuns; ++run) total += simulatedReviews(memories, scheduler, settings, now, random);
    return static_cast<double>(total) / (kRuns * settings.days);
}

}  // namespace lexivo
