/*
 * Holds the state of one review sitting on top of a ReviewQueue, which owns the cards, their order
 * and the memory steps. A card goes from unturned to turned to graded: text is taken only before
 * the turn, a grade only after it, and nextCard() resets the per-card state whenever the current
 * card may have changed. The list of grades runs in step with the queue's own undo steps, so
 * grade() and undo() must change both together. actionFor() only translates a key into a command;
 * the caller then has to run it.
 */
#include "study/ReviewSession.h"

#include <algorithm>
#include <cstdio>

#include "study/CatalogueWords.h"
#include "vocabulary/UnicodeText.h"

namespace lexivo {
namespace {

using Action = ReviewSession::Action;
using Command = ReviewSession::Command;
using Name = ReviewSession::ReviewKey::Name;

// Typed text as the answer takes it: no control characters (a replay or a paste may carry
// them), valid UTF-8.
std::string typable(std::string_view text) {
    std::string out;
    // The text is repaired before the filter, byte by byte. The cast matters: where char is
    // signed, the bytes of "ñ" are negative and would be dropped as control characters.
    for (const char c : UnicodeText::repairedUtf8(text))
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out.push_back(c);
    return out;
}

std::string plural(int n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); }

// A character key's action on a card that is not waiting for its answer.
std::optional<Command> characterAction(char c, bool typed, bool turned, bool finished) {
    // The digit is cast straight to Grade, so this relies on the grades being numbered 1 to 4. On
    // an unturned card, "3" is swallowed.
    if (c >= '0' && c <= '9') {
        // Every digit is taken: 1 to 4 grade a turned card.
        if (turned && c >= '1' && c <= '4') return Command{Action::Grade, static_cast<Grade>(c - '0')};
        return Command{Action::Ignore};
    }
    switch (c) {
        case 'u': return Command{Action::Undo};
        case '+': return Command{finished ? Action::StudyMore : Action::Ignore};
        case '*': return Command{Action::Star};
        default: break;
    }
    // Space and S work as keys only: typed text does not turn the card or speak.
    if (typed) return Command{Action::Ignore};
    if (c == ' ') return Command{Action::Turn};
    if (c == 's') return Command{Action::Speak};
    return std::nullopt;
}

}  // namespace

// An empty queue counts as finished, so current() must not be called until start() brings cards.
ReviewSession::ReviewSession(ReviewMode mode) : queue_({}, {}, {}, WallTime{}), mode_(mode) {}

void ReviewSession::startLoading(WallTime now) {
    loading_ = true;
    queue_ = ReviewQueue({}, {}, {}, now);
    nextCard();
}

void ReviewSession::start(ReviewQueue queue, const GrammarTables* grammar) {
    loading_ = false;
    // The pointer is kept, not owned: the tables must outlive their use here.
    grammar_ = grammar;
    queue_ = std::move(queue);
    grades_.clear();
    nextCard();
}

void ReviewSession::nextCard() {
    turned_ = false;
    typed_.clear();
    judgement_.reset();
}

void ReviewSession::setMode(ReviewMode mode) {
    mode_ = mode;
    nextCard();
}

bool ReviewSession::turn(const GrammarJudge::Options& judging) {
    if (turned_ || queue_.finished()) return false;
    if (mode_ == ReviewMode::Type)
        judgement_ = GrammarJudge(judging, grammar_)
                         .judge(typed_, queue_.current(), AnswerJudge::catalogueAnswers(queue_.current()));
    turned_ = true;
    return true;
}

std::string ReviewSession::shownAnswer() const {
    if (queue_.finished()) return "";
    if (judgement_) return judgement_->answer;
    return GrammarJudge::shownAnswer(grammar_, queue_.current(), spanishFor(queue_.current()));
}

bool ReviewSession::type(std::string_view text) {
    if (!answering()) return false;
    std::string add = typable(text);
    // Past the judge's limit nothing more is taken: the answer is wrong whatever follows.
    const std::size_t room = AnswerJudge::kMaxAnswerBytes - std::min(typed_.size(), AnswerJudge::kMaxAnswerBytes);
    // The cut backs up to a whole letter: with 2 bytes of room, "añ" (3 bytes) is cut to "a". The
    // min() above keeps the unsigned subtraction from wrapping.
    if (add.size() > room) add.resize(UnicodeText::boundaryAtOrBefore(add, room));
    if (add.empty()) return false;
    typed_ += add;
    return true;
}

