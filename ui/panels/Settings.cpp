#include "ui/panels/Settings.h"

#include "storage/NSUserDefaults.h"
#include "storage/ProgressReader.h"
#include "storage/ProgressRecorder.h"
#include "storage/StudyPreferences.h"
#include "storage/SyncPreferences.h"
#include "storage/VerbDrillPreferences.h"
#include "study/CatalogueWords.h"
#include "study/MemoryModel.h"
#include "study/WorkloadForecast.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/panels/MemoryModelPanel.h"
#include "ui/panels/Pronunciation.h"
#include "ui/panels/Review.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/FittedText.h"

#include <algorithm>
#include <cmath>

namespace lexivo {
namespace {

constexpr double kTop = 20;
constexpr double kTitleHeight = 44;
constexpr double kRowHeight = 50;
constexpr double kControlHeight = 36;
constexpr double kMaxWidth = 480;
constexpr int kRows = 11;
// The memory model's link, at the right of the title (whose text is centred), where it moves
// no row.
constexpr double kMemoryModelWidth = 84;
constexpr double kWideControlWidth = 196;
constexpr double kTitleSize = 17;
// The narrowest a stepper gets for its title to stay on one line: its buttons and "97 %".
constexpr double kNarrowStepperWidth = 116;

NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }

}  // namespace

std::vector<int> Settings::newWordSteps() {
    std::vector<int> steps;
    // Both bounds count: 0 to 200 gives 0, 5, 10 and so on up to 200. A highest that is not a
    // whole number of fives above lowest would be left out.
    for (int n = StudyPreferences::kNewWordsPerDay.lowest; n <= StudyPreferences::kNewWordsPerDay.highest; n += 5)
        steps.push_back(n);
    return steps;
}

std::vector<int> Settings::newVerbFormSteps() {
    std::vector<int> steps = {0, 2};
    for (int n = 5; n <= VerbDrillPreferences::kNewFormsPerDay.highest; n += 5) steps.push_back(n);
    return steps;
}

const std::vector<Settings::TenseSet>& Settings::tenseSets() {
    using T = DrillTense;
    static const std::vector<TenseSet> sets = {
        {"1: presente", {T::Presente}},
        {"3: + pasados", {T::Presente, T::Preterito, T::Imperfecto}},
        {"4: + futuro", defaultDrilledTenses()},
        {"5: + condicional", {T::Presente, T::Preterito, T::Imperfecto, T::Futuro, T::Condicional}},
        {"7: + subjuntivo",
         {T::Presente, T::Preterito, T::Imperfecto, T::Futuro, T::Condicional, T::SubjuntivoPresente,
          T::SubjuntivoImperfecto}},
        {"8: + imperativo", {allDrillTenses().begin(), allDrillTenses().end()}},
    };
    return sets;
}

std::vector<int> Settings::reviewSteps() {
    // Ascending, with gaps that widen from 10 to 4999, so 18 steps cover the whole range.
    return {10, 20, 30, 50, 75, 100, 150, 200, 250, 300, 400, 500, 750, 1000, 1500, 2000, 3000, 5000, 9999};
}

void Settings::init(CGRect frame, ProgressRecorder* recorder) {
    recorder_ = recorder;
    init(frame);
}

void Settings::init(CGRect frame, Page page, ProgressRecorder* recorder) {
    page_ = page;
    init(frame, recorder);
}

