#pragma once
// One sitting of the daily review as rules, without views: the queue of the day's cards, the
// card turned or not, the answer typed so far and its judgement, grading, undo, studying more,
// and which key asks for what. The review panel builds the views, hands every tap and key
// here and shows what the session says; it records what grade() and undo() return.
//
//     ReviewSession session(ReviewMode::Type);
//     session.start(StudyPlan::reviewQueue(progress, settings, order, now), GrammarTables::shared());
//     session.type("el niño");
//     session.turn({.ignoreAccents = false});      // judged: session.judgement()->suggested
//     if (auto graded = session.grade(session.suggestedGrade(), now)) record(*graded);
//
// A key goes through actionFor(): the panel turns the toolkit's key (or a typed character)
// into a ReviewKey, and runs the action it gets back as a tap on the button it stands for, so
// that a key and a tap take one path. Nothing here reads the clock, the preferences or a store.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/AnswerJudge.h"
#include "study/Grade.h"
#include "study/GrammarJudge.h"
#include "study/ReviewQueue.h"

namespace lexivo {

// How the review asks: the card turned by a tap, or the Spanish typed and judged first.
enum class ReviewMode { Flip, Type };

class ReviewSession {
public:
    // What a key of the review stands for: each is a button's action, but for Erase (the
    // typed answer's last letter), SwitchMode (a tap on the other word of the switch) and
    // Ignore (the review takes the key so that nothing under it acts, and does nothing).
    enum class Action { Turn, Grade, Undo, StudyMore, Speak, Star, SwitchMode, Erase, Ignore };
    struct Command {
        Action action;
        Grade grade = Grade::Good;  // for Action::Grade
        bool operator==(const Command&) const = default;
    };
    // A key as the review tells keys apart: a few named ones, else the character it types
    // (lower case), and whether it came as typed text rather than as a key press.
    struct ReviewKey {
        enum class Name { Character, Tab, Return, Backspace, Undo, Other };
        Name name = Name::Other;
        char character = 0;
        bool typed = false;
    };

    static constexpr int kStudyMoreWords = 10;

    explicit ReviewSession(ReviewMode mode = ReviewMode::Flip);

    // Waiting for the learner's progress: no card until start().
    void startLoading(WallTime now);
    // `grammar` (read off the screen's thread with the progress) judges articles, other forms
    // and accents; without it (null: missing or damaged) the review goes on without them.
    void start(ReviewQueue queue, const GrammarTables* grammar = nullptr);
    bool loading() const { return loading_; }

    ReviewMode mode() const { return mode_; }
    // The current card starts again, unturned, in `mode`; nothing is graded.
    void setMode(ReviewMode mode);

    const ReviewQueue& queue() const { return queue_; }
    // The queue is done (or empty while loading).
    bool finished() const { return queue_.finished(); }
    // The English word on the current card; only while !finished().
    const std::string& current() const { return queue_.current(); }
    bool turned() const { return turned_; }
    // A Type card waits for its answer.
    bool answering() const { return mode_ == ReviewMode::Type && !turned_ && !queue_.finished(); }

    // Turns the current card once; a Type card's answer is judged first. False when nothing
    // turned (turned already, no card).
    bool turn(const GrammarJudge::Options& judging);
    // Typed text into the answer: control characters are left out, bad bytes become U+FFFD,
    // and nothing past AnswerJudge::kMaxAnswerBytes is taken (cut at a letter's end). False
    // when nothing changed.
    bool type(std::string_view text);
    // The answer's last letter (a whole user-perceived character) taken away.
    bool erase();
    const std::string& typed() const { return typed_; }
    // The check of the typed answer, until the next card.
    const std::optional<GrammarJudge::Judgement>& judgement() const { return judgement_; }
    // The current card's Spanish as its turned side shows it: a noun with its article
    // ("la casa"), the answer the judgement held the typed text against in Type mode.
    std::string shownAnswer() const;
    // The grade Return takes on a turned card: the judgement's in Type mode, Good in Flip.
    Grade suggestedGrade() const { return judgement_ ? judgement_->suggested : Grade::Good; }
    // A typed answer the judge could not judge suggests nothing: the learner grades it.
    bool unjudged() const { return judgement_ && judgement_->verdict == AnswerJudge::Verdict::Unjudged; }

    // Grades the turned card and moves on: the grade to record, or nothing when the card is
    // not turned. The word's new memory is the queue's (memoryOf).
    std::optional<WordGrade> grade(Grade grade, WallTime now);
    // Takes back the sitting's latest grade: the word whose grade to take back from the record.
    std::optional<std::string> undo();
    // The store kept another memory for the word than the sitting planned (ReviewQueue::settle).
    void settle(const std::string& english, const WordMemory& planned, const WordMemory& kept) {
        queue_.settle(english, planned, kept);
    }
    // Up to kStudyMoreWords more new words once the queue is done: how many came.
    int studyMore();

    // What a key asks for in the sitting's present state, or nothing when the review leaves the
    // key alone (Escape, and while answering, what types). The one table of the review's keys.
    std::optional<Command> actionFor(const ReviewKey& key) const;

    // The summary card's four lines when the queue is done: cards reviewed, the share
    // remembered (not graded Again), the words due tomorrow, and the reviews held back or due
    // in other words.
    std::array<std::string, 4> summaryLines(WallTime now) const;
    // The words graded Again in this sitting (grades taken back left out), each once, in the
    // order first missed: the summary lists them.
    std::vector<std::string> missedWords() const;
    // Whether the current card is a word never studied: its front says how to turn it.
    bool currentIsNew() const;

private:
    void nextCard();

    ReviewQueue queue_;
    ReviewMode mode_;
    bool loading_ = false;
    bool turned_ = false;
    std::string typed_;
    std::optional<GrammarJudge::Judgement> judgement_;
    const GrammarTables* grammar_ = nullptr;
    std::vector<WordGrade> grades_;  // the sitting's grades not taken back, in order
};

}  // namespace lexivo
