#pragma once
// The conjugation drill: the verb forms due today, one card at a time, for the verbs the
// learner reviews (study/VerbDrill). The card asks a verb in a person and a tense, in words a
// learner reads ("tener · to have", "nosotros · pretérito"; the person drawn afresh each time
// the item comes up). The answer is typed as in the review's Type mode: from the keyboard and
// the accent row under the field. Return or a tap on the card checks it: the card turns to the
// form, large, with what was typed against it letter by letter, a line naming the form typed
// when it was another person's or tense's (or the pronoun a -se verb wants), and the tense's
// six forms, the person asked in its own colour. The grade the answer earns stands out among
// the four grade buttons (Again, Hard, Good, Easy, each with when the item comes back); each
// grade is recorded as a verb item's (source "verbs"), and the small Undo button at the top
// left takes the sitting's grades back, latest first. At the end a summary card says how many
// forms were drilled. While progress is not being written, or could not be read, or the verb
// tables could not be read, a red line above the card says so. Done or Escape closes it.
//
// The gear in the top right corner (or the comma key) opens the settings' verb drill page: new
// verb forms a day, the tenses, vosotros; the sitting is made again when it closes.
//
// Keys: 1 to 4 grade the turned card and Return takes the suggested grade; U and Ctrl+Z undo;
// S says the form (the infinitive before the card is turned); while an answer is being typed,
// letters, digits and spaces type (Ctrl+Z still undoes).

#include "storage/ProgressReader.h"
#include "study/ReviewQueue.h"
#include "study/VerbDrill.h"
#include "ui/kit/UIButton.h"
#include "ui/kit/UILabel.h"
#include "ui/kit/UITextField.h"
#include "ui/panels/AnswerBlock.h"
#include "ui/panels/AnswerDiffView.h"
#include "ui/panels/GradeRow.h"
#include "ui/panels/StudyCard.h"
#include "ui/panels/StudyTopRow.h"
#include "ui/panels/SummaryCard.h"
#include "ui/widgets/AccentRow.h"
#include "ui/widgets/AnswerField.h"
#include "ui/widgets/BaseC.h"
#include "ui/widgets/MenuButton.h"

#include <array>
#include <map>
#include <memory>
#include <optional>

namespace lexivo {

class Verbs : public BaseC {
public:
    static constexpr long kTag = 101;
    static constexpr long kCardButtonTag = -61;
    static constexpr long kSpeakerButtonTag = -62;
    static constexpr long kUndoButtonTag = -63;
    static constexpr long kSettingsButtonTag = -64;
    // The grade buttons' tags: -71 (Again) to -74 (Easy).
    static constexpr long kFirstGradeTag = -71;
    static constexpr long gradeTag(Grade grade) { return kFirstGradeTag - (gradeValue(grade) - 1); }
    static constexpr double flipDuration = 0.3;

    using UIView::init;
    // The drill reads its progress from and records through `recorder`, the store's owner;
    // without one (views tested alone) nothing is studied and nothing kept.
    void init(CGRect frame, ProgressRecorder* recorder);
    void initWithFrame(CGRect frame) override;

    // The card's action: checks the typed answer and turns the card.
    void turnCard(UIButton& sender);
    void speakForm(UIButton& sender);
    void gradeCard(UIButton& sender);
    void typeAccent(UIButton& sender);
    void undoGrade(UIButton& sender);
    // The gear's action (and the comma key): the settings' verb drill page over the drill; the
    // sitting is made again from what it leaves.
    void openSettings(UIButton& sender);

    // The store kept another memory for the item than the sitting planned: the sitting takes it.
    void settle(const std::string& key, const WordMemory& planned, const WordMemory& kept);

    bool keyDown(Key key) override;
    bool typeText(std::string_view text) override;
    bool pasteText(std::string_view text) override;
    bool wantsTextInput() const override { return answering(); }

    const ReviewQueue& queue() const { return *queue_; }
    bool cardTurned() const { return turned_; }
    // The item on the card and the person asked, while a card shows.
    std::optional<VerbItem> currentItem() const;
    VerbPerson person() const { return person_; }
    const std::string& typedAnswer() const { return typed_; }
    const std::optional<VerbDrill::Judgement>& judgement() const { return judgement_; }
    Grade suggestedGrade() const { return judgement_ ? judgement_->answer.suggested : Grade::Again; }
    // An answer the judge could not judge suggests nothing: the learner grades it.
    bool unjudged() const { return judgement_ && judgement_->answer.verdict == AnswerJudge::Verdict::Unjudged; }

    const std::shared_ptr<UILabel>& verbLabel() const { return verb_; }
    const std::shared_ptr<UILabel>& askLabel() const { return ask_; }
    const std::shared_ptr<UILabel>& formLabel() const { return form_; }
    const std::shared_ptr<UILabel>& noteLabel() const { return note_; }
    const std::array<std::shared_ptr<UILabel>, kDrillPersonCount>& tenseLabels() const { return table_; }
    const std::shared_ptr<AnswerDiffView>& diffView() const { return diff_; }
    const std::shared_ptr<UILabel>& countLabel() const { return top_.count(); }
    const std::shared_ptr<UIButton>& settingsButton() const { return gear_; }
    const std::shared_ptr<UILabel>& warningLabel() const { return top_.warning(); }
    const std::shared_ptr<AnswerField>& answerField() const { return answer_.field(); }
    const std::array<std::shared_ptr<MenuButton>, 4>& gradeButtons() const { return grades_.buttons(); }
    const std::shared_ptr<SummaryCard>& summaryCard() const { return summary_; }
    const std::vector<std::shared_ptr<UILabel>>& summaryLines() const { return summary_->lines(); }

private:
    // What the worker hands the panel: the sitting, the English of each verb, and why there
    // is nothing to drill when something could not be read.
    struct Loaded;
    void loadQueue();
    void take(const Loaded& loaded);
    void buildTopRow(double W);
    void buildCard(double W);
    void buildAnswerArea();
    void buildGradeButtons(double W);
    void buildSummary(double W);
    void layoutCard();
    void showNext();
    void showCard(const VerbItem& item);
    void showSummary();
    void showAnswer();
    void showTenseTable(const VerbItem& item);
    void showGradeButtons();
    void showWarning();
    bool answering() const;
    void appendTyped(std::string_view text);
    void removeLastTyped();
    const VerbParadigm* paradigmOf(const VerbItem& item) const;

    ProgressRecorder* recorder_ = nullptr;
    VerbDrill::Settings settings_;
    const GrammarTables* tables_ = nullptr;
    std::map<std::string, std::string, std::less<>> english_;  // by verb
    std::optional<ReviewQueue> queue_;
    bool loading_ = false;
    std::optional<std::string> problem_;
    bool turned_ = false;
    VerbPerson person_ = VerbPerson::Yo;
    std::string typed_;
    std::optional<VerbDrill::Judgement> judgement_;
    double cardTop_ = 0;
    double gradeTop_ = 0;
    double cardSide_ = 0;
    StudyTopRow top_;
    std::shared_ptr<UIButton> gear_;
    StudyCard card_;
    std::shared_ptr<UILabel> verb_;
    std::shared_ptr<UILabel> ask_;
    std::shared_ptr<UILabel> form_;
    std::shared_ptr<UILabel> note_;
    std::array<std::shared_ptr<UILabel>, kDrillPersonCount> table_;
    std::shared_ptr<AnswerDiffView> diff_;
    AnswerBlock answer_;
    GradeRow grades_;
    std::shared_ptr<SummaryCard> summary_;
};

}  // namespace lexivo
