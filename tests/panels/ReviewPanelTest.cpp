// The review panel on the view model: its frames on three screens, a card turned by a tap or
// Space, graded by the buttons or the keys 1 to 4 and Return, the grades recorded, an Again
// card back later in the sitting, grades taken back by U, Ctrl+Z and the Undo button, the
// summary at the end and 10 more new words from it.

#include "tests/kit/KitFixture.h"
#include "tests/main/MainScreenFixture.h"
#include "tests/panels/PanelFixture.h"
#include "tests/storage/StoreFixture.h"

#include "storage/NSUserDefaults.h"
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "study/CatalogueWords.h"
#include "support/Diagnostics.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/kit/ScriptedRandom.h"
#include "ui/panels/Review.h"
#include "ui/widgets/ScreenMetrics.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace lexivo::testing {
namespace {

// Drives a review panel in a fixture window by keys, typed text and taps, then checks both what
// its views show and what reached the progress file. A grade goes from the panel to the installed
// recorder, which writes it in its own time, so the helpers flush the recorder before they open
// the file a second time and read it. The clock stands still at this moment, which makes due days
// and intervals repeatable. Preferences belong to the whole process and steer the next panel
// opened, so tests set them before opening one, and the fixture clears those it names afterwards.
const WallTime kMorning = wallTimeFromUnix(1797242400);  // 2026-12-14 10:00 UTC

class ReviewPanelTest : public KitFixture {
protected:
    // Runs after the members below are built, so the recorder is installed by now. The limit of 3
    // is what the "3 to review" counts and the three-word sittings rest on; a test wanting another
    // limit sets it before it opens a panel.
    ReviewPanelTest() {
        // Three new words a day, through the preferences of the test program's own folder.
        testDataDirectory();
        NSUserDefaults::standardUserDefaults().setStringForKey("3", Review::kNewWordsPerDayKey);
    }
    // The body runs before the members are destroyed. Preferences outlive the fixture object, so a
    // mode or study choice left behind would change the cards of the next test.
    ~ReviewPanelTest() override {
        for (const char* key : {Review::kNewWordsPerDayKey, Review::kNewWordOrderKey, Review::kStudyChoiceKey})
            NSUserDefaults::standardUserDefaults().removeObjectForKey(key);
        NSUserDefaults::standardUserDefaults().removeObjectForKey(Review::kReviewModeKey);
        NSUserDefaults::standardUserDefaults().removeObjectForKey(Review::kIgnoreAccentsKey);
        // The extra words granted from the summary are kept outside the panel, by day. As the
        // tests share one fixed day, ten left over would turn a later test's limit of 3 into 13.
        Review::forgetExtraNewWords();
    }
    // Declared ahead of the other members, so the zone is set before the recorder is built and
    // given up after the recorder has gone.
    InTimeZone utc_;
    // Takes whichever recorder is installed at the time of the call, so a test that installs one
    // of its own gets a panel on that store. On return the panel's first read is done and its
    // queue can be asked for.
    std::shared_ptr<Review> open(double w = 375, double h = 667) {
        return openPanel<Review>(*window, w, h, ProgressRecorder::current());
    }
    // The grades in the file that still count, in the order of the store's events; those taken
    // back are skipped. The grade is dereferenced without a check, so the test must have recorded
    // nothing but graded events.
    std::vector<WordGrade> recordedGrades() {
        // A grade may still be waiting for the recorder's worker; without the flush the file could
        // lack the latest ones.
        recorder_.recorder().flush();
        auto store = storetest::openProgressStore(dir_.path() / ProgressStore::kFileName);
        std::vector<WordGrade> grades;
        for (const auto& e : store->events())
            if (!e.undone) grades.push_back({e.event.english, *e.event.grade});
        return grades;
    }
    // A second connection to the fixture's own file, opened after pending writes are done. It
    // reads dir_ even while a test has another recorder installed, so it does not show that
    // recorder's progress.
    std::unique_ptr<ProgressStore> store() {
        recorder_.recorder().flush();
        return storetest::openProgressStore(dir_.path() / ProgressStore::kFileName);
    }
    // The words of a whole sitting, each graded Good.
    std::vector<std::string> sitting() {
        // The word is noted before Space turns the card, and Return then takes the suggested Good.
        // No card is failed, so none comes back and each word is listed once. With a limit of 3
        // and nothing due, a new learner's sitting gives three words.
        auto panel = open();
        std::vector<std::string> shown;
        while (!panel->queue().finished()) {
            shown.push_back(panel->queue().current());
            window->keyPress(Key::Space);
            window->keyPress(Key::Return);
        }
        panel->removeFromSuperview();
        return shown;
    }