bool ReviewSession::erase() {
    if (!answering() || typed_.empty()) return false;
    // One byte less lands inside or just before the last letter, and the boundary search moves
    // back to its start: "niñ" is 4 bytes, 3 falls within "ñ", so "ni" stays.
    typed_.resize(UnicodeText::boundaryAtOrBefore(typed_, typed_.size() - 1));
    return true;
}

std::optional<WordGrade> ReviewSession::grade(Grade grade, WallTime now) {
    if (!turned_ || queue_.finished()) return std::nullopt;
    WordGrade graded = queue_.grade(grade, now);
    grades_.push_back(graded);
    nextCard();
    return graded;
}

std::optional<std::string> ReviewSession::undo() {
    auto english = queue_.undo();
    if (english) {
        if (!grades_.empty()) grades_.pop_back();
        // The card that comes back is unturned with its answer cleared, so it must be turned again
        // before it can be graded.
        nextCard();
    }
    return english;
}

int ReviewSession::studyMore() {
    if (!queue_.finished()) return 0;
    const int added = queue_.addNewWords(kStudyMoreWords);
    nextCard();
    return added;
}

std::optional<Command> ReviewSession::actionFor(const ReviewKey& key) const {
    if (key.name == Name::Tab) return Command{Action::SwitchMode};
    // Checked before the character table, so that a "u" or "3" belongs to the answer instead of
    // undoing or grading.
    if (answering()) {
        // Letters, digits and spaces arrive as typed text; their key events are left alone.
        switch (key.name) {
            case Name::Return: return Command{Action::Turn};
            case Name::Backspace: return Command{Action::Erase};
            case Name::Undo: return Command{Action::Undo};
            default: return std::nullopt;
        }
    }
    switch (key.name) {
        case Name::Character: return characterAction(key.character, key.typed, turned_, queue_.finished());
        case Name::Undo: return Command{Action::Undo};
        case Name::Return:
            // An unjudged answer has no grade to suggest, so Return is swallowed and a digit must
            // grade the card.
            if (turned_ && !unjudged()) return Command{Action::Grade, suggestedGrade()};
            return Command{Action::Ignore};
        default: return std::nullopt;
    }
}

std::vector<std::string> ReviewSession::missedWords() const {
    std::vector<std::string> missed;
    for (const auto& graded : grades_)
        if (graded.grade == Grade::Again && std::find(missed.begin(), missed.end(), graded.english) == missed.end())
            missed.push_back(graded.english);
    return missed;
}

bool ReviewSession::currentIsNew() const {
    return !queue_.finished() && queue_.memoryOf(queue_.current()).state == MemoryState::New;
}

std::array<std::string, 4> ReviewSession::summaryLines(WallTime now) const {
    const int reviewed = queue_.reviewed();
    std::array<std::string, 4> lines;
    lines[0] = reviewed > 0 ? "Reviewed " + plural(reviewed, " card", " cards") : std::string("All done for today");
    if (reviewed > 0) {
        char share[64];
        // The guard on reviewed prevents a division by zero. With 7 of 9 not graded Again, 77.8 is
        // shown as "78 % remembered".
        std::snprintf(share, sizeof share, "%.0f %% remembered", 100.0 * queue_.notAgain() / reviewed);
        lines[1] = share;
    }
    lines[2] = plural(queue_.dueTomorrow(now), " word", " words") + " due tomorrow";
    const int held = queue_.heldBack();
    const int elsewhere = queue_.dueElsewhere();
    std::string last;
    // Held back reviews take precedence: with 3 held and 5 elsewhere, only the 3 are told. With
    // neither, the line stays empty.
    if (held > 0) last = plural(held, " review", " reviews") + " held back for the next days";
    else if (elsewhere > 0) {
        last = "+";  // appended: GCC 12 warns wrongly on "+" + string
        last += std::to_string(elsewhere);
        last += " due in other words";
    }
    lines[3] = std::move(last);
    return lines;
}

}  // namespace lexivo