void Settings::initWithFrame(CGRect frame) {
    BaseC::initWithFrame(frame);
    setTag(kTag);
    setBackgroundColor(UIColor::whiteColor());
    width_ = std::min(kMaxWidth, frame.width - 32);
    left_ = (frame.width - width_) / 2;
    auto title = create<UILabel>(CGRectMake(left_, kTop, width_, kTitleHeight));
    title->setTextAlignment(NSTextAlignment::Center);
    title->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 24));
    title->setTextColor(UIColor::initWithWhite(0.3, 1));
    title->setText(page_ == Page::VerbDrill ? "Verb drill" : "Settings");
    addSubview(title);
    nextTop_ = kTop + kTitleHeight + 10;
    if (page_ == Page::VerbDrill) {
        rowHeight_ = kRowHeight;
        buildVerbRows();
        return;
    }
    // Rows close up a little where the screen is short, so that all stay above Done. The sync
    // folder's row shows only once a folder is set (lexivo sync --folder).
    const auto syncFolder = SyncPreferences::folder(defaults());
    rowHeight_ = std::min(kRowHeight, (doneb->frame().y - 4 - nextTop_) / (kRows + (syncFolder ? 1 : 0)));
    buildStudyRows();
    buildChoiceRows();
    buildSpeechRows();
    // Last, so that the rows above stay where they were before it came.
    articles_ = addChoice("Articles asked", {"Off", "On"}, StudyPreferences::read(defaults()).articlesAsked ? 1 : 0);
    articles_->setChangeAction([](std::size_t i) { StudyPreferences::setArticlesAsked(defaults(), i == 1); });
    buildRetentionRow(StudyPreferences::read(defaults()).desiredRetention);
    if (syncFolder) buildSyncRow(syncFolder->string());
    buildMemoryModelLink();
}

// A row whose control is wider than a stepper's: the title gives way to it. The control's frame.
CGRect Settings::addWideRow(const char* title) { return addRow(title, std::min(kWideControlWidth, width_ - 90)); }

// The folder the progress syncs through, to read: it is set on the command line.
void Settings::buildSyncRow(const std::string& folder) {
    const CGRect frame = addWideRow("Sync folder");
    syncFolder_ = create<UILabel>(frame);
    syncFolder_->setTextAlignment(NSTextAlignment::Right);
    syncFolder_->setTextColor(UIColor::initWithWhite(0.4, 1));
    syncFolder_->setLineBreakMode(NSLineBreakMode::TruncatingHead);  // the folder's own name shows
    setFittedText(*syncFolder_, folder, UIFont::fontWithName(assets::fontAvenirBook, 15), 11);
    addSubview(syncFolder_);
}

// "Memory ›" at the title's right: opens the memory model's panel (what the review schedules
// with, a fit, the defaults).
void Settings::buildMemoryModelLink() {
    memoryModel_ =
        create<UIButton>(CGRectMake(left_ + width_ - kMemoryModelWidth, kTop + (kTitleHeight - kControlHeight) / 2,
                                    kMemoryModelWidth, kControlHeight));
    memoryModel_->setTitleColor(ColorS::tone8(), UIControlStateNormal);
    memoryModel_->titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 15));
    memoryModel_->setTitle("Memory ›", UIControlStateNormal);
    memoryModel_->setTag(kMemoryModelTag);
    memoryModel_->addTarget(this, &Settings::memoryModelTapped, UIControlEventTouchUpInside);
    addSubview(memoryModel_);
}

bool Settings::keyDown(Key key) {
    if (key == Key::M && page_ != Page::VerbDrill) return pressControlWithTag(kMemoryModelTag);
    return BaseC::keyDown(key);
}

void Settings::memoryModelTapped(UIButton&) {
    if (memoryModelPanel_ && memoryModelPanel_->superview()) return;
    memoryModelPanel_ = create<MemoryModelPanel>(bounds(), recorder_);
    addSubview(memoryModelPanel_);
}

