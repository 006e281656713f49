#include "ui/panels/Review.h"

#include "storage/NSUserDefaults.h"
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "study/CatalogueWords.h"
#include "study/OwnWords.h"
#include "study/StudyDay.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/kit/Key.h"
#include "ui/kit/RandomSource.h"
#include "ui/kit/RunLoop.h"
#include "ui/panels/Pronunciation.h"
#include "ui/panels/StudyPanelMetrics.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/FittedText.h"
#include "ui/widgets/SpeakerButton.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace lexivo {
namespace {

using namespace study_panel;
constexpr double kSwitchWidth = 104;
constexpr double kWordFontSize = 32;
// Type mode: the answer field and the accent row between the card and the grade row.
constexpr double kFieldHeight = AnswerField::height;
constexpr double kAccentHeight = AnswerBlock::accentHeight;
constexpr double kFieldToAccents = AnswerBlock::fieldToAccents;

// Gives a drawn order of new words to the store's owner to keep as the learner's, and uses it
// for this sitting (when another copy of the program kept one first, the next sitting has that).
std::vector<std::string> keepDrawnOrder(ProgressRecorder* recorder, std::vector<std::string> drawn) {
    if (recorder) recorder->keepNewWordOrder(drawn);
    return drawn;
}

std::shared_ptr<UILabel> label(CGRect frame, double size, const UIColor& color,
                               const char* font = assets::fontAvenirMedium) {
    auto l = create<UILabel>(frame);
    l->setTextAlignment(NSTextAlignment::Center);
    l->setFont(UIFont::fontWithName(font, size));
    l->setTextColor(color);
    return l;
}

// The card's word; a long Spanish answer is set smaller to fit the card.
UIFont wordFont() { return UIFont::fontWithName(assets::fontAvenirMedium, kWordFontSize); }

// A toolkit key as the review's key table tells keys apart.
ReviewSession::ReviewKey reviewKey(Key key) {
    using Name = ReviewSession::ReviewKey::Name;
    switch (key) {
        case Key::Tab: return {Name::Tab};
        case Key::Return: return {Name::Return};
        case Key::Backspace: return {Name::Backspace};
        case Key::Undo: return {Name::Undo};
        case Key::Space: return {Name::Character, ' '};
        case Key::Plus: return {Name::Character, '+'};
        case Key::Asterisk: return {Name::Character, '*'};
        default: break;
    }
    if (const auto digit = keyDigit(key)) return {Name::Character, static_cast<char>('0' + *digit)};
    if (const auto letter = keyLetter(key))
        return {Name::Character, static_cast<char>(std::tolower(static_cast<unsigned char>(*letter)))};
    return {Name::Other};
}

}  // namespace

void Review::init(CGRect frame, ProgressRecorder* recorder) {
    recorder_ = recorder;
    init(frame);
}

void Review::init(CGRect frame, StudyChoice choice, std::optional<std::string> firstWord, ProgressRecorder* recorder) {
    choice_ = choice;
    firstWord_ = std::move(firstWord);
    init(frame, recorder);
}

void Review::initWithFrame(CGRect frame) {
    BaseC::initWithFrame(frame);
    setTag(kTag);
    setBackgroundColor(UIColor::whiteColor());
    session_ = ReviewSession(StudyPreferences::read(NSUserDefaults::standardUserDefaults()).reviewMode);
    loadQueue();
    buildTopRow(frame.width);
    buildCard(frame.width);
    buildAnswerArea();
    buildGradeButtons(frame.width);
    buildSummary(frame.width);
    layoutCard();
    showNext();
    showSavingState();
}

int Review::newWordsPerDay() const {
    return StudyPreferences::newWordsOn(NSUserDefaults::standardUserDefaults(), studyDayOf(studyNow(recorder_)));
}

void Review::forgetExtraNewWords() { StudyPreferences::forgetExtraNewWords(); }

int Review::extraNewWordsOn(WallTime now) { return StudyPreferences::extraNewWordsOn(studyDayOf(now)); }

std::optional<ReviewQueue::NewWordOrder> Review::newWordOrderPreference() {
    const auto text = NSUserDefaults::standardUserDefaults().stringForKey(kNewWordOrderKey);
    return text ? ReviewQueue::newWordOrderFromName(*text) : std::nullopt;
}

