// The review sitting's rules without views: which key asks for what in each state of the card,
// the typed answer's limits, turning and judging, grading only a turned card, undo, study more
// and the summary's lines.

#include <gtest/gtest.h>

#include "study/ReviewSession.h"
#include "study/WallClock.h"

namespace lexivo {
namespace {

using Action = ReviewSession::Action;
using Command = ReviewSession::Command;
using Key = ReviewSession::ReviewKey;
using Name = Key::Name;

// Each queue, grade and summary below is given this one moment, so no result depends on the clock
// of the machine that runs the tests.
const WallTime kNow = *parseUtcTime("2026-03-02T10:00:00Z");

// The day's allowance equals the number of words, so the whole list can come up in one sitting.
// The first argument is empty: no word has been studied before. An empty list gives an allowance
// of 0 and a queue that is done from the start.
ReviewQueue newWords(std::vector<std::string> words) {
    return ReviewQueue({}, words, {.newWordsPerDay = static_cast<int>(words.size())}, kNow);
}

ReviewSession sittingOf(ReviewMode mode, std::vector<std::string> words) {
    ReviewSession session(mode);
    session.start(newWords(std::move(words)));
    return session;
}

// The same character can arrive as a key press or as typed text, and the answer may differ: 's'
// speaks as a key press but is ignored as typed text. This helper leaves the flag at its default,
// the next one sets it.
Key key(char c) { return {Name::Character, c}; }
Key typed(char c) { return {Name::Character, c, true}; }

TEST(ReviewSessionTest, EachKeyAsksForWhatItsButtonDoesInEveryStateOfTheCard) {
    enum class State { FlipCard, FlipTurned, TypeAnswering, TypeTurned, Done };
    const struct {
        State state;
        Key key;
        // Two kinds of nothing are told apart: Ignore means the session takes the key and does
        // nothing, nullopt means it leaves the key to its caller.
        std::optional<Command> expected;
    } cases[] = {
        {State::FlipCard, key(' '), Command{Action::Turn}},
        {State::FlipCard, key('3'), Command{Action::Ignore}},  // a digit is taken, not passed on
        {State::FlipCard, {Name::Return}, Command{Action::Ignore}},
        {State::FlipCard, key('s'), Command{Action::Speak}},
        {State::FlipCard, typed('s'), Command{Action::Ignore}},  // typed text neither speaks
        {State::FlipCard, typed(' '), Command{Action::Ignore}},  // nor turns
        {State::FlipCard, key('*'), Command{Action::Star}},
        {State::FlipCard, typed('*'), Command{Action::Star}},
        {State::FlipCard, key('+'), Command{Action::Ignore}},
        {State::FlipCard, key('q'), std::nullopt},
        {State::FlipCard, {Name::Other}, std::nullopt},  // Escape: the panel closes
        {State::FlipCard, {Name::Backspace}, std::nullopt},
        {State::FlipCard, {Name::Tab}, Command{Action::SwitchMode}},
        {State::FlipTurned, key('1'), Command{Action::Grade, Grade::Again}},
        {State::FlipTurned, typed('4'), Command{Action::Grade, Grade::Easy}},
        {State::FlipTurned, key('5'), Command{Action::Ignore}},
        {State::FlipTurned, {Name::Return}, Command{Action::Grade, Grade::Good}},
        {State::FlipTurned, key('u'), Command{Action::Undo}},
        {State::FlipTurned, typed('u'), Command{Action::Undo}},
        {State::FlipTurned, {Name::Undo}, Command{Action::Undo}},
        {State::TypeAnswering, {Name::Return}, Command{Action::Turn}},
        {State::TypeAnswering, {Name::Backspace}, Command{Action::Erase}},
        {State::TypeAnswering, {Name::Undo}, Command{Action::Undo}},
        {State::TypeAnswering, {Name::Tab}, Command{Action::SwitchMode}},
        {State::TypeAnswering, key('u'), std::nullopt},  // letters come as typed text
        {State::TypeAnswering, key('2'), std::nullopt},
        {State::TypeTurned, {Name::Return}, Command{Action::Grade, Grade::Again}},  // the empty answer's
        {State::Done, key('+'), Command{Action::StudyMore}},
        {State::Done, typed('+'), Command{Action::StudyMore}},
    };
    // Each row gets a session of its own, so no row depends on what an earlier one did.
    for (const auto& c : cases) {
        const bool typing = c.state == State::TypeAnswering || c.state == State::TypeTurned;
        // Done is reached by starting with no words at all, in Flip mode; the other states need
        // one card waiting.
        ReviewSession session =
            sittingOf(typing ? ReviewMode::Type : ReviewMode::Flip,
                      c.state == State::Done ? std::vector<std::string>{} : std::vector<std::string>{"child"});
        // The Type card is turned with nothing typed, which is why Return then grades it Again,
        // where a turned Flip card gets Good.
        if (c.state == State::FlipTurned || c.state == State::TypeTurned) {
            ASSERT_TRUE(session.turn({}));
        }
        EXPECT_EQ(session.actionFor(c.key), c.expected)
            << "state " << static_cast<int>(c.state) << ", key " << static_cast<int>(c.key.name) << " '"
            << c.key.character << "'" << (c.key.typed ? " typed" : "");
    }
}

TEST(ReviewSessionTest, TheTypedAnswerIsJudgedWhenTheCardTurnsAndSuggestsItsGrade) {
    ReviewSession session = sittingOf(ReviewMode::Type, {"child", "house"});
    ASSERT_TRUE(session.answering());
    // The refusal must leave the card as it was: the same card is typed into, turned and graded
    // below.
    EXPECT_FALSE(session.grade(Grade::Good, kNow)) << "an unturned card is not graded";
    // The hex escape ends at 'o', which is no hex digit, so the text is n, i, n, the control
    // character, o. The call still reports true because the other letters were added.
    EXPECT_TRUE(session.type("nin\x01o"));  // a control character is left out
    EXPECT_EQ(session.typed(), "nino");
    // With ignoreAccents off, a missing accent gets a verdict of its own, and that verdict brings
    // the suggestion Hard.
    ASSERT_TRUE(session.turn({.ignoreAccents = false}));
    EXPECT_FALSE(session.answering());
    EXPECT_FALSE(session.type("x")) << "a checked answer takes nothing more";
    ASSERT_TRUE(session.judgement());
    EXPECT_EQ(session.judgement()->verdict, AnswerJudge::Verdict::AccentsOff);
    EXPECT_EQ(session.suggestedGrade(), Grade::Hard);
    EXPECT_FALSE(session.turn({})) << "a card turns once";

    // Grading returns the word with its grade and moves on to the next card, which must start with
    // no text and no judgement left from the last one.
    const auto graded = session.grade(Grade::Hard, kNow);
    ASSERT_TRUE(graded);
    EXPECT_EQ(*graded, (WordGrade{"child", Grade::Hard}));
    EXPECT_EQ(session.current(), "house");
    EXPECT_TRUE(session.typed().empty());
    EXPECT_FALSE(session.judgement());
    EXPECT_TRUE(session.answering());

    // Undo names the word it took back and shows that card again, unturned. Only one grade was
    // given, so a second undo has nothing to return.
    EXPECT_EQ(session.undo(), "child");
    EXPECT_EQ(session.current(), "child");
    EXPECT_FALSE(session.turned());
    EXPECT_FALSE(session.undo()) << "nothing left to take back";
}

TEST(ReviewSessionTest, TheAnswerStopsAtTheJudgesLimitOnALettersEndAndBackspaceTakesAWholeLetter) {
    ReviewSession session = sittingOf(ReviewMode::Type, {"child"});
    const std::string decomposedE = "e\xcc\x81";  // e and a combining acute: one letter
    // This leaves two bytes free. "b" takes one, and the three-byte letter after it is dropped
    // whole, although its plain "e" alone would have fitted in the last byte.
    session.type(std::string(AnswerJudge::kMaxAnswerBytes - 2, 'a'));
    EXPECT_TRUE(session.type("b" + decomposedE)) << "b fits";
    EXPECT_EQ(session.typed().size(), AnswerJudge::kMaxAnswerBytes - 1) << "the é would not fit whole";
    // The result is true as soon as something was added: "c" fills the answer and "d" is dropped.
    // The next call adds nothing and returns false.
    EXPECT_TRUE(session.type("cd")) << "c fits in the last byte";
    EXPECT_EQ(session.typed().substr(AnswerJudge::kMaxAnswerBytes - 3), "abc");
    EXPECT_FALSE(session.type("d")) << "full";

    ReviewSession accents = sittingOf(ReviewMode::Type, {"child"});
    accents.type("ca" + decomposedE);
    // One erase removes three bytes here, the "e" and the two of its combining accent. Removing
    // only the last code point would leave "cae".
    EXPECT_TRUE(accents.erase());
    EXPECT_EQ(accents.typed(), "ca");
    // The single bad byte is stored as the three bytes of U+FFFD, and one erase takes them
    // together.
    accents.type("\xff");
    EXPECT_EQ(accents.typed(), "ca\xef\xbf\xbd") << "a bad byte shows as U+FFFD";
    EXPECT_TRUE(accents.erase());
    EXPECT_EQ(accents.typed(), "ca");
    // The answer is now three letters in four bytes, so three erases empty it and the fourth finds
    // nothing.
    accents.type("\xc3\xb1");  // ñ, two bytes
    EXPECT_TRUE(accents.erase());
    EXPECT_TRUE(accents.erase());
    EXPECT_TRUE(accents.erase());
    EXPECT_FALSE(accents.erase()) << "nothing left";
}

TEST(ReviewSessionTest, StudyMoreOnlyOnceTheQueueIsDoneAndAModeChangeStartsTheCardAgain) {
    ReviewSession session(ReviewMode::Flip);
    // An allowance of 1 for three words lets in only "child" and holds back "house" and "dog", the
    // two that studyMore brings at the end.
    session.start(ReviewQueue({}, {"child", "house", "dog"}, {.newWordsPerDay = 1}, kNow));
    EXPECT_EQ(session.studyMore(), 0) << "a card still waits";
    // The card is turned before the mode changes, so the checks below show that the change turns
    // it back and opens it for typing.
    session.turn({});
    session.setMode(ReviewMode::Type);
    EXPECT_FALSE(session.turned());
    EXPECT_TRUE(session.answering());
    session.turn({});
    ASSERT_TRUE(session.grade(Grade::Again, kNow));
    // The Again keeps "child" in the sitting, so it is graded Good until the queue is done; the
    // loop doesn't rely on how many times it comes back.
    while (!session.finished()) {
        session.turn({});
        session.grade(Grade::Good, kNow);
    }
    EXPECT_EQ(session.studyMore(), 2) << "the two new words left";
    EXPECT_EQ(session.current(), "house");
}

TEST(ReviewSessionTest, TheSummarySaysWhatTheSittingDid) {
    // With no review there is no share remembered, so the second line stays empty and isn't shown
    // as 0 %.
    ReviewSession empty = sittingOf(ReviewMode::Flip, {});
    EXPECT_EQ(empty.summaryLines(kNow),
              (std::array<std::string, 4>{"All done for today", "", "0 words due tomorrow", ""}));

    ReviewSession session = sittingOf(ReviewMode::Flip, {"child", "house"});
    // Two words take three grades: "child" fails and has to come back before the sitting can
    // finish. Two of three grades are Good, 66.7 %, which the summary rounds to 67.
    for (const Grade grade : {Grade::Again, Grade::Good, Grade::Good}) {
        session.turn({});
        session.grade(grade, kNow);
    }
    ASSERT_TRUE(session.finished());
    const auto lines = session.summaryLines(kNow);
    EXPECT_EQ(lines[0], "Reviewed 3 cards");
    EXPECT_EQ(lines[1], "67 % remembered");
    // A later Good doesn't clear the miss: "child" was remembered in the end and is still listed.
    EXPECT_EQ(session.missedWords(), std::vector<std::string>{"child"});
}

TEST(ReviewSessionTest, TheWordsMissedAreListedOnceAndAGradeTakenBackIsNoMiss) {
    ReviewSession session = sittingOf(ReviewMode::Flip, {"child", "house", "dog"});
    EXPECT_TRUE(session.currentIsNew());
    // A failed word doesn't come back at once, so the three grades fall on three different words.
    const Grade grades[] = {Grade::Again, Grade::Again, Grade::Good};  // child, house, dog
    for (const Grade grade : grades) {
        session.turn({});
        session.grade(grade, kNow);
    }
    EXPECT_EQ(session.missedWords(), (std::vector<std::string>{"child", "house"}));
    // Undo goes backwards from the latest grade. Taking back the Good leaves the list as it is;
    // taking back the Again removes "house" from it.
    session.undo();  // dog's Good
    session.undo();  // house's Again
    EXPECT_EQ(session.missedWords(), std::vector<std::string>{"child"});
    bool missedAgain = false;  // child once more, then every card Good
    while (!session.finished()) {
        session.turn({});
        // The word is read before grading, since grading moves on to another card. The flag limits
        // "child" to one more Again; without it the word would fail each time and the loop would
        // never end.
        const bool miss = session.current() == "child" && !missedAgain;
        missedAgain = missedAgain || miss;
        session.grade(miss ? Grade::Again : Grade::Good, kNow);
    }
    // Without this check the last expectation could pass on the first miss alone, with the second
    // never given.
    ASSERT_TRUE(missedAgain);
    EXPECT_EQ(session.missedWords(), std::vector<std::string>{"child"}) << "missed twice, listed once";
}

TEST(ReviewSessionTest, NoCardWhileTheProgressIsRead) {
    ReviewSession session(ReviewMode::Type);
    // In Type mode a waiting card would be open for typing, so a false answering() here comes from
    // the loading state. Starting with a queue ends that state.
    session.startLoading(kNow);
    EXPECT_TRUE(session.loading());
    EXPECT_FALSE(session.answering());
    EXPECT_FALSE(session.turn({}));
    session.start(newWords({"child"}));
    EXPECT_FALSE(session.loading());
    EXPECT_TRUE(session.answering());
}

}  // namespace
}  // namespace lexivo
