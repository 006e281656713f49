#pragma once
// The review panel: today's words one card at a time. A card in the flash cards' style shows
// the English word; a tap or Space turns it, with the flash card's flip, to the Spanish word,
// and four buttons grade it (Again, Hard, Good, Easy), each showing the interval it would give.
// The words come from ReviewQueue (due words, then new ones up to the day's limit); each grade
// is recorded. A small Undo button at the top left takes back the sitting's grades, latest
// first. At the end a summary card says how many cards were reviewed, the share not graded
// Again, how many words fall due tomorrow and how many the day's cap holds back, and a button
// below it brings 10 more new words (for today only). While the progress is not being written
// a red line above the card says so. Done or Escape closes the panel.
//
// Keys: Space turns the card; 1 to 4 grade it (Again, Hard, Good, Easy) and Return is Good;
// U and Ctrl+Z undo; + brings more new words; each through the action of the button it stands
// for.

#include "storage/StudyPreferences.h"
#include "study/ReviewQueue.h"
#include "ui/kit/UIButton.h"
#include "ui/kit/UILabel.h"
#include "ui/widgets/BaseC.h"
#include "ui/widgets/MenuButton.h"

#include <array>
#include <memory>
#include <optional>

namespace lexivo {

class Review : public BaseC {
public:
    static constexpr long kTag = 100;
    static constexpr long kCardButtonTag = -31;
    static constexpr long kSpeakerButtonTag = -32;
    static constexpr long kUndoButtonTag = -33;
    static constexpr long kStudyMoreButtonTag = -34;
    static constexpr int kStudyMoreWords = 10;
    // The grade buttons' tags: -41 (Again) to -44 (Easy).
    static constexpr long kFirstGradeTag = -41;
    static constexpr long gradeTag(Grade grade) { return kFirstGradeTag - (gradeValue(grade) - 1); }
    static constexpr std::array<const char*, 4> gradeTitles = {"Again", "Hard", "Good", "Easy"};
    static constexpr double flipDuration = 0.3;
    // The preference that sets how many new words a day brings.
    static constexpr const char* kNewWordsPerDayKey = StudyPreferences::kNewWordsPerDayKey;

    void initWithFrame(CGRect frame) override;

    // The card's action: turns it over once, to the Spanish word.
    void turnCard(UIButton& sender);
    // The speaker's action: says the word on the side that is up.
    void speakWord(UIButton& sender);
    // The grade buttons' action.
    void gradeCard(UIButton& sender);
    // The Undo button's action: the latest grade of the sitting taken back.
    void undoGrade(UIButton& sender);
    // The summary's "10 more new words".
    void studyMore(UIButton& sender);
    // Shows or hides the line saying that progress is not being written, as the recorder says.
    void showSavingState();

    // Space turns the card, 1 to 4 grade it (as keys, or typed), Return is Good, S says the word.
    bool keyDown(Key key) override;
    bool typeText(std::string_view text) override;

    // Today's limit of new words: the preference newWordsPerDay (or the default) and the
    // words added today by study more.
    static int newWordsPerDay();
    // The new words study more has added on the learner's day of `now` (in this run).
    static int extraNewWordsOn(WallTime now);
    // Forgets them, as a new run would.
    static void forgetExtraNewWords();

    const ReviewQueue& queue() const { return *queue_; }
    bool cardTurned() const { return turned_; }
    const std::shared_ptr<UIView>& card() const { return card_; }
    const std::shared_ptr<UILabel>& wordLabel() const { return word_; }
    const std::shared_ptr<UIButton>& speakerButton() const { return speaker_; }
    const std::shared_ptr<UILabel>& countLabel() const { return count_; }
    const std::array<std::shared_ptr<MenuButton>, 4>& gradeButtons() const { return grades_; }
    const std::array<std::shared_ptr<UILabel>, 4>& intervalLabels() const { return intervals_; }
    const std::shared_ptr<UIView>& summaryCard() const { return summary_; }
    const std::shared_ptr<UIButton>& undoButton() const { return undo_; }
    const std::shared_ptr<MenuButton>& studyMoreButton() const { return studyMore_; }
    const std::shared_ptr<UILabel>& warningLabel() const { return warning_; }
    const std::vector<std::shared_ptr<UILabel>>& summaryLines() const { return summaryLines_; }

private:
    void loadQueue();
    void buildCard(double W);
    void buildGradeButtons(double W);
    void buildSummary(double W);
    void buildTopRow(double W);
    // Shows the current card English side up, or the summary when the queue is done.
    void showNext();
    void showSummary();

    std::optional<ReviewQueue> queue_;
    bool turned_ = false;
    double gradeTop_ = 0;
    std::shared_ptr<UILabel> count_;
    std::shared_ptr<UIButton> undo_;
    std::shared_ptr<UILabel> warning_;
    std::shared_ptr<MenuButton> studyMore_;
    std::shared_ptr<UIView> card_;
    std::shared_ptr<UILabel> word_;
    std::shared_ptr<UIButton> speaker_;
    std::array<std::shared_ptr<MenuButton>, 4> grades_;
    std::array<std::shared_ptr<UILabel>, 4> intervals_;
    std::shared_ptr<UIView> summary_;
    std::vector<std::shared_ptr<UILabel>> summaryLines_;
};

}  // namespace lexivo
