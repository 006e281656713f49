#pragma once
// The review panel: today's words one card at a time, in one of two ways the learner chooses
// with the small "Flip | Type" switch in the top right corner (or Tab), kept as the preference
// reviewMode ("flip", the default, or "type"):
//
// - Flip: a card in the flash cards' style shows the English word; a tap or Space turns it,
//   with the flash card's flip, to the Spanish word.
// - Type: the card shows the English word above a field that takes the Spanish answer from the
//   keyboard (typed text, so dead keys and compose give accented letters) and from a row of
//   accent keys (á é í ó ú ü ñ ¿ ¡). Return or a tap on the card checks it (GrammarJudge): the
//   card turns to the Spanish word, large (a noun with its article), with the English word
//   small under it and what was typed against the answer, letter by letter (or, when the two
//   share little, the typed word struck through above the answer), then a line on what the
//   judge saw ("with its article: la casa", "also right · this card asks for saber", "tu is
//   another word: tú"); the grade the answer earns is suggested (Good right, Hard right but for
//   the accents or Good when the preference ignoreAccents is on, Hard for a noun without its
//   article while articlesAsked is on, Again wrong) and its button stands out. On a tablet the
//   card, the field, the accent row and the grade row stand together as one block.
//
// Four buttons then grade the card (Again, Hard, Good, Easy), each saying when the word comes
// back ("today" for Again: later in this sitting, and first in any review of the day). The
// words come from ReviewQueue (the day's failed words, due words, then new ones up to the
// day's limit); each grade is recorded. A small Undo button at the top left takes back the
// sitting's grades, latest first. At the end a summary card says how many cards were reviewed,
// the share not graded Again, how many words fall due tomorrow and how many the day's cap holds
// back, and a button below it brings 10 more new words (for today only); above that button, a
// Verbs button (or V) opens the verb drill when the main screen has given it the way. While
// the progress is not being written, or could not be read, a red line above the card says so.
// Done or Escape closes the panel.
//
// The words come from the learner's choice (the preference studyChoice: all words, a letter
// group, the starred or the hardest words), new words in the order of the preference
// newWordOrder (the most used first for a new learner). A star in the card's top left corner
// marks the word, kept at once in the progress store (* does the same).
//
// Keys: Space turns the card (Flip); 1 to 4 grade it (Again, Hard, Good, Easy) and Return takes
// the suggested grade (Good in Flip); U and Ctrl+Z undo; + brings more new words; each through
// the action of the button it stands for. Tab switches Flip / Type; S says the word. While an
// answer is being typed, letters, digits, spaces and + type (Ctrl+Z still undoes).
//
// The rules of the sitting (the card turned, the typed answer and its judgement, grading, undo,
// study more, which key does what) are study/ReviewSession's; the panel builds the views, hands
// it every tap and key, shows what it says and records what it grades.

#include "storage/ProgressReader.h"
#include "storage/StudyPreferences.h"
#include "study/AnswerJudge.h"
#include "study/ReviewQueue.h"
#include "study/ReviewSession.h"
#include "study/StudyChoice.h"
#include "study/StudyPlan.h"
#include "ui/kit/UIButton.h"
#include "ui/kit/UILabel.h"
#include "ui/kit/UITextField.h"
#include "ui/panels/AnswerBlock.h"
#include "ui/panels/AnswerDiffView.h"
#include "ui/panels/GradeRow.h"
#include "ui/panels/MissedWordsView.h"
#include "ui/panels/StarredWords.h"
#include "ui/panels/StudyCard.h"
#include "ui/panels/StudyTopRow.h"
#include "ui/panels/SummaryCard.h"
#include "ui/widgets/AccentRow.h"
#include "ui/widgets/AnswerField.h"
#include "ui/widgets/BaseC.h"
#include "ui/widgets/MenuButton.h"
#include "ui/widgets/SettingControls.h"
#include "ui/widgets/StarButton.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace lexivo {

class Review : public BaseC {
public:
    using Mode = ReviewMode;