void Settings::buildStudyRows() {
    const StudyPreferences prefs = StudyPreferences::read(defaults());
    newWords_ = addStepper("New words a day", newWordSteps(), prefs.newWordsPerDay);
    newWords_->setChangeAction([](int value) { StudyPreferences::setNewWordsPerDay(defaults(), value); });
    reviews_ = addStepper("Reviews a day", reviewSteps(), prefs.reviewsPerDay);
    reviews_->setChangeAction([](int value) { StudyPreferences::setReviewsPerDay(defaults(), value); });
    // Option 1 stands for Type here and in the action, so the titles' order must match both tests.
    reviewMode_ = addChoice("Review mode", {"Flip", "Type"}, prefs.reviewMode == ReviewMode::Type ? 1 : 0);
    reviewMode_->setChangeAction([](std::size_t i) {
        StudyPreferences::setReviewMode(defaults(), i == 1 ? ReviewMode::Type : ReviewMode::Flip);
    });
    accents_ = addChoice("Accents forgiven", {"Off", "On"}, prefs.ignoreAccents ? 1 : 0);
    accents_->setChangeAction([](std::size_t i) { StudyPreferences::setIgnoreAccents(defaults(), i == 1); });
}

// What the estimate is made from: the learner's words with their memories and how many new
// words are left to take up.
struct Settings::LearnerWords {
    std::vector<StudiedWord> words;
    int newWordsLeft = 0;
    WallTime now;
};

void Settings::buildRetentionRow(double retention) {
    // The title on one line with the estimate below it in the same row: where the title would
    // go on two lines, the stepper gives up some of its width first.
    const char* const name = "Desired retention";
    const UIFont font = UIFont::fontWithName(assets::fontAvenirMedium, kTitleSize);
    double controlWidth = kControlWidth;
    while (controlWidth > kNarrowStepperWidth && wrappedLines(name, font, width_ - controlWidth - 8).size() > 1)
        controlWidth -= 4;
    const std::size_t wrappedBefore = secondLines_.size();
    const CGRect frame = addRow(name, controlWidth);
    UILabel& title = *labels_.back();
    CGRect titleFrame = title.frame();
    const bool oneLine = secondLines_.size() == wrappedBefore;
    if (oneLine) {
        titleFrame.height = rowHeight_ * 0.6;
        title.setFrame(titleFrame);
    }
    workload_ =
        create<UILabel>(CGRectMake(titleFrame.x, titleFrame.y + rowHeight_ * 0.52, titleFrame.width, rowHeight_ * 0.4));
    workload_->setTextColor(UIColor::grayColor());
    workload_->setFont(UIFont::fontWithName(assets::fontAvenirBook, 13));
    workload_->setHidden(!oneLine);  // a title on two lines leaves it no room: the row keeps the title whole
    addSubview(workload_);
    std::vector<int> steps;
    for (int percent = 70; percent <= 97; ++percent) steps.push_back(percent);
    retention_ = create<NumberStepper>(frame);
    retention_->setSteps(std::move(steps));
    retention_->setValueFormat([](int percent) { return std::to_string(percent) + " %"; });
    retention_->setValue(static_cast<int>(std::lround(retention * 100)));
    addSubview(retention_);
    const std::weak_ptr<Settings> self = sharedThis<Settings>();
    retention_->setChangeAction([self](int percent) {
        const double chosen = percent / 100.0;
        StudyPreferences::setDesiredRetention(defaults(), chosen);
        MemoryModel model = currentMemoryModel();
        model.retention = chosen;
        const auto settings = self.lock();
        // Every word's due date follows, on the recorder's thread.
        scheduleWith(model, settings ? settings->recorder_ : nullptr);
        if (settings) settings->estimateWorkload();
    });
    estimateWorkload();
}