StudyChoice Review::studyChoice() { return StudyPreferences::studyChoice(NSUserDefaults::standardUserDefaults()); }

void Review::loadQueue() {
    const ProgressReader::Request request(recorder_);
    const WallTime now = request.now();
    StudyPlan::Settings settings = StudyPreferences::planSettings(NSUserDefaults::standardUserDefaults(), now);
    if (choice_) settings.choice = *choice_;
    if (!request.readsStore()) {
        takeProgress(request.run(), settings, now, GrammarTables::shared());
        return;
    }
    session_.startLoading(now);
    const std::weak_ptr<Review> self = sharedThis<Review>();
    runInBackground([request, settings, self]() -> RunLoop::Task {
        auto reading = std::make_shared<const ProgressReader::Reading>(request.run());
        // The grammar tables are read once a run, here off the screen's thread with the progress.
        const GrammarTables* grammar = GrammarTables::shared();
        return [self, reading, settings, grammar, now = request.now()] {
            if (const auto panel = self.lock()) {
                panel->takeProgress(*reading, settings, now, grammar);
                panel->showNext();
                panel->showSavingState();
            }
        };
    });
}

void Review::progressChanged() {
    if (session_.loading()) return;  // a read is on its way; it comes after the change
    loadQueue();
    showNext();
}

void Review::takeProgress(const ProgressReader::Reading& reading, const StudyPlan::Settings& settings, WallTime now,
                          const GrammarTables* grammar) {
    using Order = ReviewQueue::NewWordOrder;
    readProblem_.reset();
    if (!reading) readProblem_ = reading.error().message;
    const LearnerProgress progress = reading.value_or(ProgressReader::nothingStudied(now));
    // A learner's drawn order stays theirs; a new learner meets the most used words first.
    std::vector<std::string> order = progress.newWordOrder;
    const Order use = ReviewQueue::newWordOrderFor(newWordOrderPreference(), !order.empty());
    if (use == Order::Frequency || use == Order::OwnWordsFirst) order = ReviewQueue::frequencyOrder();
    else if (order.empty()) order = keepDrawnOrder(recorder_, ReviewQueue::drawNewWordOrder(&randomUInt32));
    // The learner's own words among the new ones.
    order = withOwnWords(std::move(order), use == Order::OwnWordsFirst);
    starred_ = StarredSet(progress.starred.begin(), progress.starred.end());
    ReviewQueue queue = StudyPlan::reviewQueue(progress, settings, order, now);
    if (firstWord_) queue.bringBackFirst({*firstWord_});  // the word the learner chose, first
    session_.start(std::move(queue), grammar);
    // Tables that cannot be read are said once a run; the review goes on without articles.
    static bool grammarProblemSaid = false;
    if (!grammar && !grammarProblemSaid) {
        grammarProblemSaid = true;
        // The card's red line has room for the file's name, not its folder.
        std::string problem = GrammarTables::sharedProblem();
        if (const auto path = problem.find(" /"); path != std::string::npos) {
            const auto end = std::min(problem.find(' ', path + 1), problem.size());
            const auto name = problem.rfind('/', end);
            problem.erase(path + 1, name + 1 - (path + 1));
        }
        grammarProblem_ = "Without articles: " + problem;
    }
}

// Undo at the left, the count, the "Flip | Type" switch in the right corner, and below them
// the line that says when progress is not being written.
void Review::buildTopRow(double W) {
    const double countLeft = 12 + kUndoWidth + 8;
    count_ = label(CGRectMake(countLeft, kTop, W - 20 - kSwitchWidth - 8 - countLeft, kCountHeight), 16,
                   UIColor::grayColor());
    addSubview(count_);
    undo_ = create<UIButton>(CGRectMake(12, kTop, kUndoWidth, kCountHeight));
    undo_->setTitle("Undo", UIControlStateNormal);
    undo_->setTitleColor(ColorS::tone8(), UIControlStateNormal);
    undo_->titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 15));
    undo_->layer().setCornerRadius(kCountHeight / 2);
    undo_->layer().setBorderColor(ColorS::tone8().CGColor());
    undo_->layer().setBorderWidth(1);
    undo_->setTag(kUndoButtonTag);
    undo_->addTarget(this, &Review::undoGrade, UIControlEventTouchUpInside);
    addSubview(undo_);
    buildModeSwitch(W);
    warning_ = label(CGRectMake(10, kTop + kCountHeight, W - 20, kWarningHeight), 13, warningTextColor(),
                     assets::fontAvenirMedium);
    warning_->setHidden(true);
    addSubview(warning_);
}