    // The learner's order of new words, kept in the store before the panel draws one.
    void keepOrder(const std::vector<std::string>& order) {
        storetest::openProgressStore(dir_.path() / ProgressStore::kFileName)->keepNewWordOrder(order);
    }
    // Walks the text by bytes. For "niñx" it types n and i, presses the ñ key and moves on by that
    // letter's two bytes, then types x. A letter that is not on the row is sent one byte at a
    // time, so the rest of the text must be ASCII.
    static void typeWithAccentKeys(UIWindow& window, Review& panel, std::string_view text) {
        // Letters of the accent row are pressed on it, the rest typed.
        std::size_t i = 0;
        while (i < text.size()) {
            bool pressed = false;
            // The loop stops at the first match, because i has moved on by then and a second match
            // would skip a letter.
            for (std::size_t k = 0; k < AccentRow::letters.size() && !pressed; ++k)
                if (text.substr(i).starts_with(AccentRow::letters[k])) {
                    BaseC::press(*panel.accentRow()->keys()[k]);
                    i += AccentRow::letters[k].size();
                    pressed = true;
                }
            if (!pressed) window.textInput(text.substr(i++, 1));
        }
    }
    static bool overlaps(CGRect a, CGRect b) { return CGRectIntersectsRect(a, b); }
    // Edges may touch: a frame that fills the outer one exactly counts as inside. Both rectangles
    // must be in the same coordinates, such as a view's bounds and the frames of its direct
    // subviews.
    static bool contains(CGRect outer, CGRect inner) {
        return inner.x >= outer.x && inner.y >= outer.y && CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) &&
               CGRectGetMaxY(inner) <= CGRectGetMaxY(outer);
    }

    // Must stay above recorder_, whose initialiser takes its path. Members go in reverse order, so
    // the recorder is closed before the folder is given up.
    storetest::TempDir dir_;
    // Chance is replaced by a fixed list of numbers, so whatever is drawn through this source
    // comes out the same on each run.
    ScopedRandomSource random_{std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{7, 1, 99, 12345})};
    // The recorder's clock does not move, so grades given in one test all carry the time kMorning,
    // and "today" and "tomorrow" mean the same at whatever hour the tests run.
    ProgressRecorder::Installed recorder_{dir_.path() / ProgressStore::kFileName, fixedWallClock(kMorning)};
    diag::ScopedCapture quiet_;
};