    static constexpr long kTag = 100;
    static constexpr long kCardButtonTag = -31;
    static constexpr long kSpeakerButtonTag = -32;
    static constexpr long kUndoButtonTag = -33;
    static constexpr long kStudyMoreButtonTag = -34;
    static constexpr int kStudyMoreWords = ReviewSession::kStudyMoreWords;
    static constexpr long kStarButtonTag = -35;
    static constexpr long kVerbsButtonTag = -36;
    // The grade buttons' tags: -41 (Again) to -44 (Easy).
    static constexpr long kFirstGradeTag = -41;
    static constexpr long gradeTag(Grade grade) { return kFirstGradeTag - (gradeValue(grade) - 1); }
    static constexpr std::array<const char*, 4> gradeTitles = GradeRow::titles;
    // The switch's two words, in the order of the modes.
    static constexpr std::array<const char*, 2> modeTitles = {"Flip", "Type"};
    static constexpr double flipDuration = 0.3;
    // The preference that sets how many new words a day brings.
    static constexpr const char* kNewWordsPerDayKey = StudyPreferences::kNewWordsPerDayKey;
    // The preference that keeps the way of reviewing: "flip" or "type".
    static constexpr const char* kReviewModeKey = StudyPreferences::kReviewModeKey;
    // The preference that forgives accents left off in Type mode (a bool).
    static constexpr const char* kIgnoreAccentsKey = StudyPreferences::kIgnoreAccentsKey;
    // The preferences of the order of new words and of what to study.
    static constexpr const char* kNewWordOrderKey = StudyPreferences::kNewWordOrderKey;
    static constexpr const char* kStudyChoiceKey = StudyPreferences::kStudyChoiceKey;

    using UIView::init;
    // The sitting records through `recorder`, the store's owner, and reads its progress from it;
    // without one (views tested alone) nothing is studied and nothing kept.
    void init(CGRect frame, ProgressRecorder* recorder);
    // A sitting of `choice` instead of the learner's kept one (the word table's letter), with
    // `firstWord` (the table's selected row) as its first card when one is given.
    void init(CGRect frame, StudyChoice choice, std::optional<std::string> firstWord, ProgressRecorder* recorder);
    void initWithFrame(CGRect frame) override;

    // The card's action: turns it over once, to the Spanish word; in Type mode it checks the
    // answer first.
    void turnCard(UIButton& sender);
    // The speaker's action: says the word on the side that is up.
    void speakWord(UIButton& sender);
    // The grade buttons' action.
    void gradeCard(UIButton& sender);
    // The accent keys' action: types the key's letter.
    void typeAccent(UIButton& sender);
    // The Undo button's action: the latest grade of the sitting taken back.
    void undoGrade(UIButton& sender);
    // The summary's "10 more new words".
    void studyMore(UIButton& sender);
    // Shows or hides the line saying that progress is not being written, as the recorder says.
    void showSavingState();
    // The learner's progress changed by other means (a sync pass took in another machine's
    // grades): the queue is read again, the sitting going on from what the store now holds.
    void progressChanged();
    // The store kept another memory for the word than the sitting planned: the sitting takes it.
    void settle(const std::string& english, const WordMemory& planned, const WordMemory& kept);
    // The star's action: stars or unstars the word on the card.
    void toggleStar(UIButton& sender);
    // What the summary's Verbs button (and V there) opens: the verb drill, set by the main screen.
    void setVerbsAction(std::function<void()> action) { verbsAction_ = std::move(action); }
    void openVerbs(UIButton& sender);

    bool keyDown(Key key) override;
    bool typeText(std::string_view text) override;
    bool pasteText(std::string_view text) override;
    // Typed text is wanted while a Type card waits for its answer.
    bool wantsTextInput() const override { return session_.answering(); }

    // Today's limit of new words: the preference newWordsPerDay (or the default) and the
    // words added today by study more.
    int newWordsPerDay() const;
    // The new words study more has added on the learner's day of `now` (in this run).
    static int extraNewWordsOn(WallTime now);
    // Forgets them, as a new run would.
    static void forgetExtraNewWords();
    // The preference newWordOrder; nothing while the learner has not chosen.
    static std::optional<ReviewQueue::NewWordOrder> newWordOrderPreference();
    // The preference studyChoice, or all words.
    static StudyChoice studyChoice();

    const ReviewSession& session() const { return session_; }
    Mode mode() const { return session_.mode(); }
    const ReviewQueue& queue() const { return session_.queue(); }
    bool cardTurned() const { return session_.turned(); }
    // The answer typed so far (Type mode).
    const std::string& typedAnswer() const { return session_.typed(); }
    // The last check of a typed answer, until the next card.
    const std::optional<GrammarJudge::Judgement>& judgement() const { return session_.judgement(); }
    // The grade Return takes on a turned card: the judgement's in Type mode, Good in Flip.
    Grade suggestedGrade() const { return session_.suggestedGrade(); }