void Review::buildModeSwitch(double W) {
    switch_ = create<SegmentedChoice>(CGRectMake(W - 20 - kSwitchWidth, kTop, kSwitchWidth, kCountHeight));
    switch_->setTitles(std::vector<std::string>(modeTitles.begin(), modeTitles.end()));
    switch_->setChosen(mode() == Mode::Type ? 1 : 0);
    // The choice is kept as the preference, then the current card starts again in it.
    switch_->setChangeAction([this](std::size_t index) {
        const Mode mode = index == 1 ? Mode::Type : Mode::Flip;
        StudyPreferences::setReviewMode(NSUserDefaults::standardUserDefaults(), mode);
        setMode(mode);
    });
    addSubview(switch_);
}

void Review::buildCard(double W) {
    // The grade row and its intervals sit above the Done button; the card takes what is left.
    gradeTop_ = doneb->frame().y - kGap - kIntervalHeight - kGradeHeight;
    cardTop_ = kTop + kCountHeight + kWarningHeight + 4;
    cardSide_ = W > 700 ? kWideCard : W - 40;
    card_ = create<UIView>(CGRectMake((W - cardSide_) / 2, cardTop_, cardSide_, cardSide_));
    card_->layer().setCornerRadius(kCardRadius);
    card_->setClipsToBounds(true);
    card_->setBackgroundColor(ColorS::tone8());
    addSubview(card_);
    word_ = label(CGRectZero, kWordFontSize, UIColor::whiteColor());
    card_->addSubview(word_);
    english_ = label(CGRectZero, 17, UIColor::whiteColor(), assets::fontAvenirBook);
    card_->addSubview(english_);
    diff_ = create<AnswerDiffView>(CGRectMake(0, 0, cardSide_ - 24, 40));
    card_->addSubview(diff_);
    note_ = label(CGRectZero, 15, UIColor::whiteColor(), assets::fontAvenirMedium);
    note_->setHidden(true);
    card_->addSubview(note_);

    turn_ = create<UIButton>(card_->frame());
    turn_->setTag(kCardButtonTag);
    turn_->addTarget(this, &Review::turnCard, UIControlEventTouchUpInside);
    addSubview(turn_);

    // In the card's top right corner, over the card's own button, so that a tap on it says the
    // word without turning the card.
    speaker_ = create<SpeakerButton>(CGRectZero);
    speaker_->setTag(kSpeakerButtonTag);
    speaker_->addTarget(this, &Review::speakWord, UIControlEventTouchUpInside);
    addSubview(speaker_);

    // The star in the opposite corner, as far from the word as the speaker (placed with it).
    star_ = create<StarButton>(CGRectMake(0, 0, StarButton::size, StarButton::size));
    star_->setTag(kStarButtonTag);
    star_->addTarget(this, &Review::toggleStar, UIControlEventTouchUpInside);
    addSubview(star_);
}

void Review::toggleStar(UIButton&) {
    if (session_.finished()) return;
    const std::string& english = session_.current();
    const bool star = !starred_.contains(english);
    if (!keepStar(recorder_, english, star)) {
        count_->setText("The star could not be kept");
        return;
    }
    if (star) starred_.insert(english);
    else starred_.erase(english);
    star_->setStarred(star);
}

// The answer field and the accent keys, as wide as the card, just above the grade row.
void Review::buildAnswerArea() {
    const CGRect gradeLine = CGRectMake(card_->frame().x, gradeTop_, cardSide_, 0);
    answer_.build(*this, "Type the Spanish", gradeLine, kGap, this, &Review::typeAccent);
}

// The answer block in Type mode: on a tablet right under the card, so that card, field, accent
// row and grades stand together; elsewhere above the Done button, the card taking what is left.
void Review::placeAnswerBlock(double gradeTop) {
    answer_.place(CGRectMake(card_->frame().x, gradeTop, cardSide_, 0), kGap);
    grades_.setTop(gradeTop);
}