// The grades are hidden until the card turns, but their frames are already laid out, so no card
// has to be turned to check them.
TEST_F(ReviewPanelTest, TheCardTheGradesAndTheirIntervalsFitAboveDoneOnEveryScreen) {
    for (const auto& [w, h] : {std::pair{375.0, 667.0}, std::pair{320.0, 568.0}, std::pair{768.0, 1024.0}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        auto panel = open(w, h);
        const CGRect card = panel->card()->frame();
        EXPECT_GE(card.y, CGRectGetMaxY(panel->countLabel()->frame()));
        EXPECT_GE(card.height, 150);
        for (std::size_t i = 0; i < 4; ++i) {
            const CGRect b = panel->gradeButtons()[i]->frame();
            const CGRect interval = panel->intervalLabels()[i]->frame();
            EXPECT_GE(b.y, CGRectGetMaxY(card));
            EXPECT_LE(CGRectGetMaxY(interval), panel->doneb->frame().y);
            EXPECT_GE(b.x, 0);
            EXPECT_LE(CGRectGetMaxX(b), w);
            if (i > 0) {
                // Comparing each button with its left neighbour, together with the two screen
                // edges above, shows that the whole row fits the width without overlap.
                EXPECT_GE(b.x, CGRectGetMaxX(panel->gradeButtons()[i - 1]->frame()));
            }
        }
        panel->removeFromSuperview();
    }
}

// Follows one sitting of three new words and four grades: the first word fails, the second is
// Good, the third Easy, and the first comes back to be graded Good.
TEST_F(ReviewPanelTest, ACardTurnsThenTakesAGradeWhichIsRecorded) {
    auto panel = open();
    EXPECT_EQ(panel->countLabel()->text(), "3 to review");
    const std::string first = panel->wordLabel()->text();
    EXPECT_TRUE(panel->gradeButtons()[0]->isHidden());
    EXPECT_FALSE(panel->turnHint()->isHidden()) << "a new card's front says how to turn it";
    EXPECT_EQ(panel->turnHint()->text(), "tap or Space to turn");
    window->keyPress(Key::Digit3);  // not turned yet: no grade
    EXPECT_EQ(panel->wordLabel()->text(), first);

    window->keyPress(Key::Space);
    EXPECT_TRUE(panel->cardTurned());
    EXPECT_TRUE(panel->turnHint()->isHidden()) << "turned: the grades take its place";
    EXPECT_NE(panel->wordLabel()->text(), first) << "the Spanish side";
    EXPECT_FALSE(panel->gradeButtons()[2]->isHidden());
    std::vector<std::string> intervals;
    for (const auto& l : panel->intervalLabels()) intervals.push_back(l->text());
    // Read on a word with no history, in button order Again, Hard, Good, Easy. Other tests lean on
    // these steps, such as Good putting a new word 2 days off.
    EXPECT_EQ(intervals, (std::vector<std::string>{"today", "1 d", "2 d", "8 d"})) << "Again: later today";

    window->keyPress(Key::Digit1);  // Again: back after the two others, at the end
    const std::string second = panel->wordLabel()->text();
    window->keyPress(Key::Space);
    window->keyPress(Key::Return);  // Good
    const std::string third = panel->wordLabel()->text();
    window->keyPress(Key::Space);
    // Digits reach the window as key events and as typed text, and either path has to grade a
    // turned card. Here the third word gets Easy, which leaves the failed word as the last card.
    window->textInput("4");  // typed digits grade too
    EXPECT_EQ(panel->wordLabel()->text(), first);
    window->keyPress(Key::Space);
    window->textInput("3");

    EXPECT_TRUE(panel->queue().finished());
    EXPECT_FALSE(panel->summaryCard()->isHidden());
    // Counts grades, not words: three words were studied, one of them twice.
    EXPECT_EQ(panel->summaryLines()[0]->text(), "Reviewed 4 cards");
    // One of the four grades was Again, so 3 of 4 is 75 %.
    EXPECT_EQ(panel->summaryLines()[1]->text(), "75 % remembered");
    // The word missed is listed under the summary; a tap shows it with its Spanish.
    ASSERT_FALSE(panel->missedWords()->isHidden());
    ASSERT_EQ(panel->missedWords()->wordButtons().size(), 1u);
    EXPECT_EQ(panel->missedWords()->wordButtons()[0]->titleLabel()->text(), first);
    EXPECT_TRUE(panel->turnHint()->isHidden());
    BaseC::press(*panel->missedWords()->wordButtons()[0]);
    EXPECT_EQ(panel->missedWords()->shownLabel()->text(), first + " \u2014 " + std::string(spanishFor(first)));
    // The other two words lie further off, at 2 and 8 days by the intervals seen above, so the
    // failed word is the one counted.
    EXPECT_EQ(panel->summaryLines()[2]->text(), "1 word due tomorrow");  // Again, then Good: S 0.24
    EXPECT_EQ(recordedGrades(),
              (std::vector<WordGrade>{
                  {first, Grade::Again}, {second, Grade::Good}, {third, Grade::Easy}, {first, Grade::Good}}));
    panel->removeFromSuperview();

    // The first panel took up the whole limit of 3 and nothing is due before tomorrow, so the new
    // one starts on its summary with an empty queue.
    auto again = open();  // the day's new words are done
    EXPECT_EQ(again->summaryLines()[0]->text(), "All done for today");
}

TEST_F(ReviewPanelTest, ANewLearnerMeetsTheMostUsedWordsFirstAndALearnersDrawnOrderStays) {
    EXPECT_EQ(sitting(), (std::vector<std::string>{"you", "I", "the"}));
    EXPECT_TRUE(store()->newWordOrder().empty()) << "nothing drawn for a learner in frequency order";

    // A learner who had an order drawn keeps it; the preference overrides either way.
    {
        storetest::TempDir other;
        // Takes over from the fixture's recorder until the end of this block, so open() inside
        // sitting() works on the other learner's store.
        ProgressRecorder::Installed recorder(other.path() / ProgressStore::kFileName, fixedWallClock(kMorning));
        auto kept = storetest::openProgressStore(other.path() / ProgressStore::kFileName);
        // Written before a panel is opened on this store, so that the panel finds an order to
        // keep.
        kept->keepNewWordOrder({"zone", "cat", "dog", "you", "house"});
        EXPECT_EQ(sitting(), (std::vector<std::string>{"zone", "cat", "dog"}));
        NSUserDefaults::standardUserDefaults().setStringForKey("frequency", Review::kNewWordOrderKey);
        // The limit counts words already taken up today: 6 less the three just studied leaves room
        // for three more, now by frequency.
        NSUserDefaults::standardUserDefaults().setStringForKey("6", Review::kNewWordsPerDayKey);
        EXPECT_EQ(sitting(), (std::vector<std::string>{"you", "I", "the"}));
        NSUserDefaults::standardUserDefaults().setStringForKey("shuffled", Review::kNewWordOrderKey);
        NSUserDefaults::standardUserDefaults().setStringForKey("9", Review::kNewWordsPerDayKey);
        // A limit of 9 would allow three more after six. Of the five kept words, though, zone, cat
        // and dog were studied first and you came up in the frequency sitting, so one is left.
        EXPECT_EQ(sitting(), (std::vector<std::string>{"house"})) << "the rest of the drawn order";
    }
}

TEST_F(ReviewPanelTest, TheStarSitsInTheCardsFreeCornerOnEveryScreen) {
    for (const auto& [w, h] : {std::pair{375.0, 667.0}, std::pair{320.0, 480.0}, std::pair{768.0, 1024.0}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        auto panel = open(w, h);
        const CGRect star = panel->starButton()->frame();
        const CGRect card = panel->card()->frame();
        const CGRect word = panel->wordLabel()->frame();
        EXPECT_TRUE(RectContains(card, star));
        EXPECT_FALSE(CGRectIntersectsRect(star, panel->speakerButton()->frame()));
        // The word's frame is in the card's coordinates and the star's in the panel's, so the
        // card's top is added before they are compared.
        EXPECT_LE(CGRectGetMaxY(star), card.y + word.y) << "above the word";
        panel->removeFromSuperview();
    }
}

// The switch, the answer field and the accent row take room of their own on every screen: they
// cover neither each other nor the Done button, the card, its speaker, the count, Undo, the
// line that says progress is not saved, the grades and their intervals, and stay on the screen.
TEST_F(ReviewPanelTest, TheSwitchTheFieldAndTheAccentRowCoverNothingOnEveryScreen) {
    // Set before the panels open, so each starts in Type; the assertion on the mode below stops
    // the test if the preference was not taken.
    NSUserDefaults::standardUserDefaults().setStringForKey("type", Review::kReviewModeKey);
    const struct {
        const char* device;
        double width, height;
        int notch, tallExtra;
    } screens[] = {{"phone", 375, 667, 0, 0},          {"phone-small", 320, 568, 0, 0},
                   {"phone-notch", 375, 812, -20, 10}, {"phone-max", 414, 896, -20, 10},
                   {"phone-pro-max", 430, 932, 0, 10}, {"tablet", 768, 1024, 0, 10}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.device);
        // These two globals stand for the device's shape and must be set before open(), since the
        // frames are read as soon as it returns.
        notchOffset = s.notch;
        tallScreenExtra = s.tallExtra;
        auto panel = open(s.width, s.height);
        ASSERT_EQ(panel->mode(), Review::Mode::Type);
        // Frames are collected whether or not the view is showing. Undo, the warning and the
        // grades are hidden at this point, yet their places must be free for when they appear.
        std::vector<std::pair<const char*, CGRect>> others = {{"Done", panel->doneb->frame()},
                                                              {"card", panel->card()->frame()},
                                                              {"speaker", panel->speakerButton()->frame()},
                                                              {"count", panel->countLabel()->frame()},
                                                              {"Undo", panel->undoButton()->frame()},
                                                              {"warning", panel->warningLabel()->frame()}};
        for (std::size_t i = 0; i < 4; ++i) {
            others.emplace_back("grade", panel->gradeButtons()[i]->frame());
            others.emplace_back("interval", panel->intervalLabels()[i]->frame());
        }
        const std::pair<const char*, CGRect> added[] = {{"switch", panel->modeSwitch()->frame()},
                                                        {"field", panel->answerField()->frame()},
                                                        {"accent row", panel->accentRow()->frame()}};
        for (const auto& [name, frame] : added) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(contains(panel->bounds(), frame));
            for (const auto& [otherName, other] : others) EXPECT_FALSE(overlaps(frame, other)) << otherName;
            for (const auto& [addedName, other] : added) {
                // Compares pointers, not letters. Both loops walk the same array, so an entry is
                // skipped only against itself.
                if (addedName == name) continue;
                EXPECT_FALSE(overlaps(frame, other)) << addedName;
            }
        }
        for (const auto& key : panel->accentRow()->keys()) {
            // A key's frame is relative to the row, so it is held against the row's bounds and not
            // the panel's.
            EXPECT_TRUE(contains(panel->accentRow()->bounds(), key->frame()));
            EXPECT_GE(key->frame().width, 24) << "a key a finger can hit";
        }
        EXPECT_GE(panel->card()->frame().height, 150);
        panel->removeFromSuperview();
    }
}