void Settings::estimateWorkload() {
    const std::uint64_t asked = ++estimates_;
    MemoryModel model = currentMemoryModel();
    model.retention = retention_->value() / 100.0;
    const int newPerDay = StudyPreferences::read(defaults()).newWordsPerDay;
    const ProgressReader::Request request(recorder_);
    const auto known = learnerWords_;
    const int catalogueSize = known ? 0 : static_cast<int>(catalogueEnglishWords().size());
    const auto work = [request, known, model, newPerDay,
                       catalogueSize]() -> std::pair<std::shared_ptr<const LearnerWords>, std::string> {
        auto words = known;
        if (!words) {
            const ProgressReader::Reading reading = request.run();
            if (!reading) return {nullptr, ""};  // the card says why
            auto read = std::make_shared<LearnerWords>();
            read->words = reading->words;
            read->now = request.now();
            const int studied = reading->summary.inReview;
            read->newWordsLeft = std::max(0, catalogueSize - studied);
            words = read;
        }
        const double perDay = estimatedReviewsPerDay(words->words,
                                                     {.weights = model.weights,
                                                      .retention = model.retention,
                                                      .newWordsPerDay = newPerDay,
                                                      .newWordsLeft = words->newWordsLeft},
                                                     words->now);
        const long rounded = std::lround(perDay);
        return {words, "about " + std::to_string(rounded) + (rounded == 1 ? " review a day" : " reviews a day")};
    };
    const std::weak_ptr<Settings> self = sharedThis<Settings>();
    runInBackground([work, self, asked]() -> RunLoop::Task {
        auto estimate = work();  // kept whole: clang 14 cannot capture structured bindings
        return [self, asked, words = std::move(estimate.first), text = std::move(estimate.second)] {
            const auto settings = self.lock();
            if (!settings || asked != settings->estimates_) return;
            if (words) settings->learnerWords_ = words;
            setFittedText(*settings->workload_, text, UIFont::fontWithName(assets::fontAvenirBook, 13), 9);
        };
    });
}

void Settings::buildChoiceRows() {
    const auto order = Review::newWordOrderPreference();
    // Unset: what a new learner gets (the review keeps a drawn order for those who have one).
    using Order = ReviewQueue::NewWordOrder;
    static constexpr const char* kOrderNames[] = {"frequency", "shuffled", "ownWordsFirst"};
    const std::size_t shown = order == Order::Shuffled ? 1 : order == Order::OwnWordsFirst ? 2 : 0;
    newWordOrder_ = addOptions("New words", {"Most used first", "Shuffled", "My words first"}, shown);
    newWordOrder_->setChangeAction([](std::size_t i) {
        defaults().setStringForKey(kOrderNames[std::min<std::size_t>(i, 2)], Review::kNewWordOrderKey);
    });
    const auto choices = StudyChoice::everyChoice();
    std::vector<std::string> labels;
    std::size_t chosen = 0;
    const StudyChoice current = Review::studyChoice();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        labels.push_back(choices[i].label());
        if (choices[i] == current) chosen = i;
    }
    studyChoice_ = addOptions("What to study", labels, chosen);
    studyChoice_->setChangeAction(
        [choices](std::size_t i) { defaults().setStringForKey(choices[i].name(), Review::kStudyChoiceKey); });
}

void Settings::buildSpeechRows() {
    // The rows show the settings in force, not the stored preferences; the actions fetch them
    // again instead of capturing this local reference.
    SpeechSettings& speech = speechSettings();
    voice_ = addChoice("Spanish voice", {"es", "es-419"},
                       speech.spanishVoice == speech::Voice::LatinAmericanSpanish ? 1 : 0);
    voice_->setChangeAction([](std::size_t i) {
        speechSettings().spanishVoice = i == 1 ? speech::Voice::LatinAmericanSpanish : speech::Voice::Spanish;
        defaults().setStringForKey(i == 1 ? "es-419" : "es", SpeechSettings::kSpanishVoiceKey);
    });
    speakOnFlip_ = addChoice("Speak on flip", {"Off", "On"}, speech.speakOnFlip ? 1 : 0);
    speakOnFlip_->setChangeAction([](std::size_t i) {
        speechSettings().speakOnFlip = i == 1;
        defaults().setBoolForKey(i == 1, SpeechSettings::kSpeakOnFlipKey);
    });
    speakTyped_ = addChoice("Speak typed answers", {"Off", "On"}, speech.speakTypedAnswers ? 1 : 0);
    speakTyped_->setChangeAction([](std::size_t i) {
        speechSettings().speakTypedAnswers = i == 1;
        defaults().setBoolForKey(i == 1, SpeechSettings::kSpeakTypedAnswersKey);
    });
}