    const std::shared_ptr<UIView>& card() const { return card_.view(); }
    const std::shared_ptr<UILabel>& wordLabel() const { return word_; }
    const std::shared_ptr<UILabel>& englishLabel() const { return english_; }
    const std::shared_ptr<AnswerDiffView>& diffView() const { return diff_; }
    // The checked card's line under the letters: "with its article: la casa", "also right ·
    // this card asks for saber", "tu is another word: tú".
    const std::shared_ptr<UILabel>& noteLabel() const { return note_; }
    const std::shared_ptr<UIButton>& cardButton() const { return card_.button(); }
    const std::shared_ptr<UIButton>& speakerButton() const { return card_.speaker(); }
    const std::shared_ptr<StarButton>& starButton() const { return star_; }
    const StarredSet& starredWords() const { return starred_; }
    const std::shared_ptr<UILabel>& countLabel() const { return top_.count(); }
    const std::shared_ptr<SegmentedChoice>& modeSwitch() const { return switch_; }
    const std::shared_ptr<UIButton>& undoButton() const { return top_.undo(); }
    const std::shared_ptr<UILabel>& warningLabel() const { return top_.warning(); }
    const std::shared_ptr<MenuButton>& studyMoreButton() const { return studyMore_; }
    const std::shared_ptr<MenuButton>& verbsButton() const { return verbs_; }
    const std::shared_ptr<AnswerField>& answerField() const { return answer_.field(); }
    const std::shared_ptr<AccentRow>& accentRow() const { return answer_.accents(); }
    const std::array<std::shared_ptr<MenuButton>, 4>& gradeButtons() const { return grades_.buttons(); }
    const std::array<std::shared_ptr<UILabel>, 4>& intervalLabels() const { return grades_.intervals(); }
    const std::shared_ptr<SummaryCard>& summaryCard() const { return summary_; }
    const std::vector<std::shared_ptr<UILabel>>& summaryLines() const { return summary_->lines(); }
    // The words missed in the sitting, under the summary.
    const std::shared_ptr<MissedWordsView>& missedWords() const { return missed_; }
    // "tap or Space to turn", under the front of a new card in Flip mode.
    const std::shared_ptr<UILabel>& turnHint() const { return turnHint_; }
    static constexpr const char* kTurnHint = "tap or Space to turn";

private:
    // Asks ProgressReader for the learner's progress: at once without a recorder, else on a
    // worker, the panel empty until it comes.
    void loadQueue();
    void takeProgress(const ProgressReader::Reading& reading, const StudyPlan::Settings& settings, WallTime now,
                      const GrammarTables* grammar);
    void buildTopRow(double W);
    void buildModeSwitch(double W);
    void buildCard(double W);
    void buildAnswerArea();
    void buildGradeButtons(double W);
    // The field, the accent row, the grade row and its intervals, the grade row at `gradeTop`.
    void placeAnswerBlock(double gradeTop);
    void buildSummary(double W);
    // Places the card and what is in it: a shorter card in Type mode, the field and the accent
    // row under it.
    void layoutCard();
    void layoutCardContent(bool typedAndTurned);
    // Shows the current card unturned in the current mode, or the summary when the queue is done.
    void showNext();
    void showSummary();
    // The summary card's figures, which the words' memories make.
    void showSummaryLines();
    void setMode(Mode mode);
    void showGradeButtons();
    void showSuggestion();
    // The checked Type card's other side: the Spanish word, the English word and the letters.
    void showCheckedAnswer();
    void appendTyped(std::string_view text);
    void removeLastTyped();
    // A key's command from the session, run as a tap on the control it stands for.
    void run(const ReviewSession::Command& command);

    ProgressRecorder* recorder_ = nullptr;
    std::optional<StudyChoice> choice_;
    std::optional<std::string> firstWord_;
    StarredSet starred_;
    ReviewSession session_;
    std::optional<std::string> readProblem_;     // why the progress could not be read
    std::optional<std::string> grammarProblem_;  // why the grammar tables could not be read
    double cardTop_ = 0;
    double gradeTop_ = 0;
    double cardSide_ = 0;
    StudyTopRow top_;
    std::shared_ptr<SegmentedChoice> switch_;
    std::shared_ptr<MenuButton> studyMore_;
    std::shared_ptr<MenuButton> verbs_;  // above study more, on the summary
    std::function<void()> verbsAction_;
    StudyCard card_;
    std::shared_ptr<UILabel> word_;
    std::shared_ptr<UILabel> english_;
    std::shared_ptr<AnswerDiffView> diff_;
    std::shared_ptr<UILabel> note_;
    AnswerBlock answer_;
    std::shared_ptr<StarButton> star_;
    GradeRow grades_;
    std::shared_ptr<SummaryCard> summary_;
    std::shared_ptr<MissedWordsView> missed_;
    std::shared_ptr<UILabel> turnHint_;
};

}  // namespace lexivo