TEST_F(ReviewPanelTest, StarsAreKeptAtOnceAndTheStarredChoiceBringsExactlyThem) {
    auto panel = open();
    const std::string first = panel->queue().current();
    window->keyPress(Key::Asterisk);
    EXPECT_TRUE(panel->starButton()->starred());
    EXPECT_EQ(store()->starredWords(), (std::vector<std::string>{first}));
    // The star lies inside the card, which itself turns on a tap, so the tap must be taken by the
    // star and go no further.
    window->tap(panel->starButton()->center());  // the button: unstarred, the card not turned
    EXPECT_FALSE(panel->starButton()->starred());
    EXPECT_FALSE(panel->cardTurned());
    EXPECT_TRUE(store()->starredWords().empty());
    // Stars the first word again, this time through typed text instead of the key event.
    window->textInput("*");
    window->keyPress(Key::Space);
    window->keyPress(Key::Digit3);
    EXPECT_FALSE(panel->starButton()->starred()) << "the next word is not starred";
    window->keyPress(Key::Space);
    window->keyPress(Key::Asterisk);  // turned: still the same word
    const std::string second = panel->queue().current();
    panel->removeFromSuperview();
    // The first word was graded and starred, the second only starred, so one word has a memory.
    EXPECT_EQ(store()->words().size(), 1u) << "a star is no grade";

    NSUserDefaults::standardUserDefaults().setStringForKey(StudyChoice::starred().name(), Review::kStudyChoiceKey);
    auto starred = open();
    // The first word was graded Good a moment ago and is not due, and the second has not been
    // graded. The starred choice brings both, whatever their schedule.
    EXPECT_EQ(starred->starredWords(), (std::set<std::string, std::less<>>{first, second}));
    std::set<std::string> shown;
    while (!starred->queue().finished()) {
        shown.insert(starred->queue().current());
        EXPECT_TRUE(starred->starButton()->starred());
        window->keyPress(Key::Space);
        window->keyPress(Key::Return);
    }
    EXPECT_EQ(shown, (std::set<std::string>{first, second}));
}

