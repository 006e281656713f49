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
#include "ui/panels/SettledOnScreen.h"
#include "ui/panels/StudyPanelMetrics.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/CentredLabel.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/FittedText.h"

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
    // With no stored name the result is empty, and takeProgress leaves the decision to
    // newWordOrderFor, which also hears whether the learner already has an order.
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
    buildModeSwitch(W);
    top_.build(*this, W, W - 20 - kSwitchWidth - 8, switch_, kUndoButtonTag, this, &Review::undoGrade);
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
}

void Review::buildCard(double W) {
    // The grade row and its intervals sit above the Done button; the card takes what is left.
    gradeTop_ = doneb->frame().y - kGap - kIntervalHeight - kGradeHeight;
    cardTop_ = kTop + kCountHeight + kWarningHeight + 4;
    cardSide_ = StudyCard::sideFor(W);
    card_.build(*this, W, cardTop_, kCardButtonTag, kSpeakerButtonTag, this, &Review::turnCard, &Review::speakWord);
    const auto& card = card_.view();
    word_ = centredLabel(CGRectZero, kWordFontSize, UIColor::whiteColor());
    card->addSubview(word_);
    english_ = centredLabel(CGRectZero, 17, UIColor::whiteColor(), assets::fontAvenirBook);
    card->addSubview(english_);
    diff_ = create<AnswerDiffView>(CGRectMake(0, 0, cardSide_ - 24, 40));
    card->addSubview(diff_);
    note_ = centredLabel(CGRectZero, 15, UIColor::whiteColor(), assets::fontAvenirMedium);
    note_->setHidden(true);
    card->addSubview(note_);

    // The star in the card's top left corner, as far from the word as the speaker (placed with it).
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
        top_.count()->setText("The star could not be kept");
        return;
    }
    if (star) starred_.insert(english);
    else starred_.erase(english);
    star_->setStarred(star);
}

// The answer field and the accent keys, as wide as the card, just above the grade row.
void Review::buildAnswerArea() {
    const CGRect gradeLine = CGRectMake(card_.view()->frame().x, gradeTop_, cardSide_, 0);
    answer_.build(*this, "Type the Spanish", gradeLine, kGap, this, &Review::typeAccent);
}

// The answer block in Type mode: on a tablet right under the card, so that card, field, accent
// row and grades stand together; elsewhere above the Done button, the card taking what is left.
void Review::placeAnswerBlock(double gradeTop) {
    answer_.place(CGRectMake(card_.view()->frame().x, gradeTop, cardSide_, 0), kGap);
    grades_.setTop(gradeTop);
}

void Review::layoutCard() {
    const bool oneBlock = mode() == Mode::Type && cardSide_ == kWideCard;
    const double blockGradeTop = cardTop_ + cardSide_ + kGap + kFieldHeight + kFieldToAccents + kAccentHeight + kGap;
    placeAnswerBlock(oneBlock ? std::min(gradeTop_, blockGradeTop) : gradeTop_);
    double bottom = grades_.top();
    if (mode() == Mode::Type) bottom = answer_.field()->frame().y;
    const double height = std::min(cardSide_, bottom - kGap - cardTop_);
    const double side = card_.setHeight(height);
    const CGRect frame = card_.view()->frame();
    star_->setFrame(CGRectMake(frame.x + 8, frame.y + 8, side, side));
    layoutCardContent(mode() == Mode::Type && cardTurned());
}

// Flip, and Type before the check: the word alone in the middle. A checked Type card: the
// Spanish word above the middle, the English word small under it, then the letters.
void Review::layoutCardContent(bool typedAndTurned) {
    const double S = cardSide_;
    const double h = card_.view()->frame().height;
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
    const CGRect cardFrame = card_.view()->frame();
    summary_ = create<SummaryCard>(CGRectMake(20, cardFrame.y, W - 40, std::min(cardFrame.height, 220.0)), 4, 26, 18);
    addSubview(summary_);
    // Between the summary and the Verbs button above the grade row's place.
    const double missedTop = CGRectGetMaxY(summary_->frame()) + 8;
    const double missedBottom = gradeTop_ - kGap - kGradeHeight - 6;
    missed_ = create<MissedWordsView>(CGRectMake(20, missedTop, W - 40, std::max(0.0, missedBottom - missedTop)));
    missed_->setHidden(true);
    addSubview(missed_);
    // The front of a new card says how to turn it, in the grade row's place, quietly.
    turnHint_ =
        centredLabel(CGRectMake(10, gradeTop_, W - 20, kGradeHeight), 15, UIColor::grayColor(), assets::fontAvenirBook);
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
    top_.undo()->setHidden(!queue().canUndo());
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
        card_.view()->setHidden(true);
        card_.speaker()->setHidden(true);
        star_->setHidden(true);
        summary_->setHidden(true);
        studyMore_->setHidden(true);
        verbs_->setHidden(true);
        top_.count()->setText("");
        return;
    }
    if (session_.finished()) {
        showSummary();
        return;
    }
    card_.view()->setHidden(false);
    card_.speaker()->setHidden(false);
    star_->setHidden(false);
    summary_->setHidden(true);
    studyMore_->setHidden(true);
    verbs_->setHidden(true);
    top_.count()->setText(std::to_string(queue().remaining()) + " to review");
    layoutCardContent(false);
    word_->setFont(wordFont());  // a long answer before was set smaller
    word_->setText(session_.current());
    star_->setStarred(starred_.contains(session_.current()));
    card_.view()->setBackgroundColor(ColorS::tone8());
}