// The verb drill's: new forms a day, the tenses (cumulative sets, the most taught first, named by
// how many and what each adds) and
// vosotros, which follows the voice until it is set here.
void Settings::buildVerbRows() {
    const VerbDrill::Settings drill = VerbDrillPreferences::read(defaults());
    newVerbForms_ = addStepper("New verb forms a day", newVerbFormSteps(), drill.newFormsPerDay);
    newVerbForms_->setChangeAction([](int value) { VerbDrillPreferences::setNewFormsPerDay(defaults(), value); });
    const auto& sets = tenseSets();
    std::vector<std::string> names;
    std::size_t chosen = 2;  // the default four
    for (std::size_t i = 0; i < sets.size(); ++i) {
        names.emplace_back(sets[i].name);
        if (sets[i].tenses == drill.tenses) chosen = i;
    }
    verbTenses_ = addOptions("Verb tenses", names, chosen);
    verbTenses_->setChangeAction([](std::size_t i) {
        defaults().setStringForKey(VerbDrillPreferences::tensesText(tenseSets()[i].tenses),
                                   VerbDrillPreferences::kTensesKey);
    });
    vosotros_ = addChoice("vosotros", {"Off", "On"}, drill.vosotros ? 1 : 0);
    vosotros_->setChangeAction([](std::size_t i) { VerbDrillPreferences::setVosotros(defaults(), i == 1); });
}

// A row's title at the left; returns where its control goes, at the right.
CGRect Settings::addRow(const char* title, double controlWidth) {
    const double top = nextTop_;
    nextTop_ += rowHeight_;
    placeTitle(title, top, width_ - controlWidth - 8);
    // Where rows close up below a control's height, the control gives way so that rows never overlap.
    const double height = std::min(kControlHeight, rowHeight_ - 1);
    return CGRectMake(left_ + width_ - controlWidth, top + (rowHeight_ - height) / 2, controlWidth, height);
}

// Every title at one size on every screen: one that does not fit its room goes on two lines
// (rowLabels() holds the first) rather than getting smaller than the others.
void Settings::placeTitle(const std::string& title, double top, double width) {
    const UIFont font = UIFont::fontWithName(assets::fontAvenirMedium, kTitleSize);
    const std::vector<std::string> lines = wrappedLines(title, font, width);
    const double lineHeight = lines.size() == 1 ? rowHeight_ : std::min(kTitleSize + 4, rowHeight_ / 2);
    double y = top + (rowHeight_ - lineHeight * static_cast<double>(lines.size())) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
        auto label = create<UILabel>(CGRectMake(left_, y, width, lineHeight));
        label->setTextColor(UIColor::initWithWhite(0.3, 1));
        label->setFont(font);
        label->setText(lines[i]);
        addSubview(label);
        (i == 0 ? labels_ : secondLines_).push_back(label);
    }
}

std::shared_ptr<SegmentedChoice> Settings::addChoice(const char* title, const std::vector<std::string>& options,
                                                     std::size_t chosen) {
    auto choice = create<SegmentedChoice>(addRow(title));
    // The titles go in before the chosen index, which refers to them; addOptions and addStepper
    // keep the same order.
    choice->setTitles(options);
    choice->setChosen(chosen);
    addSubview(choice);
    return choice;
}

std::shared_ptr<OptionStepper> Settings::addOptions(const char* title, std::vector<std::string> options,
                                                    std::size_t chosen) {
    const CGRect frame = addWideRow(title);
    auto stepper = create<OptionStepper>(frame);
    stepper->setOptions(std::move(options));
    stepper->setChosen(chosen);
    addSubview(stepper);
    return stepper;
}

std::shared_ptr<NumberStepper> Settings::addStepper(const char* title, std::vector<int> steps, int value) {
    auto stepper = create<NumberStepper>(addRow(title));
    stepper->setSteps(std::move(steps));
    stepper->setValue(value);
    addSubview(stepper);
    return stepper;
}

}  // namespace lexivo