TEST_F(ReviewPanelTest, DueWordsOutsideTheChoiceStayDueAndAreCounted) {
    // With no new words allowed, the sittings below can hold only words that are due.
    NSUserDefaults::standardUserDefaults().setStringForKey("0", Review::kNewWordsPerDayKey);
    {
        auto s = store();
        // A first Good puts a word 2 days off, so one graded 5 days ago has been due for 3 days.
        for (const char* word : {"cat", "dog", "cow"})
            s->record({word, kMorning - std::chrono::days(5), StudySource::Review, Grade::Good});
    }
    NSUserDefaults::standardUserDefaults().setStringForKey("letter:C", Review::kStudyChoiceKey);
    EXPECT_EQ(sitting(), (std::vector<std::string>{"cat", "cow"}));
    auto summary = open();
    // cat and cow have just been graded, and dog, due but not under C, is the one left to count.
    EXPECT_EQ(summary->summaryLines()[3]->text(), "+1 due in other words");
    summary->removeFromSuperview();
    // 5 days ago plus the 2 days of a first Good: passing over the word neither graded it nor
    // moved its date.
    EXPECT_EQ(store()->word("dog")->due, kMorning - std::chrono::days(3)) << "untouched";
    NSUserDefaults::standardUserDefaults().setStringForKey("all", Review::kStudyChoiceKey);
    // cat and cow were graded Good today and are no longer due, so widening the choice brings dog
    // alone.
    EXPECT_EQ(sitting(), (std::vector<std::string>{"dog"}));
}

