#pragma once
// The learner's study preferences as the program uses them: how many new words and reviews a
// day, how the review asks (turning the card or typing the answer) and whether a missing accent
// is forgiven, and whether a noun's article is asked. Read from the preferences on every call
// (the file is read once a run), so a change in the settings holds at once; written back at
// once by the setters. A value out of its range is clamped and a value that is not one at all
// gives the default, each reported on the system log once a run.
//
//     const StudyPreferences prefs = StudyPreferences::read(NSUserDefaults::standardUserDefaults());

#include <string>

#include "study/ReviewSession.h"
#include "study/StudyChoice.h"
#include "study/StudyDay.h"
#include "study/StudyPlan.h"
#include "study/WallTime.h"

namespace lexivo {

class NSUserDefaults;

struct StudyPreferences {
    static constexpr const char* kNewWordsPerDayKey = "newWordsPerDay";
    static constexpr const char* kReviewsPerDayKey = "reviewsPerDay";
    static constexpr const char* kReviewModeKey = "reviewMode";
    static constexpr const char* kIgnoreAccentsKey = "ignoreAccents";
    // On (the default, when absent): a noun typed without its article is right but Hard.
    static constexpr const char* kArticlesAskedKey = "articlesAsked";
    // The order of new words ("frequency" or "shuffled") and what to study (StudyChoice's names).
    static constexpr const char* kNewWordOrderKey = "newWordOrder";
    static constexpr const char* kStudyChoiceKey = "studyChoice";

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
    bool articlesAsked = true;

    static StudyPreferences read(NSUserDefaults& defaults);
    // Each writes one preference at once, clamped to its range.
    static void setNewWordsPerDay(NSUserDefaults& defaults, int value);
    static void setReviewsPerDay(NSUserDefaults& defaults, int value);
    static void setReviewMode(NSUserDefaults& defaults, ReviewMode mode);
    static void setIgnoreAccents(NSUserDefaults& defaults, bool ignore);
    static void setArticlesAsked(NSUserDefaults& defaults, bool asked);

    // The preference studyChoice, or all words.
    static StudyChoice studyChoice(NSUserDefaults& defaults);

    // What a study plan of `now` takes from the preferences: the day's new words (study more's
    // included), the day's reviews and what to study; the review, the progress card and stats
    // all start from it.
    static StudyPlan::Settings planSettings(NSUserDefaults& defaults, WallTime now);

    // Today's limit of new words: the preference newWordsPerDay and what the learner added on
    // `day` by studying more in this run (which no file keeps).
    static int newWordsOn(NSUserDefaults& defaults, StudyDay day);
    static int extraNewWordsOn(StudyDay day);
    static void addExtraNewWords(StudyDay day, int count);
    // Forgets the added words, as a new run would.
    static void forgetExtraNewWords();

    // "flip" and "type": the values stored.
    static const char* modeName(ReviewMode mode);
};

}  // namespace lexivo