void Review::turnCard(UIButton&) {
    const bool typing = mode() == Mode::Type;
    const StudyPreferences prefs = StudyPreferences::read(NSUserDefaults::standardUserDefaults());
    if (!session_.turn({.ignoreAccents = typing && prefs.ignoreAccents, .articlesAsked = prefs.articlesAsked})) return;
    turnHint_->setHidden(true);
    if (typing) showCheckedAnswer();
    else
        UIView::transitionWithView(card_.view(), flipDuration, UIViewAnimationOptionTransitionFlipFromBottom,
                                   [this] { setFittedText(*word_, session_.shownAnswer(), wordFont(), 18); });
    showGradeButtons();
}

void Review::showCheckedAnswer() {
    const std::string english = session_.current();
    answer_.field()->setHidden(true);
    answer_.field()->setShowsCaret(false);
    answer_.accents()->setHidden(true);
    UIView::transitionWithView(
        card_.view(), flipDuration, UIViewAnimationOptionTransitionFlipFromBottom, [this, english] {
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
    const bool judged = judgement() && !session_.unjudged();
    grades_.suggest(judged ? std::optional<Grade>(judgement()->suggested) : std::nullopt);
}

void Review::gradeCard(UIButton& sender) {
    const auto grade = gradeFromValue(kFirstGradeTag - sender.tag() + 1);
    if (!grade) return;
    const auto graded = session_.grade(*grade, studyNow(recorder_));
    if (!graded) return;
    if (recorder_) recorder_->record(queue().gradeEvent(StudySource::Review), settledOnScreen(sharedThis<Review>()));
    showNext();
    showSavingState();
}

void Review::undoGrade(UIButton&) {
    const auto english = session_.undo();
    if (!english) return;
    if (recorder_)
        recorder_->record(queue().undoEvent(*english, StudySource::Review, studyNow(recorder_)),
                          settledOnScreen(sharedThis<Review>()));
    showNext();
}

void Review::settle(const std::string& english, const WordMemory& planned, const WordMemory& kept) {
    session_.settle(english, planned, kept);
    // What the store's memory changes on screen: the summary's figures (the missed word shown
    // stays), or the turned card's grade buttons when it is the word.
    if (session_.loading()) return;
    if (session_.finished()) showSummaryLines();
    else if (session_.turned() && session_.current() == english) showGradeButtons();
}

void Review::studyMore(UIButton&) {
    if (!session_.finished()) return;
    const int added = session_.studyMore();
    StudyPreferences::addExtraNewWords(studyDayOf(studyNow(recorder_)), added);
    showNext();
}

void Review::showSavingState() {
    top_.warn(recorder_ ? recorder_->notSavingReason() : std::nullopt,
              readProblem_ ? "Progress cannot be read: " + ProgressReader::shortProblem(*readProblem_, recorder_)
                           : grammarProblem_);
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
    card_.view()->setHidden(true);
    card_.speaker()->setHidden(true);
    star_->setHidden(true);
    top_.count()->setText("");
    summary_->setHidden(false);
    showSummaryLines();
    missed_->setWords(session_.missedWords());
    missed_->setHidden(false);
    turnHint_->setHidden(true);
    studyMore_->setHidden(false);
    verbs_->setHidden(!verbsAction_);
}

void Review::showSummaryLines() {
    const auto lines = session_.summaryLines(studyNow(recorder_));
    for (std::size_t i = 0; i < lines.size(); ++i) summary_->lines()[i]->setText(lines[i]);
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
