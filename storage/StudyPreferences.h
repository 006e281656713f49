#pragma once
// The learner's study preferences as the program uses them: how many new words and reviews a
// day, how the review asks (turning the card or typing the answer) and whether a missing accent
// is forgiven. Read from the preferences on every call (the file is read once a run), so a
// change in the settings holds at once; written back at once by the setters. A value out of
// its range is clamped and a value that is not one at all gives the default, each reported on
// the system log once a run.
//
//     const StudyPreferences prefs = StudyPreferences::read(NSUserDefaults::standardUserDefaults());

#include <string>

namespace lexivo {

class NSUserDefaults;

enum class ReviewMode { Flip, Type };

struct StudyPreferences {
    static constexpr const char* kNewWordsPerDayKey = "newWordsPerDay";
    static constexpr const char* kReviewsPerDayKey = "reviewsPerDay";
    static constexpr const char* kReviewModeKey = "reviewMode";
    static constexpr const char* kIgnoreAccentsKey = "ignoreAccents";

    struct Range {
        int lowest;
        int highest;
        int fallback;
    };
    static constexpr Range kNewWordsPerDay = {0, 200, 20};
    static constexpr Range kReviewsPerDay = {10, 9999, 200};

    int newWordsPerDay = kNewWordsPerDay.fallback;
    int reviewsPerDay = kReviewsPerDay.fallback;
    ReviewMode reviewMode = ReviewMode::Flip;
    bool ignoreAccents = false;

    static StudyPreferences read(NSUserDefaults& defaults);
    // Each writes one preference at once, clamped to its range.
    static void setNewWordsPerDay(NSUserDefaults& defaults, int value);
    static void setReviewsPerDay(NSUserDefaults& defaults, int value);
    static void setReviewMode(NSUserDefaults& defaults, ReviewMode mode);
    static void setIgnoreAccents(NSUserDefaults& defaults, bool ignore);

    // "flip" and "type": the values stored.
    static const char* modeName(ReviewMode mode);
};

}  // namespace lexivo
