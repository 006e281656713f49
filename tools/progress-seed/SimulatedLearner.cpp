/*
 * Plays out a study plan in memory. One seeded generator first shuffles the catalogue and then
 * draws the grades, so changing the order of those calls changes what a seed gives. Each review
 * updates the word's memory, whose due time decides on which later day the word comes back.
 */
#include "tools/progress-seed/SimulatedLearner.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>

#include "study/CatalogueWords.h"
#include "study/FsrsScheduler.h"

namespace lexivo {
namespace {

constexpr auto kSecondsPerWord = std::chrono::seconds(7);

std::vector<std::string> shuffledCatalogue(std::mt19937& random) {
    std::vector<std::string> words = catalogueEnglishWords();
    std::shuffle(words.begin(), words.end(), random);
    return words;
}

}  // namespace

std::vector<StudyEvent> SimulatedLearner::history(WallTime end) const {
    std::mt19937 random(plan_.seed);
    std::uniform_int_distribution<int> percent(0, 99);
    // One draw is cut into bands: with 12, 15 and 8 percent, 0-11 is Again, 12-26 Hard, 27-34 Easy
    // and 35-99 Good.
    const auto drawGrade = [&] {
        const int p = percent(random);
        if (p < plan_.againPercent) return Grade::Again;
        if (p < plan_.againPercent + plan_.hardPercent) return Grade::Hard;
        if (p < plan_.againPercent + plan_.hardPercent + plan_.easyPercent) return Grade::Easy;
        return Grade::Good;
    };
    const FsrsScheduler scheduler;
    const std::vector<std::string> catalogue = shuffledCatalogue(random);
    std::size_t nextNew = 0;
    std::map<std::string, WordMemory> words;
    std::vector<StudyEvent> events;
    for (int day = 0; day < plan_.days; ++day) {
        WallTime now = end - std::chrono::days(plan_.days - 1 - day);
        const WallTime dayStart = now;
        std::vector<std::string> today;
        // Words due up to 12 hours after the day's start count as today's. The list is complete
        // before the first review, so a word graded Again waits for a later day.
        for (const auto& [english, memory] : words)
            if (memory.due && *memory.due <= dayStart + std::chrono::hours(12)) today.push_back(english);
        for (int n = 0; n < plan_.newWordsPerDay && nextNew < catalogue.size(); ++n)
            today.push_back(catalogue[nextNew++]);
        for (const auto& english : today) {
            const Grade grade = drawGrade();
            // A new word has no entry yet, so words[english] creates a default memory for the
            // scheduler to start from.
            words[english] = scheduler.review(words[english], grade, now);
            events.push_back({english, now, StudySource::Review, grade});
            now += kSecondsPerWord;
        }
    }
    return events;
}

}  // namespace lexivo