TEST_F(ReviewPanelTest, TypedAnswersAreJudgedAndTheSuggestedGradeIsTakenOrOverridden) {
    keepOrder({"child", "coffee", "tree"});
    // Nouns typed bare, as before articles were asked (GrammarTypedAnswers asks them).
    StudyPreferences::setArticlesAsked(NSUserDefaults::standardUserDefaults(), false);
    auto panel = open();
    EXPECT_EQ(panel->mode(), Review::Mode::Flip);
    EXPECT_FALSE(window->wantsTextInput());
    window->keyPress(Key::Tab);
    EXPECT_EQ(panel->mode(), Review::Mode::Type);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey(Review::kReviewModeKey), "type");
    EXPECT_TRUE(window->wantsTextInput());
    EXPECT_FALSE(panel->answerField()->isHidden());
    EXPECT_TRUE(panel->answerField()->isCaretVisible()) << "the field shows where the answer goes";
    EXPECT_FALSE(panel->accentRow()->isHidden());

    // child: niño, its ñ from the accent row; a slip taken back; digits, Space and S type.
    EXPECT_EQ(panel->wordLabel()->text(), "child");
    typeWithAccentKeys(*window, *panel, "niñx");
    window->keyPress(Key::Backspace);
    window->textInput("o");
    // While an answer is being typed, letters and digits enter the field as text, so their key
    // events must neither grade, star nor speak; the answer stays as it was.
    window->keyPress(Key::Digit1);  // the key event of a typed digit grades nothing
    window->keyPress(Key::S);
    EXPECT_EQ(panel->typedAnswer(), "niño");
    EXPECT_EQ(panel->answerField()->text(), "niño");
    EXPECT_FALSE(panel->cardTurned());
    window->keyPress(Key::Return);  // checks
    ASSERT_TRUE(panel->judgement());
    EXPECT_EQ(panel->judgement()->verdict, AnswerJudge::Verdict::Right);
    EXPECT_EQ(panel->suggestedGrade(), Grade::Good);
    EXPECT_TRUE(panel->cardTurned());
    EXPECT_FALSE(window->wantsTextInput());
    EXPECT_FALSE(panel->answerField()->isCaretVisible());
    EXPECT_EQ(panel->wordLabel()->text(), "el niño") << "shown with its article";
    EXPECT_EQ(panel->englishLabel()->text(), "child");
    EXPECT_FALSE(panel->diffView()->isHidden());
    EXPECT_TRUE(panel->accentRow()->isHidden());
    EXPECT_EQ(panel->intervalLabels()[0]->text(), "today");
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(panel->gradeButtons()[i]->layer().borderWidth() > 0, i == 2) << "Good stands out";
    window->keyPress(Key::Return);  // takes Good

    // coffee: café typed without its accent: Hard suggested; 3 says "I was right".
    EXPECT_EQ(panel->wordLabel()->text(), "coffee");
    EXPECT_EQ(panel->typedAnswer(), "");
    // The spaces and capitals are forgiven, so the missing accent is all that is left to judge.
    window->textInput(" CAFE ");
    window->keyPress(Key::Return);
    EXPECT_EQ(panel->judgement()->verdict, AnswerJudge::Verdict::AccentsOff);
    EXPECT_EQ(panel->suggestedGrade(), Grade::Hard);
    EXPECT_GT(panel->gradeButtons()[1]->layer().borderWidth(), 0);
    // A digit overrides the suggestion: Hard was offered for the accent, and Good is what gets
    // recorded.
    window->keyPress(Key::Digit3);

    // tree: árbol misspelt: Again, taken with Return; back at the end of the sitting, where
    // accents left off are forgiven.
    window->textInput("arbl");
    BaseC::press(*panel->cardButton());  // a tap on the card checks too
    EXPECT_EQ(panel->suggestedGrade(), Grade::Again);
    const auto& diff = panel->diffView()->pieces();
    // Against árbol, "arbl" lacks the o, so the comparison must hold at least one missing piece.
    EXPECT_TRUE(
        std::any_of(diff.begin(), diff.end(), [](const auto& p) { return p.kind == LetterDiff::Kind::Missing; }));
    window->keyPress(Key::Return);
    EXPECT_EQ(panel->wordLabel()->text(), "tree");
    // Changed with the panel open and the card already up, so this also shows that the preference
    // is heeded when the answer is checked and not fixed on opening.
    NSUserDefaults::standardUserDefaults().setBoolForKey(true, Review::kIgnoreAccentsKey);
    window->textInput("arbol");
    window->keyPress(Key::Return);
    // The verdict still says the accent was left off; the preference changes only the grade drawn
    // from it, from Hard to Good.
    EXPECT_EQ(panel->judgement()->verdict, AnswerJudge::Verdict::AccentsOff);
    EXPECT_EQ(panel->suggestedGrade(), Grade::Good);
    window->keyPress(Key::Return);

    EXPECT_TRUE(panel->queue().finished());
    EXPECT_TRUE(panel->accentRow()->isHidden());
    EXPECT_FALSE(window->wantsTextInput());
    EXPECT_EQ(recordedGrades(),
              (std::vector<WordGrade>{
                  {"child", Grade::Good}, {"coffee", Grade::Good}, {"tree", Grade::Again}, {"tree", Grade::Good}}));
}

// The turned card a teacher would write: the noun with its article, a line on what the judge
// saw, and both words whole when the typed one shares little with the answer.
TEST_F(ReviewPanelTest, TypedAnswersAreMarkedWithTheirGrammar) {
    keepOrder({"house", "know", "on", "yes"});
    // One place for each word in the kept order, so all four come up in this sitting.
    NSUserDefaults::standardUserDefaults().setStringForKey("4", Review::kNewWordsPerDayKey);
    StudyPreferences::setReviewMode(NSUserDefaults::standardUserDefaults(), ReviewMode::Type);
    auto panel = open();
    // One row for each card in the order shown. There are five rows for four words because yes
    // fails on the fourth card and comes back as the fifth.
    const struct {
        const char* typed;
        Grade grade;
        const char* word;
        const char* note;
        bool bothWords;
    } cards[] = {
        {"casa", Grade::Hard, "la casa", "with its article: la casa", false},
        {"conocer", Grade::Good, "saber", "also right · this card asks for saber", false},
        {"en", Grade::Good, "sobre", "also right · this card asks for sobre", false},
        {"si", Grade::Again, "sí", "si is another word: sí", false},
        {"perro", Grade::Again, "sí", "", true},  // the failed card again, answered far off
    };
    for (const auto& c : cards) {
        SCOPED_TRACE(c.typed);
        window->textInput(c.typed);
        window->keyPress(Key::Return);
        EXPECT_EQ(panel->suggestedGrade(), c.grade);
        EXPECT_EQ(panel->wordLabel()->text(), c.word);
        // An empty note in the table means the label is hidden, so its text is compared only when
        // there is one.
        EXPECT_EQ(panel->noteLabel()->isHidden(), std::string(c.note).empty());
        if (*c.note) {
            EXPECT_EQ(panel->noteLabel()->text(), c.note);
        }
        EXPECT_EQ(panel->diffView()->stacked(), c.bothWords);
        // The note is laid out inside the card, so its bottom is held against the card's height,
        // without the card's own position.
        EXPECT_LE(CGRectGetMaxY(panel->noteLabel()->frame()), panel->card()->frame().height);
        // Takes the suggested grade as it stands, which is why the recorded grades at the end
        // repeat the table's grade column.
        window->keyPress(Key::Return);
    }
    EXPECT_EQ(recordedGrades(), (std::vector<WordGrade>{{"house", Grade::Hard},
                                                        {"know", Grade::Good},
                                                        {"on", Grade::Good},
                                                        {"yes", Grade::Again},
                                                        {"yes", Grade::Again}}));
}

