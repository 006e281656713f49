// The study preferences: the defaults, values written and read back by a new run, and values
// out of range or of the wrong kind in the file clamped or replaced, each said once.

#include <gtest/gtest.h>

#include "storage/NSUserDefaults.h"
#include "storage/StudyPreferences.h"
#include "storage/VerbDrillPreferences.h"
#include "support/Diagnostics.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

// Checks how preference values kept in a JSON file turn into settings the program can use. Each
// test builds NSUserDefaults over a file in its own temporary directory, reads it through
// StudyPreferences or VerbDrillPreferences, and compares the fields. A second NSUserDefaults over
// the same file plays the next run. The log capture lives as long as the fixture, so lines from a
// whole test pile up in it unless the test clears them.
class StudyPreferencesTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir_.path() / "preferences.json"; }

    storetest::TempDir dir_;
    diag::ScopedCapture log_;
};

TEST_F(StudyPreferencesTest, WithoutAFileTheDefaultsHold) {
    NSUserDefaults defaults(file());
    const auto prefs = StudyPreferences::read(defaults);
    EXPECT_EQ(prefs.newWordsPerDay, 20);
    EXPECT_EQ(prefs.reviewsPerDay, 200);
    EXPECT_EQ(prefs.reviewMode, ReviewMode::Flip);
    EXPECT_FALSE(prefs.ignoreAccents);
    EXPECT_TRUE(prefs.articlesAsked);
    // A missing file is an ordinary first run, so it must not be reported.
    EXPECT_TRUE(log_.systemLogLines().empty());
}

TEST_F(StudyPreferencesTest, WhatIsSetIsReadBackByTheNextRunAndClampedOnTheWayIn) {
    {
        // The inner block destroys this object before the file is compared, so the check does not
        // depend on when the values are written out.
        NSUserDefaults defaults(file());
        StudyPreferences::setNewWordsPerDay(defaults, 5);
        // Above the limit of 9999. The file compared below already holds 9999, so the setter
        // itself clamps.
        StudyPreferences::setReviewsPerDay(defaults, 100000);
        StudyPreferences::setReviewMode(defaults, ReviewMode::Type);
        StudyPreferences::setIgnoreAccents(defaults, true);
        StudyPreferences::setArticlesAsked(defaults, false);
    }
    // Compared byte for byte: the keys stand in alphabetical order, whatever the order of the
    // calls, and there are no spaces.
    EXPECT_EQ(
        storetest::readBytes(file()),
        R"({"articlesAsked":false,"ignoreAccents":true,"newWordsPerDay":5,"reviewMode":"type","reviewsPerDay":9999})");
    NSUserDefaults nextRun(file());
    const auto prefs = StudyPreferences::read(nextRun);
    EXPECT_EQ(prefs.newWordsPerDay, 5);
    EXPECT_EQ(prefs.reviewsPerDay, 9999);
    EXPECT_EQ(prefs.reviewMode, ReviewMode::Type);
    EXPECT_TRUE(prefs.ignoreAccents);
    EXPECT_FALSE(prefs.articlesAsked);
}