void Review::layoutCard() {
    const bool oneBlock = mode() == Mode::Type && cardSide_ == kWideCard;
    const double blockGradeTop = cardTop_ + cardSide_ + kGap + kFieldHeight + kFieldToAccents + kAccentHeight + kGap;
    placeAnswerBlock(oneBlock ? std::min(gradeTop_, blockGradeTop) : gradeTop_);
    double bottom = grades_.top();
    if (mode() == Mode::Type) bottom = answer_.field()->frame().y;
    const double height = std::min(cardSide_, bottom - kGap - cardTop_);
    const CGRect frame = CGRectMake(card_->frame().x, cardTop_, cardSide_, height);
    card_->setFrame(frame);
    turn_->setFrame(frame);
    const double side = std::min(SpeakerButton::size, height / 4);
    speaker_->setFrame(CGRectMake(frame.x + frame.width - side - 8, frame.y + 8, side, side));
    star_->setFrame(CGRectMake(frame.x + 8, frame.y + 8, side, side));
    layoutCardContent(mode() == Mode::Type && cardTurned());
}

// Flip, and Type before the check: the word alone in the middle. A checked Type card: the
// Spanish word above the middle, the English word small under it, then the letters.
void Review::layoutCardContent(bool typedAndTurned) {
    const double S = cardSide_;
    const double h = card_->frame().height;
    if (!typedAndTurned) {
        word_->setFrame(CGRectMake(5, (h - 50) / 2, S - 10, 50));
        return;
    }
    // Two words stacked need a taller strip; the note takes the card's last lines.
    const bool stacked = diff_->stacked();
    const double diffHeight = stacked ? 64 : 40;
    const double top = h / 2 - 64 - (stacked ? 12 : 0);
    word_->setFrame(CGRectMake(5, top, S - 10, 50));
    english_->setFrame(CGRectMake(5, top + 50, S - 10, 26));
    diff_->setFrame(CGRectMake(12, top + 86, S - 24, diffHeight));
    diff_->layer().setCornerRadius(20);
    const double noteTop = top + 86 + diffHeight + 4;
    note_->setFrame(CGRectMake(8, noteTop, S - 16, std::max(0.0, std::min(40.0, h - noteTop - 4))));
}

void Review::speakWord(UIButton&) {
    if (session_.finished()) return;
    if (cardTurned()) speakSpanish(session_.shownAnswer());
    else speakEnglish(session_.current());
}

void Review::buildGradeButtons(double W) {
    grades_.build(*this, W, gradeTop_, &Review::gradeTag, this, &Review::gradeCard);
}

void Review::buildSummary(double W) {
    const CGRect cardFrame = card_->frame();
    summary_ = create<UIView>(CGRectMake(20, cardFrame.y, W - 40, std::min(cardFrame.height, 220.0)));
    summary_->setBackgroundColor(ColorS::tone8());
    summary_->layer().setCornerRadius(25);
    summary_->setClipsToBounds(true);
    summary_->setHidden(true);
    addSubview(summary_);
    const double lineHeight = summary_->frame().height / 5;
    for (int i = 0; i < 4; ++i) {
        auto line =
            label(CGRectMake(10, lineHeight * (i + 0.5), W - 60, lineHeight), i == 0 ? 26 : 18, UIColor::whiteColor());
        summary_->addSubview(line);
        summaryLines_.push_back(line);
    }
    // Between the summary and the Verbs button above the grade row's place.
    const double missedTop = CGRectGetMaxY(summary_->frame()) + 8;
    const double missedBottom = gradeTop_ - kGap - kGradeHeight - 6;
    missed_ = create<MissedWordsView>(CGRectMake(20, missedTop, W - 40, std::max(0.0, missedBottom - missedTop)));
    missed_->setHidden(true);
    addSubview(missed_);
    // The front of a new card says how to turn it, in the grade row's place, quietly.
    turnHint_ =
        label(CGRectMake(10, gradeTop_, W - 20, kGradeHeight), 15, UIColor::grayColor(), assets::fontAvenirBook);
    turnHint_->setText(kTurnHint);
    turnHint_->setHidden(true);
    addSubview(turnHint_);
    // In the grade row's place, which the summary leaves empty.
    const double width = std::min(260.0, W - 40);
    studyMore_ = create<MenuButton>(CGRectMake((W - width) / 2, gradeTop_, width, kGradeHeight));
    studyMore_->setTitle(std::to_string(kStudyMoreWords) + " more new words", UIControlStateNormal);
    studyMore_->setTag(kStudyMoreButtonTag);
    studyMore_->addTarget(this, &Review::studyMore, UIControlEventTouchUpInside);
    studyMore_->setHidden(true);
    addSubview(studyMore_);
    verbs_ = create<MenuButton>(CGRectMake((W - width) / 2, gradeTop_ - kGap - kGradeHeight, width, kGradeHeight));
    verbs_->setTitle("Verbs", UIControlStateNormal);
    verbs_->setTag(kVerbsButtonTag);
    verbs_->addTarget(this, &Review::openVerbs, UIControlEventTouchUpInside);
    verbs_->setHidden(true);
    addSubview(verbs_);
}