// On a tablet the typed review is one block: the field under the card, then the accent row,
// then the grades, not the field at the foot of the screen.
TEST_F(ReviewPanelTest, OnATabletTheTypedReviewIsOneBlock) {
    keepOrder({"house"});
    StudyPreferences::setReviewMode(NSUserDefaults::standardUserDefaults(), ReviewMode::Type);
    auto panel = open(768, 1024);
    const double cardBottom = CGRectGetMaxY(panel->card()->frame());
    // Limits the gap from above only; that the parts do not overlap on a tablet is checked by
    // TheSwitchTheFieldAndTheAccentRowCoverNothingOnEveryScreen.
    EXPECT_LE(panel->answerField()->frame().y - cardBottom, 20);
    EXPECT_LE(panel->accentRow()->frame().y - CGRectGetMaxY(panel->answerField()->frame()), 20);
    EXPECT_LE(panel->gradeButtons()[0]->frame().y - CGRectGetMaxY(panel->accentRow()->frame()), 20);
    window->keyPress(Key::Tab);  // Flip: the grades go back above Done
    EXPECT_GT(panel->gradeButtons()[0]->frame().y, cardBottom + 200);
}

TEST_F(ReviewPanelTest, SwitchingTheModeStartsTheCardAgainAndGradesNothing) {
    keepOrder({"child", "coffee", "tree"});
    auto panel = open();
    // A tap is given in window coordinates, so the segment's frame is converted from those of the
    // switch; a null target view stands for the window.
    const CGRect typeSegment =
        panel->modeSwitch()->convertRectToView(panel->modeSwitch()->segments()[1]->frame(), nullptr);
    window->tap({CGRectGetMidX(typeSegment), CGRectGetMidY(typeSegment)});
    ASSERT_EQ(panel->mode(), Review::Mode::Type);
    EXPECT_LT(CGRectGetMaxY(panel->card()->frame()), panel->answerField()->frame().y) << "a shorter card";
    window->textInput("ni");
    window->keyPress(Key::Tab);  // back to Flip: the answer goes, the card stays
    EXPECT_EQ(panel->mode(), Review::Mode::Flip);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults().stringForKey(Review::kReviewModeKey), "flip");
    EXPECT_EQ(panel->typedAnswer(), "");
    EXPECT_TRUE(panel->answerField()->isHidden());
    EXPECT_EQ(panel->wordLabel()->text(), "child");
    window->textInput("x");  // typed text no longer goes anywhere
    window->keyPress(Key::Space);
    EXPECT_EQ(panel->wordLabel()->text(), "el niño") << "a noun turns to its article";
    window->keyPress(Key::Return);
    // Two changes of mode and a half-typed answer leave no trace in the store: the one grade is
    // that of the final Return.
    EXPECT_EQ(recordedGrades(), (std::vector<WordGrade>{{"child", Grade::Good}}));
}

// A word failed and left is due tomorrow by its schedule, yet it opens the next review of the
// day; the Again button says so.
TEST_F(ReviewPanelTest, AWordFailedTodayOpensTheNextReviewOfTheDay) {
    keepOrder({"child", "coffee", "tree"});
    auto panel = open();
    window->keyPress(Key::Space);
    EXPECT_EQ(panel->intervalLabels()[0]->text(), "today");
    window->keyPress(Key::Digit2);  // child: Hard
    window->keyPress(Key::Space);
    window->keyPress(Key::Digit1);  // coffee: Again, then the panel is closed
    // Closed with coffee waiting to come back and tree not yet seen, so the next panel has to
    // build its queue from the store.
    panel->removeFromSuperview();

    auto later = open();
    EXPECT_EQ(later->wordLabel()->text(), "coffee");
    // child was Hard and is due tomorrow. Two of the day's three new words are used up, which
    // leaves room for tree behind the failed coffee.
    EXPECT_EQ(later->countLabel()->text(), "2 to review") << "coffee, then tree";
}