TEST_F(StudyPreferencesTest, ValuesTheProgramCannotUseAreClampedOrReplacedAndSaidOnce) {
    // Fields the JSON does not name keep their defaults: 20, 200 and Flip. A whole number out of
    // range moves to the nearest limit, so -3 gives 0 and "5" reviews give 10, and even twenty
    // digits give 9999. Text or a fraction gives the default instead, so 7.5 becomes 20 and not 7.
    // A whole number in quotes, such as "12", is taken without a log line.
    const struct {
        const char* json;
        int newWords;
        int reviews;
        ReviewMode mode;
        const char* said;  // the start of the one log line, or nothing
    } cases[] = {
        {R"({"newWordsPerDay": 500})", 200, 200, ReviewMode::Flip,
         "Preference newWordsPerDay \"500\" is out of 0 to 200"},
        {R"({"newWordsPerDay": -3})", 0, 200, ReviewMode::Flip, "Preference newWordsPerDay \"-3\" is out of"},
        {R"({"reviewsPerDay": "5"})", 20, 10, ReviewMode::Flip, "Preference reviewsPerDay \"5\" is out of 10 to 9999"},
        {R"({"reviewsPerDay": "99999999999999999999"})", 20, 9999, ReviewMode::Flip, "Preference reviewsPerDay"},
        {R"({"newWordsPerDay": "many"})", 20, 200, ReviewMode::Flip,
         "Preference newWordsPerDay \"many\" is not a whole"},
        {R"({"newWordsPerDay": 7.5})", 20, 200, ReviewMode::Flip, "Preference newWordsPerDay \"7.5\" is not a whole"},
        {R"({"reviewMode": "swipe"})", 20, 200, ReviewMode::Flip, "Preference reviewMode \"swipe\" is neither"},
        {R"({"reviewMode": "type", "newWordsPerDay": "12"})", 12, 200, ReviewMode::Type, nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A file of its own each, so that no value was said before.
        const auto path = dir_.path() / ("case" + std::to_string(n++) + ".json");
        storetest::writeBytes(path, c.json);
        NSUserDefaults defaults(path);
        // Without this the second case would also count the line of the first.
        log_.clear();
        for (int read = 0; read < 3; ++read) {
            const auto prefs = StudyPreferences::read(defaults);
            EXPECT_EQ(prefs.newWordsPerDay, c.newWords);
            EXPECT_EQ(prefs.reviewsPerDay, c.reviews);
            EXPECT_EQ(prefs.reviewMode, c.mode);
        }
        if (!c.said) {
            EXPECT_TRUE(log_.systemLogLines().empty());
            continue;
        }
        // An ASSERT, because the next line indexes the first entry.
        ASSERT_EQ(log_.systemLogLines().size(), 1u) << "said once, however often read";
        EXPECT_TRUE(log_.systemLogLines()[0].starts_with(c.said)) << log_.systemLogLines()[0];
    }
}

// The drill's preferences: the defaults, vosotros following the voice until set, the tenses in
// the learner's order, and stored values that are no tense or no number.
TEST_F(StudyPreferencesTest, TheVerbDrillsPreferencesFollowTheVoiceUntilSetAndKeepTheTensesOrder) {
    NSUserDefaults defaults(file());
    auto drill = VerbDrillPreferences::read(defaults);
    EXPECT_EQ(drill.newFormsPerDay, 10);
    EXPECT_EQ(drill.tenses, defaultDrilledTenses());
    EXPECT_TRUE(drill.vosotros);
    defaults.setStringForKey("es-419", "spanishVoice");
    EXPECT_FALSE(VerbDrillPreferences::read(defaults).vosotros);
    // A value set by hand wins over the voice, which is still es-419 here.
    VerbDrillPreferences::setVosotros(defaults, true);
    EXPECT_TRUE(VerbDrillPreferences::read(defaults).vosotros);

    VerbDrillPreferences::setTenseDrilled(defaults, DrillTense::Preterito, false);
    VerbDrillPreferences::setTenseDrilled(defaults, DrillTense::Imperativo, true);
    EXPECT_EQ(VerbDrillPreferences::read(defaults).tenses,
              (std::vector<DrillTense>{DrillTense::Presente, DrillTense::Imperfecto, DrillTense::Futuro,
                                       DrillTense::Imperativo}));
    // Zero is a valid count: it turns the drill off even though tenses are still chosen.
    VerbDrillPreferences::setNewFormsPerDay(defaults, 0);
    EXPECT_FALSE(VerbDrillPreferences::read(defaults).drills());

    // Written straight to the keys, past the setters, so that read meets the bad text. Of the four
    // entries, "pasado" and the second "futuro" are dropped, and the rest keep their stored order.
    defaults.setStringForKey("pasado,futuro,futuro,presente", VerbDrillPreferences::kTensesKey);
    defaults.setStringForKey("many", VerbDrillPreferences::kNewFormsPerDayKey);
    drill = VerbDrillPreferences::read(defaults);
    EXPECT_EQ(drill.tenses, (std::vector<DrillTense>{DrillTense::Futuro, DrillTense::Presente}));
    // The unreadable count gives the default of 10, not the 0 set before it.
    EXPECT_EQ(drill.newFormsPerDay, 10);
}

}  // namespace
}  // namespace lexivo
