/*
 * Turns the stored preference texts into values that are within range, and writes changed ones
 * back. read() takes each number through readNumber, which clamps it or falls back and has
 * reportOnce log why, while the setters for numbers clamp before they store. The new words added
 * by studying more live apart from the defaults, in one record for the process that holds a single
 * day's count. newWordsOn and planSettings add that count to the stored limit, so their sum may
 * pass the preference's own range.
 */
#include "storage/StudyPreferences.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <set>

#include "storage/NSUserDefaults.h"
#include "support/Diagnostics.h"
#include "support/PrintableText.h"

namespace lexivo {
namespace {

// Says what was wrong with a stored value once a run: the preferences are read often.
void reportOnce(const std::string& key, const std::string& text, const std::string& what) {
    static std::mutex mutex;
    static std::set<std::string> said;
    std::lock_guard lock(mutex);
    // Key and text together make the entry: a second bad text under the same key is still logged,
    // the same one is not.
    if (!said.insert(key + '\n' + text).second) return;
    diag::systemLog("Preference " + key + " \"" + escapeControls(text) + "\" " + what);
}

int readNumber(NSUserDefaults& defaults, const char* key, StudyPreferences::Range range) {
    const auto text = defaults.stringForKey(key);
    if (!text) return range.fallback;
    long long value = 0;
    const char* end = text->data() + text->size();
    // The whole text must be the number. For new words (0 to 200, fallback 20) "250" gives 200,
    // "-3" gives 0, and "12x" stops before its end and gives 20.
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error == std::errc::result_out_of_range) {
        // On overflow from_chars leaves value as it was, so the sign alone picks the end of the
        // range.
        value = text->starts_with('-') ? range.lowest : range.highest;
    } else if (error != std::errc() || stop != end) {
        reportOnce(key, *text, "is not a whole number; " + std::to_string(range.fallback) + " is used");
        return range.fallback;
    }
    const long long clamped = std::clamp<long long>(value, range.lowest, range.highest);
    // An overflowed number was set to a bound above and equals its clamped value; testing the
    // error as well gets it reported.
    if (clamped != value || error != std::errc())
        reportOnce(key, *text,
                   "is out of " + std::to_string(range.lowest) + " to " + std::to_string(range.highest) + "; " +
                       std::to_string(clamped) + " is used");
    return static_cast<int>(clamped);
}

}  // namespace

const char* StudyPreferences::modeName(ReviewMode mode) { return mode == ReviewMode::Type ? "type" : "flip"; }

StudyPreferences StudyPreferences::read(NSUserDefaults& defaults) {
    StudyPreferences prefs;
    prefs.newWordsPerDay = readNumber(defaults, kNewWordsPerDayKey, kNewWordsPerDay);
    prefs.reviewsPerDay = readNumber(defaults, kReviewsPerDayKey, kReviewsPerDay);
    const auto mode = defaults.stringForKey(kReviewModeKey);
    // An absent mode fails both tests and stays flip, with nothing logged.
    if (mode == modeName(ReviewMode::Type)) prefs.reviewMode = ReviewMode::Type;
    else if (mode && *mode != modeName(ReviewMode::Flip))
        reportOnce(kReviewModeKey, *mode, "is neither flip nor type; flip is used");
    prefs.ignoreAccents = defaults.boolForKey(kIgnoreAccentsKey);
    // Absent means on, so the bool counts only when some text is stored.
    prefs.articlesAsked = !defaults.stringForKey(kArticlesAskedKey) || defaults.boolForKey(kArticlesAskedKey);
    return prefs;
}

void StudyPreferences::setNewWordsPerDay(NSUserDefaults& defaults, int value) {
    defaults.setIntegerForKey(std::clamp(value, kNewWordsPerDay.lowest, kNewWordsPerDay.highest), kNewWordsPerDayKey);
}

void StudyPreferences::setReviewsPerDay(NSUserDefaults& defaults, int value) {
    defaults.setIntegerForKey(std::clamp(value, kReviewsPerDay.lowest, kReviewsPerDay.highest), kReviewsPerDayKey);
}

void StudyPreferences::setReviewMode(NSUserDefaults& defaults, ReviewMode mode) {
    defaults.setStringForKey(modeName(mode), kReviewModeKey);
}

void StudyPreferences::setIgnoreAccents(NSUserDefaults& defaults, bool ignore) {
    defaults.setBoolForKey(ignore, kIgnoreAccentsKey);
}

void StudyPreferences::setArticlesAsked(NSUserDefaults& defaults, bool asked) {
    defaults.setBoolForKey(asked, kArticlesAskedKey);
}

StudyChoice StudyPreferences::studyChoice(NSUserDefaults& defaults) {
    const auto text = defaults.stringForKey(kStudyChoiceKey);
    return text ? StudyChoice::fromName(*text).value_or(StudyChoice{}) : StudyChoice{};
}

namespace {

// What studying more has added to the limit of new words, on which learner's day.
struct ExtraNewWords {
    StudyDay day{};
    int count = 0;
};

ExtraNewWords& extraNewWords() {
    static ExtraNewWords extra;
    return extra;
}

}  // namespace

int StudyPreferences::newWordsOn(NSUserDefaults& defaults, StudyDay day) {
    return read(defaults).newWordsPerDay + extraNewWordsOn(day);
}

int StudyPreferences::extraNewWordsOn(StudyDay day) {
    // Another day's count reads as 0 and stays in place until addExtraNewWords replaces it.
    const ExtraNewWords& extra = extraNewWords();
    return extra.day == day ? extra.count : 0;
}

void StudyPreferences::addExtraNewWords(StudyDay day, int count) {
    ExtraNewWords& extra = extraNewWords();
    // Adding 5 and then 10 on one day makes 15; 10 added on the next day starts from 0.
    if (extra.day != day) extra = {day, 0};
    extra.count += count;
}

void StudyPreferences::forgetExtraNewWords() { extraNewWords() = {}; }

StudyPlan::Settings StudyPreferences::planSettings(NSUserDefaults& defaults, WallTime now) {
    const StudyPreferences prefs = read(defaults);
    // With a limit of 20 and 10 words added on the day of `now`, the plan gets 30.
    return {.newWordsPerDay = prefs.newWordsPerDay + extraNewWordsOn(studyDayOf(now)),
            .reviewsPerDay = prefs.reviewsPerDay,
            .choice = studyChoice(defaults)};
}

}  // namespace lexivo