TEST_F(ReviewPanelTest, UndoTakesBackTheLatestGradesOneByOneOnScreenAndInTheStore) {
    auto panel = open();
    EXPECT_TRUE(panel->undoButton()->isHidden()) << "nothing to take back yet";
    const std::string first = panel->wordLabel()->text();
    window->keyPress(Key::Space);
    window->keyPress(Key::Digit1);  // Again
    const std::string second = panel->wordLabel()->text();
    EXPECT_FALSE(panel->undoButton()->isHidden());
    window->keyPress(Key::Space);
    window->keyPress(Key::Digit4);

    window->textInput("u");
    EXPECT_EQ(panel->wordLabel()->text(), second);
    EXPECT_FALSE(panel->cardTurned()) << "the card as it was first shown";
    EXPECT_EQ(panel->countLabel()->text(), "3 to review") << "this card, the last one and the Again card";
    // The first grade was Again and had added a card at the end; taking it back removes that card
    // too, so the count stays at 3 instead of going to 4.
    window->keyPress(Key::Undo);  // Ctrl+Z
    EXPECT_EQ(panel->wordLabel()->text(), first);
    EXPECT_EQ(panel->countLabel()->text(), "3 to review");
    EXPECT_TRUE(panel->undoButton()->isHidden());
    window->keyPress(Key::U);  // nothing left: nothing happens
    EXPECT_EQ(panel->wordLabel()->text(), first);

    auto kept = store();
    EXPECT_EQ(kept->events().size(), 2u) << "kept, marked undone";
    EXPECT_TRUE(kept->reviews().empty());
    // Words whose grades were taken back must not use up the day's limit, or the learner would
    // lose new words by undoing.
    EXPECT_EQ(kept->newWordsTakenUpSince(kMorning - std::chrono::hours(1)), 0);
    EXPECT_EQ(kept->word(first), std::nullopt) << "as before it was first graded";

    // To the end, then back from the summary by the button.
    for (int i = 0; i < 3; ++i) {
        window->keyPress(Key::Space);
        window->keyPress(Key::Digit3);
    }
    ASSERT_FALSE(panel->summaryCard()->isHidden());
    // The grades taken back earlier are skipped, so the last entry is the card that finished the
    // sitting.
    const std::string last = recordedGrades().back().english;
    BaseC::press(*panel->undoButton());
    EXPECT_TRUE(panel->summaryCard()->isHidden());
    EXPECT_FALSE(panel->card()->isHidden());
    EXPECT_EQ(panel->wordLabel()->text(), last);
    // The file now holds five events, two from before and three from this pass. Three of them are
    // undone, which leaves two.
    EXPECT_EQ(recordedGrades().size(), 2u);
}

TEST_F(ReviewPanelTest, TheSummaryBringsTenMoreNewWordsForTodayOnly) {
    auto panel = open();
    for (int i = 0; i < 3; ++i) {
        window->keyPress(Key::Space);
        window->keyPress(Key::Digit3);
    }
    ASSERT_FALSE(panel->summaryCard()->isHidden());
    ASSERT_FALSE(panel->studyMoreButton()->isHidden());
    EXPECT_EQ(panel->studyMoreButton()->currentTitle(), "10 more new words");
    window->textInput("+");
    EXPECT_FALSE(panel->queue().finished());
    // The day's limit rises from 3 to 13 and three words are already taken up, so ten remain.
    EXPECT_EQ(panel->countLabel()->text(), "10 to review");
    EXPECT_TRUE(panel->studyMoreButton()->isHidden());
    EXPECT_EQ(panel->newWordsPerDay(), 13);
    // The extra words are stored with their day, so the next day starts again from the preference
    // alone.
    EXPECT_EQ(Review::extraNewWordsOn(kMorning + std::chrono::days(1)), 0) << "today only";

    // A second sitting the same day has the ten still to do.
    panel->removeFromSuperview();
    EXPECT_EQ(open()->countLabel()->text(), "10 to review");
}

TEST_F(ReviewPanelTest, AGradeThatCannotBeWrittenIsSaidAboveTheCard) {
    const storetest::TempDir elsewhere;
    // A plain file stands where the store's path needs a folder, so the store cannot be created
    // there, whatever rights the tests run with.
    storetest::writeBytes(elsewhere.path() / "file", "x");
    ProgressRecorder::Installed failing(elsewhere.path() / "file" / ProgressStore::kFileName, fixedWallClock(kMorning));
    // The panel must still open and deal cards when its store cannot be opened, with no warning
    // before a grade has been given.
    auto panel = open();
    EXPECT_TRUE(panel->warningLabel()->isHidden());
    window->keyPress(Key::Space);
    window->keyPress(Key::Digit3);
    // The failure comes to light when the recorder tries to write. Without waiting for that, the
    // panel could be asked for its saving state before there is a reason to show.
    failing.recorder().flush();
    panel->showSavingState();  // as the main screen does when the recorder tells it
    EXPECT_FALSE(panel->warningLabel()->isHidden());
    EXPECT_EQ(panel->warningLabel()->text(), "Progress is not being saved: " + *failing.recorder().notSavingReason());
    // The line needs room of its own once it shows, so the card must start below it.
    EXPECT_GE(panel->card()->frame().y, CGRectGetMaxY(panel->warningLabel()->frame()));
}

}  // namespace
}  // namespace lexivo::testing