void Review::openVerbs(UIButton&) {
    if (session_.finished() && !session_.loading() && verbsAction_) verbsAction_();
}

void Review::showNext() {
    answer_.field()->setText("");
    grades_.hide();
    undo_->setHidden(!queue().canUndo());
    const bool typing = mode() == Mode::Type && !session_.finished();
    answer_.field()->setHidden(!typing);
    answer_.field()->setShowsCaret(typing);  // where the next letter goes, though the panel has the keys
    answer_.accents()->setHidden(!typing);
    english_->setHidden(true);
    diff_->setHidden(true);
    note_->setHidden(true);
    missed_->setHidden(true);
    turnHint_->setHidden(typing || session_.loading() || session_.finished() || !session_.currentIsNew());
    if (session_.loading()) {
        card_->setHidden(true);
        speaker_->setHidden(true);
        star_->setHidden(true);
        summary_->setHidden(true);
        studyMore_->setHidden(true);
        verbs_->setHidden(true);
        count_->setText("");
        return;
    }
    if (session_.finished()) {
        showSummary();
        return;
    }
    card_->setHidden(false);
    speaker_->setHidden(false);
    star_->setHidden(false);
    summary_->setHidden(true);
    studyMore_->setHidden(true);
    verbs_->setHidden(true);
    count_->setText(std::to_string(queue().remaining()) + " to review");
    layoutCardContent(false);
    word_->setFont(wordFont());  // a long answer before was set smaller
    word_->setText(session_.current());
    star_->setStarred(starred_.contains(session_.current()));
    card_->setBackgroundColor(ColorS::tone8());
}

void Review::turnCard(UIButton&) {
    const bool typing = mode() == Mode::Type;
    const StudyPreferences prefs = StudyPreferences::read(NSUserDefaults::standardUserDefaults());
    if (!session_.turn({.ignoreAccents = typing && prefs.ignoreAccents, .articlesAsked = prefs.articlesAsked})) return;
    turnHint_->setHidden(true);
    if (typing) showCheckedAnswer();
    else
        UIView::transitionWithView(card_, flipDuration, UIViewAnimationOptionTransitionFlipFromBottom,
                                   [this] { setFittedText(*word_, session_.shownAnswer(), wordFont(), 18); });
    showGradeButtons();
}

void Review::showCheckedAnswer() {
    const std::string english = session_.current();
    answer_.field()->setHidden(true);
    answer_.field()->setShowsCaret(false);
    answer_.accents()->setHidden(true);
    UIView::transitionWithView(card_, flipDuration, UIViewAnimationOptionTransitionFlipFromBottom, [this, english] {
        const GrammarJudge::Judgement& judged = *judgement();
        // A typed word that shares little with the answer is shown whole, struck through,
        // above the answer: a letter diff would merge the two into a non-word.
        if (judged.sharesLittle) diff_->setWords(judged.typed, judged.answer);
        else diff_->setPieces(judged.diff);
        layoutCardContent(true);
        setFittedText(*word_, judged.answer, wordFont(), 18);
        english_->setText(english);
        english_->setHidden(false);
        diff_->setHidden(false);
        setFittedText(*note_, judged.note, UIFont::fontWithName(assets::fontAvenirMedium, 15), 10);
        note_->setHidden(judged.note.empty());
    });
}

void Review::showGradeButtons() {
    const WallTime now = studyNow(recorder_);
    grades_.show([&](Grade grade) { return queue().comesBackText(grade, now); });
    showSuggestion();
}

// The suggested grade's button wears a deep green rim in Type mode; Flip suggests nothing.
void Review::showSuggestion() {
    grades_.suggest(judgement() ? std::optional<Grade>(judgement()->suggested) : std::nullopt);
}

