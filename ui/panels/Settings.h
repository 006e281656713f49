#pragma once
// The settings panel, opened by the main screen's gear button or the comma key: one row each
// for new words a day (0 to 200), reviews a day (10 to 9999), the desired retention (70 to 97 %,
// with the reviews a day it would bring over the next 30 days, estimated on a worker from the
// learner's own words; every word is scheduled again with it at once), the review's mode (Flip / Type),
// whether a missing accent is forgiven, the order of new words (Most used first / Shuffled),
// what the review takes (all words, starred, hardest, a letter), the Spanish voice (es / es-419), speaking each side of
// a flash card as it turns up, and speaking typed answers; and, once one is set, the folder the
// progress syncs through (read only); and "Memory ›" at the title's right, which opens the
// memory model's panel (MemoryModelPanel). Every change is written to the
// preferences at once (and so holds at the next launch); the speech settings in force change
// with it. Done or Escape closes the panel (BaseC).

#include "study/VerbItem.h"
#include "ui/kit/UIButton.h"
#include "ui/kit/UILabel.h"
#include "ui/panels/MemoryModelPanel.h"
#include "ui/widgets/BaseC.h"
#include "ui/widgets/OptionStepper.h"
#include "ui/widgets/SettingControls.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lexivo {

class Settings : public BaseC {
public:
    static constexpr long kTag = 100;
    static constexpr double kControlWidth = 140;

    // The verb drill's page, opened from the drill: new verb forms a day (0 to 100), the tenses
    // drilled (sets that each add to the one before) and vosotros, titled "Verb drill".
    enum class Page { Main, VerbDrill };
    using UIView::init;
    // The estimate reads the progress, and the retention and the memory model's choice are
    // kept, through `recorder`, the store's owner (none: nothing studied).
    void init(CGRect frame, ProgressRecorder* recorder);
    void init(CGRect frame, Page page, ProgressRecorder* recorder);
    void initWithFrame(CGRect frame) override;
    // M opens the memory model's panel as its line does; the rest as BaseC takes them.
    bool keyDown(Key key) override;

    const std::shared_ptr<NumberStepper>& newWordsStepper() const { return newWords_; }
    const std::shared_ptr<NumberStepper>& reviewsStepper() const { return reviews_; }
    const std::shared_ptr<NumberStepper>& retentionStepper() const { return retention_; }
    // "about 35 reviews a day" beside the retention, once estimated.
    const std::shared_ptr<UILabel>& workloadLabel() const { return workload_; }
    const std::shared_ptr<SegmentedChoice>& reviewModeChoice() const { return reviewMode_; }
    const std::shared_ptr<SegmentedChoice>& accentsChoice() const { return accents_; }
    const std::shared_ptr<SegmentedChoice>& articlesChoice() const { return articles_; }
    const std::shared_ptr<OptionStepper>& newWordOrderChoice() const { return newWordOrder_; }
    const std::shared_ptr<OptionStepper>& studyChoiceStepper() const { return studyChoice_; }
    const std::shared_ptr<SegmentedChoice>& voiceChoice() const { return voice_; }
    const std::shared_ptr<SegmentedChoice>& speakOnFlipChoice() const { return speakOnFlip_; }
    const std::shared_ptr<SegmentedChoice>& speakTypedChoice() const { return speakTyped_; }
    const std::shared_ptr<NumberStepper>& newVerbFormsStepper() const { return newVerbForms_; }
    const std::shared_ptr<OptionStepper>& verbTensesChoice() const { return verbTenses_; }
    const std::shared_ptr<SegmentedChoice>& vosotrosChoice() const { return vosotros_; }
    // Each row's title (its first line, when it is set on two).
    const std::vector<std::shared_ptr<UILabel>>& rowLabels() const { return labels_; }
    // The second lines of titles too long for one.
    const std::vector<std::shared_ptr<UILabel>>& secondLines() const { return secondLines_; }
    // The sync folder's line; none while no folder is set.
    const std::shared_ptr<UILabel>& syncFolderLabel() const { return syncFolder_; }
    // The memory model's link, and the panel it opened (none before).
    const std::shared_ptr<UIButton>& memoryModelButton() const { return memoryModel_; }
    const std::shared_ptr<MemoryModelPanel>& memoryModelPanel() const { return memoryModelPanel_; }
    void memoryModelTapped(UIButton& sender);
    static constexpr long kMemoryModelTag = 150;

    // The values "+" and "−" step through.
    static std::vector<int> newWordSteps();
    static std::vector<int> reviewSteps();
    static std::vector<int> newVerbFormSteps();
    // The tenses the verb drill may take, each set the one before and more.
    struct TenseSet {
        const char* name;
        std::vector<DrillTense> tenses;
    };
    static const std::vector<TenseSet>& tenseSets();

private:
    CGRect addRow(const char* title, double controlWidth = kControlWidth);
    void placeTitle(const std::string& title, double top, double width);
    CGRect addWideRow(const char* title);
    std::shared_ptr<SegmentedChoice> addChoice(const char* title, const std::vector<std::string>& options,
                                               std::size_t chosen);
    std::shared_ptr<NumberStepper> addStepper(const char* title, std::vector<int> steps, int value);
    // A row whose control is wider than the others, for options with longer names.
    std::shared_ptr<OptionStepper> addOptions(const char* title, std::vector<std::string> options, std::size_t chosen);
    void buildStudyRows();
    void buildRetentionRow(double retention);
    // Estimates the reviews a day at the stepper's retention on a worker, reading the learner's
    // words first if they are not read yet.
    void estimateWorkload();
    void buildSpeechRows();
    void buildChoiceRows();
    void buildVerbRows();
    void buildSyncRow(const std::string& folder);
    void buildMemoryModelLink();

    Page page_ = Page::Main;
    ProgressRecorder* recorder_ = nullptr;
    double left_ = 16;
    double width_ = 0;
    double nextTop_ = 0;
    double rowHeight_ = 50;
    std::shared_ptr<NumberStepper> newWords_;
    std::shared_ptr<NumberStepper> reviews_;
    std::shared_ptr<NumberStepper> retention_;
    std::shared_ptr<UILabel> workload_;
    struct LearnerWords;
    std::shared_ptr<const LearnerWords> learnerWords_;  // read once, on the first estimate
    std::uint64_t estimates_ = 0;                       // the latest asked for: an older one is not shown
    std::shared_ptr<SegmentedChoice> reviewMode_;
    std::shared_ptr<SegmentedChoice> accents_;
    std::shared_ptr<SegmentedChoice> articles_;
    std::shared_ptr<OptionStepper> newWordOrder_;
    std::shared_ptr<OptionStepper> studyChoice_;
    std::shared_ptr<SegmentedChoice> voice_;
    std::shared_ptr<SegmentedChoice> speakOnFlip_;
    std::shared_ptr<SegmentedChoice> speakTyped_;
    std::shared_ptr<NumberStepper> newVerbForms_;
    std::shared_ptr<OptionStepper> verbTenses_;
    std::shared_ptr<SegmentedChoice> vosotros_;
    std::vector<std::shared_ptr<UILabel>> labels_;
    std::vector<std::shared_ptr<UILabel>> secondLines_;
    std::shared_ptr<UILabel> syncFolder_;
    std::shared_ptr<UIButton> memoryModel_;
    std::shared_ptr<MemoryModelPanel> memoryModelPanel_;
};

}  // namespace lexivo