void Review::gradeCard(UIButton& sender) {
    const auto grade = gradeFromValue(kFirstGradeTag - sender.tag() + 1);
    if (!grade) return;
    const auto graded = session_.grade(*grade, studyNow(recorder_));
    if (!graded) return;
    if (recorder_) recorder_->record(graded->english, StudySource::Review, graded->grade);
    showNext();
    showSavingState();
}

void Review::undoGrade(UIButton&) {
    const auto english = session_.undo();
    if (!english) return;
    if (recorder_) recorder_->recordUndo(*english, StudySource::Review);
    showNext();
}

void Review::studyMore(UIButton&) {
    if (!session_.finished()) return;
    const int added = session_.studyMore();
    StudyPreferences::addExtraNewWords(studyDayOf(studyNow(recorder_)), added);
    showNext();
}

void Review::showSavingState() {
    std::optional<std::string> line;
    if (const auto reason = recorder_ ? recorder_->notSavingReason() : std::nullopt)
        line = "Progress is not being saved: " + *reason;
    else if (readProblem_) line = "Progress cannot be read: " + ProgressReader::shortProblem(*readProblem_, recorder_);
    else if (grammarProblem_) line = *grammarProblem_;
    warning_->setHidden(!line);
    if (line) setFittedText(*warning_, *line, warning_->font(), 10);
}

// The current card starts again in the new mode, unturned; nothing is graded.
void Review::setMode(Mode mode) {
    session_.setMode(mode);
    switch_->setChosen(mode == Mode::Type ? 1 : 0);
    layoutCard();
    showNext();
}

void Review::typeAccent(UIButton& sender) { appendTyped(AccentRow::letterOf(sender.tag())); }

void Review::appendTyped(std::string_view text) {
    if (session_.type(text)) answer_.field()->setText(typedAnswer());
}

void Review::removeLastTyped() {
    if (session_.erase()) answer_.field()->setText(typedAnswer());
}

void Review::showSummary() {
    card_->setHidden(true);
    speaker_->setHidden(true);
    star_->setHidden(true);
    count_->setText("");
    summary_->setHidden(false);
    const auto lines = session_.summaryLines(studyNow(recorder_));
    for (std::size_t i = 0; i < lines.size(); ++i) summaryLines_[i]->setText(lines[i]);
    missed_->setWords(session_.missedWords());
    missed_->setHidden(false);
    turnHint_->setHidden(true);
    studyMore_->setHidden(false);
    verbs_->setHidden(!verbsAction_);
}

bool Review::keyDown(Key key) {
    // V on the summary opens the verb drill, as its button does.
    if (key == Key::V && session_.finished() && !session_.loading()) {
        pressControlWithTag(kVerbsButtonTag);
        return true;
    }
    const auto command = session_.actionFor(reviewKey(key));
    if (!command) return BaseC::keyDown(key);
    run(*command);
    return true;
}

bool Review::typeText(std::string_view text) {
    if (session_.answering()) {
        appendTyped(text);
        return true;
    }
    for (const char c : text) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == 'v' && session_.finished() && !session_.loading()) {
            pressControlWithTag(kVerbsButtonTag);
            continue;
        }
        if (const auto command = session_.actionFor({ReviewSession::ReviewKey::Name::Character, lower, true}))
            run(*command);
    }
    return true;  // nothing typed reaches the screen under the panel
}

void Review::run(const ReviewSession::Command& command) {
    using Action = ReviewSession::Action;
    switch (command.action) {
        case Action::Turn: pressControlWithTag(kCardButtonTag); break;
        case Action::Grade: pressControlWithTag(gradeTag(command.grade)); break;
        case Action::Undo: pressControlWithTag(kUndoButtonTag); break;
        case Action::StudyMore: pressControlWithTag(kStudyMoreButtonTag); break;
        case Action::Speak: pressControlWithTag(kSpeakerButtonTag); break;
        case Action::Star: pressControlWithTag(kStarButtonTag); break;
        case Action::SwitchMode:
            press(*switch_->segments()[mode() == Mode::Flip ? 1 : 0]);  // as a tap on the other word
            break;
        case Action::Erase: removeLastTyped(); break;
        case Action::Ignore: break;
    }
}

bool Review::pasteText(std::string_view text) {
    if (session_.answering()) appendTyped(text);
    return true;
}

}  // namespace lexivo
