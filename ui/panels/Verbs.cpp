/*
 * Runs the drill as a cycle around one queue: a sitting is built from the stored progress and put
 * in queue_, the front item is asked, the typed text is judged as the card turns, and a grade or
 * an undo moves the queue and starts the next card. turned_, typed_ and judgement_ belong to the
 * card on screen and are reset for each one. The sitting may arrive from a worker, and loading_
 * marks the time until then. Keys press the on-screen controls by tag, so most of them share the
 * handlers of the taps.
 */
#include "ui/panels/Verbs.h"

#include "storage/NSUserDefaults.h"
#include "storage/ProgressRecorder.h"
#include "storage/VerbDrillPreferences.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/kit/RandomSource.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/TextClusters.h"
#include "ui/panels/Pronunciation.h"
#include "ui/panels/Settings.h"
#include "ui/panels/SettledOnScreen.h"
#include "ui/panels/StudyPanelMetrics.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/CentredLabel.h"
#include "ui/widgets/FittedText.h"

#include <algorithm>
#include <cstdio>

namespace lexivo {
namespace {

using namespace study_panel;
constexpr double kTableRow = 22;

const char* const kMiddleDot = " \u00b7 ";

// The person asked, in the tense's table: a pale yellow that reads on the card's blue.
const UIColor& askedColor() {
    // Built at the first call and kept, so the reference handed out stays valid.
    static const UIColor color = UIColor::initWithRed(1, 0.93, 0.6, 1);
    return color;
}

std::string typable(std::string_view text) {
    std::string out;
    // The cast matters because the bytes of an accented letter are negative where char is signed
    // and would be dropped with the control characters. A pasted "sí" with a line break comes out
    // as "sí".
    for (const char c : TextClusters::sanitize(text))
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out.push_back(c);
    return out;
}

// Zero takes the plural, as in "0 verb forms"; 1 gives "1 verb form".
std::string plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// "tener · to have"
std::string verbLine(const VerbItem& item, const std::string& english) {
    // A verb without a known translation stands alone, with no dangling "to".
    return english.empty() ? item.verb : item.verb + kMiddleDot + "to " + english;
}

// "nosotros · pretérito"
std::string askLine(const VerbItem& item, VerbPerson person) {
    return std::string(drillPersonName(person, item.tense)) + kMiddleDot + std::string(drillTenseName(item.tense));
}

}  // namespace

// Filled by the load without touching the panel, then copied into its members by take(). A null
// tables means the verb forms could not be read, and problem then says why.
struct Verbs::Loaded {
    std::optional<ReviewQueue> queue;
    std::map<std::string, std::string, std::less<>> english;
    const GrammarTables* tables = nullptr;
    std::optional<std::string> problem;
};

void Verbs::init(CGRect frame, ProgressRecorder* recorder) {
    // Set before the views are built, because loadQueue() makes its request from recorder_.
    recorder_ = recorder;
    init(frame);
}

void Verbs::initWithFrame(CGRect frame) {
    BaseC::initWithFrame(frame);
    setTag(kTag);
    setBackgroundColor(UIColor::whiteColor());
    settings_ = VerbDrillPreferences::read(NSUserDefaults::standardUserDefaults());
    buildTopRow(frame.width);
    // buildCard() must come before the three builders below it: it sets cardTop_, gradeTop_ and
    // cardSide_, which they measure from. layoutCard() in turn reads the answer field's frame, and
    // showNext() dereferences queue_, so both wait for the steps before them.
    buildCard(frame.width);
    buildAnswerArea();
    buildGradeButtons(frame.width);
    buildSummary(frame.width);
    loadQueue();
    layoutCard();
    showNext();
    showWarning();
}

// The progress, the verb tables and the sitting are all made on a worker: the tables are read
// on first use, and a learner with hundreds of verbs has thousands of forms.
void Verbs::loadQueue() {
    const ProgressReader::Request request(recorder_);
    const VerbDrill::Settings settings = settings_;
    // Captures copies of the request and the settings, not the panel, since it may run on a worker
    // while the panel changes or goes away.
    const auto load = [request, settings] {
        Loaded loaded;
        const ProgressReader::Reading reading = request.run();
        if (!reading)
            loaded.problem =
                "Progress cannot be read: " + ProgressReader::shortProblem(reading.error().message, request.recorder());
        // A failed read carries on with empty progress, so a queue is made in any case and the
        // panel has something to show beside the problem line.
        const LearnerProgress progress = reading.value_or(ProgressReader::nothingStudied(request.now()));
        loaded.tables = GrammarTables::shared();
        // There is one problem text, so when both reads fail this message takes the place of the
        // progress one.
        if (!loaded.tables) loaded.problem = "Verb forms cannot be read: " + GrammarTables::sharedProblem();
        const auto known = VerbDrill::knownVerbs(progress.words, VerbDrill::tablesLookup());
        for (const auto& verb : known) loaded.english.emplace(verb.verb, verb.english);
        loaded.queue.emplace(VerbDrill::sitting(progress, known, settings, request.now()));
        return loaded;
    };
    // With no store to read, the sitting is made at once, and the showNext() that follows
    // loadQueue() already finds it.
    if (!request.readsStore()) {
        take(load());
        return;
    }
    loading_ = true;
    queue_.emplace(std::vector<StudiedWord>{}, std::vector<std::string>{}, ReviewQueue::Limits{}, request.now());
    // Weak, so that a running load does not keep a closed panel alive. The worker part leaves the
    // panel alone; the task it returns touches it, after checking that it still exists.
    const std::weak_ptr<Verbs> self = sharedThis<Verbs>();
    runInBackground([load, self]() -> RunLoop::Task {
        auto loaded = std::make_shared<const Loaded>(load());
        return [self, loaded] {
            if (const auto panel = self.lock()) {
                panel->take(*loaded);
                panel->showNext();
                panel->showWarning();
            }
        };
    });
}

// Replaces the sitting and everything read with it in one go, so queue_, english_ and tables_
// belong to the same load. It draws nothing: showNext() and showWarning() have to follow.
void Verbs::take(const Loaded& loaded) {
    loading_ = false;
    queue_ = loaded.queue;
    english_ = loaded.english;
    tables_ = loaded.tables;
    problem_ = loaded.problem;
}

// Undo, the count between it and the gear, the gear, and the warning line under them.
void Verbs::buildTopRow(double W) {
    gear_ = create<UIButton>(CGRectMake(W - 12 - kCountHeight, kTop, kCountHeight, kCountHeight));
    gear_->setTitle("\u2699", UIControlStateNormal);
    gear_->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
    gear_->titleLabel()->setFont(UIFont::fontWithName("DejaVu Sans", kCountHeight * 0.75));
    gear_->setTag(kSettingsButtonTag);
    gear_->addTarget(this, &Verbs::openSettings, UIControlEventTouchUpInside);
    // gear_ has to exist by now, as the row is given it here.
    top_.build(*this, W, W - StudyTopRow::countLeft, gear_, kUndoButtonTag, this, &Verbs::undoGrade);
}

void Verbs::buildCard(double W) {
    // The grade row is placed upwards from the Done button and the card downwards from the top;
    // the card and the answer field share what lies between.
    gradeTop_ = doneb->frame().y - kGap - kIntervalHeight - kGradeHeight;
    cardTop_ = kTop + kCountHeight + kWarningHeight + 4;
    cardSide_ = StudyCard::sideFor(W);
    card_.build(*this, W, cardTop_, kCardButtonTag, kSpeakerButtonTag, this, &Verbs::turnCard, &Verbs::speakForm);
    const auto& card = card_.view();
    verb_ = centredLabel(CGRectZero, 24, UIColor::whiteColor());
    card->addSubview(verb_);
    ask_ = centredLabel(CGRectZero, 20, UIColor::whiteColor(), assets::fontAvenirBook);
    card->addSubview(ask_);
    form_ = centredLabel(CGRectZero, 32, UIColor::whiteColor());
    card->addSubview(form_);
    diff_ = create<AnswerDiffView>(CGRectMake(0, 0, cardSide_ - 24, 40));
    card->addSubview(diff_);
    note_ = centredLabel(CGRectZero, 14, askedColor(), assets::fontAvenirBook);
    card->addSubview(note_);
    for (auto& row : table_) {
        row = centredLabel(CGRectZero, 15, UIColor::whiteColor(), assets::fontAvenirBook);
        card->addSubview(row);
    }
}

void Verbs::buildAnswerArea() {
    // A line of no height at the top of the grade row, as wide as the card: it gives the answer
    // block its place and width.
    const CGRect gradeLine = CGRectMake(card_.view()->frame().x, gradeTop_, cardSide_, 0);
    answer_.build(*this, "Type the form", gradeLine, kGap, this, &Verbs::typeAccent);
}

void Verbs::buildGradeButtons(double W) {
    grades_.build(*this, W, gradeTop_, &Verbs::gradeTag, this, &Verbs::gradeCard);
}

void Verbs::buildSummary(double W) {
    summary_ = create<SummaryCard>(CGRectMake(20, cardTop_, W - 40, 180), 3, 24, 17);
    addSubview(summary_);
}

// Asked, the card ends above the answer field; turned, it takes the field's room too, for the
// tense's table.
void Verbs::layoutCard() {
    // On a tall screen no taller than wide asked, a third more turned.
    const double bottom = turned_ ? gradeTop_ : answer_.field()->frame().y;
    // The card takes the free room up to a limit. With a side of 300 that limit is 300 while
    // asking and 390 once turned; on a short screen the room decides.
    const double height = std::min(bottom - kGap - cardTop_, cardSide_ * (turned_ ? 1.3 : 1.0));
    card_.setHeight(height);
    const double S = cardSide_;
    if (!turned_) {
        // The two lines sit around the middle: at height 300 the verb runs from 106 to 142 and the
        // question from 154 to 184.
        verb_->setFrame(CGRectMake(10, height / 2 - 44, S - 20, 36));
        ask_->setFrame(CGRectMake(10, height / 2 + 4, S - 20, 30));
        return;
    }
    // The form, what it asked, the letters, the note, then the table in two columns.
    form_->setFrame(CGRectMake(10, 12, S - 20, 44));
    ask_->setFrame(CGRectMake(10, 56, S - 20, 24));
    diff_->setFrame(CGRectMake(12, 86, S - 24, 36));
    diff_->layer().setCornerRadius(18);
    note_->setFrame(CGRectMake(10, 126, S - 20, 20));
    // The table in the middle of what the note leaves.
    const double noteBottom = 150;
    // At height 390 the three rows need 66 of the 240 left, so the table starts at 150 + 87 = 237.
    // At height 200 the sum gives 142, and the maximum holds the table at 150, clear of the note.
    const double tableTop = std::max(noteBottom, noteBottom + (height - noteBottom - 3 * kTableRow) / 2);
    for (std::size_t i = 0; i < table_.size(); ++i) {
        // Persons 0 to 2 fill the left column and 3 to 5 the right, so index 4 is the second row
        // on the right.
        const double column = i < 3 ? 0 : S / 2;
        table_[i]->setFrame(
            CGRectMake(column + 6, tableTop + kTableRow * static_cast<double>(i % 3), S / 2 - 12, kTableRow));
    }
}

std::optional<VerbItem> Verbs::currentItem() const {
    // Empty before a queue exists and once the sitting is finished, so callers test the result or
    // rely on answering().
    if (!queue_ || queue_->finished()) return std::nullopt;
    return parseVerbItemKey(queue_->current());
}

const VerbParadigm* Verbs::paradigmOf(const VerbItem& item) const {
    // Null when the tables could not be read. showNext() shows a card only for an item whose
    // paradigm is found, which is why showCard(), turnCard() and showTenseTable() dereference the
    // result untested.
    return tables_ ? tables_->verb(item.verb) : nullptr;
}

void Verbs::showNext() {
    // Reset before layoutCard(), which chooses the asking or the turned layout by this flag.
    turned_ = false;
    typed_.clear();
    judgement_.reset();
    answer_.field()->setText("");
    layoutCard();
    grades_.hide();
    top_.undo()->setHidden(!queue_->canUndo());
    for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{form_, diff_, note_}) view->setHidden(true);
    for (auto& row : table_) row->setHidden(true);
    const auto item = currentItem();
    const bool asking = !loading_ && item && paradigmOf(*item);
    answer_.field()->setHidden(!asking);
    answer_.field()->setShowsCaret(asking);
    answer_.accents()->setHidden(!asking);
    card_.view()->setHidden(!asking);
    card_.speaker()->setHidden(!asking);
    summary_->setHidden(true);
    if (loading_) {
        top_.count()->setText("");
        return;
    }
    if (!asking) {
        showSummary();
        return;
    }
    showCard(*item);
}

void Verbs::showCard(const VerbItem& item) {
    const VerbParadigm& paradigm = *paradigmOf(item);
    // Drawn once for each showing and kept in person_, so the question, the judging and the
    // highlighted table row agree.
    person_ = VerbDrill::drawPerson(paradigm, item.tense, settings_, &randomUInt32);
    top_.count()->setText(plural(static_cast<int>(queue_->remaining()), "verb form", "verb forms"));
    const auto english = english_.find(item.verb);
    verb_->setHidden(false);
    setFittedText(*verb_, verbLine(item, english == english_.end() ? std::string() : english->second),
                  UIFont::fontWithName(assets::fontAvenirMedium, 24), 14);
    // showAnswer() sets this same label to size 15, so the asking size has to be restored for each
    // card.
    ask_->setFont(UIFont::fontWithName(assets::fontAvenirBook, 20));
    ask_->setText(askLine(item, person_));
}

bool Verbs::answering() const {
    // The gate for typing, accents, paste and turning. The null test on the card's view covers a
    // call before buildCard() has run.
    return !turned_ && !loading_ && currentItem() && card_.view() && !card_.view()->isHidden();
}

void Verbs::turnCard(UIButton&) {
    // A second tap or Return on a turned card does nothing, so the first judgement stands.
    if (!answering()) return;
    const VerbItem item = *currentItem();
    // The judgement and turned_ are both set before the transition, because showAnswer() reads the
    // judgement and lays the card out by the flag.
    judgement_ = VerbDrill::judge(typed_, *paradigmOf(item), item.tense, person_);
    turned_ = true;
    answer_.field()->setHidden(true);
    answer_.field()->setShowsCaret(false);
    answer_.accents()->setHidden(true);
    UIView::transitionWithView(card_.view(), flipDuration, UIViewAnimationOptionTransitionFlipFromBottom,
                               [this] { showAnswer(); });
    showGradeButtons();
}

// The turned side: the form, what was asked, the letters typed against it, what the typed text
// was when it was another form, and the tense's six forms.
void Verbs::showAnswer() {
    const VerbItem item = *currentItem();
    layoutCard();
    verb_->setHidden(true);
    form_->setHidden(false);
    setFittedText(*form_, judgement_->answer.answer, UIFont::fontWithName(assets::fontAvenirMedium, 32), 16);
    ask_->setFont(UIFont::fontWithName(assets::fontAvenirBook, 15));
    ask_->setText(item.verb + kMiddleDot + askLine(item, person_));
    diff_->setPieces(judgement_->answer.diff);
    diff_->setHidden(false);
    // One note at most, and the label is hidden when it stays empty. The other person and tense
    // are read just for the OtherForm slip, giving for example “tuvimos” is nosotros · pretérito.
    std::string note;
    if (judgement_->slip == VerbDrill::Slip::OtherForm)
        note = "\u201c" + judgement_->answer.typed + "\u201d is " +
               std::string(drillPersonName(*judgement_->otherPerson, *judgement_->otherTense)) + kMiddleDot +
               std::string(drillTenseName(*judgement_->otherTense));
    else if (judgement_->slip == VerbDrill::Slip::PronounMissing)
        note = "with its pronoun: " + judgement_->answer.answer;
    else if (unjudged()) note = judgement_->answer.problem;
    note_->setHidden(note.empty());
    if (!note.empty()) setFittedText(*note_, note, UIFont::fontWithName(assets::fontAvenirBook, 14), 11);
    showTenseTable(item);
}

void Verbs::showTenseTable(const VerbItem& item) {
    const VerbParadigm& paradigm = *paradigmOf(item);
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const auto person = static_cast<VerbPerson>(i);
        const std::string_view form = drillForm(paradigm, item.tense, person);
        // A person without a form in this tense leaves its place blank; the other rows do not move
        // up.
        table_[i]->setHidden(form.empty());
        // Set on every row each time, since the labels are reused and the person asked on an
        // earlier card would otherwise stay highlighted.
        table_[i]->setTextColor(person == person_ ? askedColor() : UIColor::whiteColor());
        // The table's short names: él and ellos, usted and ustedes in the imperative.
        const std::string_view name = item.tense == DrillTense::Imperativo ? drillPersonName(person, item.tense)
                                                                           : VerbParadigm::personName(person);
        setFittedText(*table_[i], std::string(name) + "  " + std::string(form),
                      UIFont::fontWithName(assets::fontAvenirBook, 15), 10);
    }
}

void Verbs::showGradeButtons() {
    // Read once, so the four return times are counted from the same moment.
    const WallTime now = studyNow(recorder_);
    grades_.show([&](Grade grade) { return queue_->comesBackText(grade, now); });
    grades_.suggest(unjudged() ? std::nullopt : std::optional<Grade>(suggestedGrade()));
}

void Verbs::gradeCard(UIButton& sender) {
    // Reverses gradeTag(): tag -73 gives -71 + 73 + 1 = 3, which is Good.
    const auto grade = gradeFromValue(kFirstGradeTag - sender.tag() + 1);
    if (!turned_ || !grade || queue_->finished()) return;
    queue_->grade(*grade, studyNow(recorder_));
    // The event is asked for after the queue has taken the grade and before showNext() moves the
    // screen on. Without a recorder the sitting still advances, but nothing is written.
    if (recorder_) recorder_->record(queue_->gradeEvent(StudySource::Verbs), settledOnScreen(sharedThis<Verbs>()));
    showNext();
    showWarning();
}

void Verbs::undoGrade(UIButton&) {
    // Without a key there was nothing to take back. Otherwise the undo is recorded as an event of
    // its own, and showNext() returns to the asking side with an empty answer.
    const auto key = queue_->undo();
    if (!key) return;
    if (recorder_)
        recorder_->record(queue_->undoEvent(*key, StudySource::Verbs, studyNow(recorder_)),
                          settledOnScreen(sharedThis<Verbs>()));
    showNext();
}

// May be called at any point of the sitting, so it redraws just what depends on the changed
// memory: the summary's count of forms due tomorrow, or the return times over the grade buttons if
// this item's card is turned. During a load the views are left alone.
void Verbs::settle(const std::string& key, const WordMemory& planned, const WordMemory& kept) {
    if (!queue_) return;
    queue_->settle(key, planned, kept);
    if (loading_) return;
    if (queue_->finished()) showSummary();
    else if (turned_ && queue_->current() == key) showGradeButtons();
}

void Verbs::openSettings(UIButton&) {
    auto* parent = superview();
    if (!parent || isClosing()) return;
    auto page = create<Settings>(frame(), Settings::Page::VerbDrill, recorder_);
    const std::weak_ptr<Verbs> self = sharedThis<Verbs>();
    // The page may close after the drill does, hence the weak pointer and the closing test. The
    // settings are read again before loadQueue(), which copies them for the new sitting.
    page->setLeaveAction([self] {
        const auto panel = self.lock();
        if (!panel || panel->isClosing()) return;
        panel->settings_ = VerbDrillPreferences::read(NSUserDefaults::standardUserDefaults());
        panel->loadQueue();
        panel->showNext();
        panel->showWarning();
    });
    parent->addSubview(page);
}

void Verbs::speakForm(UIButton&) {
    const auto item = currentItem();
    if (!item) return;
    if (turned_ && judgement_) speakSpanish(judgement_->answer.answer);
    else speakSpanish(item->verb);
}

void Verbs::typeAccent(UIButton& sender) {
    if (answering()) appendTyped(AccentRow::letterOf(sender.tag()));
}

void Verbs::appendTyped(std::string_view text) {
    std::string add = typable(text);
    // The inner minimum keeps this unsigned subtraction from wrapping if typed_ were ever longer
    // than the limit.
    const std::size_t room = AnswerJudge::kMaxAnswerBytes - std::min(typed_.size(), AnswerJudge::kMaxAnswerBytes);
    if (add.size() > room) {
        // Text that is too long is cut back to a whole character. With 2 bytes of room, "aña"
        // would be cut inside the two-byte ñ, so the cut moves back to 1 and only "a" is added.
        std::size_t cut = room;
        while (cut > 0 && !TextClusters::isClusterBoundary(add, cut)) --cut;
        add.resize(cut);
    }
    if (add.empty()) return;
    typed_ += add;
    answer_.field()->setText(typed_);
}

void Verbs::removeLastTyped() {
    if (typed_.empty()) return;
    // Removes a whole character as the learner sees it, so ñ goes in one press although it is two
    // bytes.
    typed_.resize(TextClusters::previousCluster(typed_, typed_.size()));
    answer_.field()->setText(typed_);
}

void Verbs::showSummary() {
    top_.count()->setText("");
    summary_->setHidden(false);
    const int drilled = queue_->reviewed();
    // Nothing graded means that drills are off or that no form is there to ask, and settings_
    // tells the two apart. Returning here also keeps the share below from dividing by zero.
    if (drilled == 0) {
        summary_->lines()[0]->setText(settings_.drills() ? "No verb forms to drill" : "Verb drills are off");
        setFittedText(*summary_->lines()[1],
                      settings_.drills() ? "A verb's forms open once you review it" : "Set new verb forms a day",
                      UIFont::fontWithName(assets::fontAvenirMedium, 17), 11);
        summary_->lines()[2]->setText("");
        return;
    }
    char share[64];
    // With 12 forms drilled and 9 of them not graded Again this reads "75 % not Again".
    std::snprintf(share, sizeof share, "%.0f %% not Again", 100.0 * queue_->notAgain() / drilled);
    summary_->lines()[0]->setText("Drilled " + plural(drilled, "verb form", "verb forms"));
    summary_->lines()[1]->setText(share);
    summary_->lines()[2]->setText(plural(queue_->dueTomorrow(studyNow(recorder_)), "form", "forms") + " due tomorrow");
}

// Run again after each grade too, as the recorder's reason for not saving can change during a
// sitting.
void Verbs::showWarning() { top_.warn(recorder_ ? recorder_->notSavingReason() : std::nullopt, problem_); }

bool Verbs::keyDown(Key key) {
    // While an answer is typed, just these three keys act as commands. U, S, the comma and the
    // digits fall through to the base class, so that they can be typed as text.
    if (answering()) {
        switch (key) {
            case Key::Return: pressControlWithTag(kCardButtonTag); break;
            case Key::Backspace: removeLastTyped(); break;
            case Key::Undo: pressControlWithTag(kUndoButtonTag); break;
            default: return BaseC::keyDown(key);
        }
        return true;
    }
    // Every digit is used up here, even one that grades nothing, such as 7 or a 3 before the card
    // is turned.
    if (const auto digit = keyDigit(key)) {
        if (*digit >= 1 && *digit <= 4 && turned_) pressControlWithTag(gradeTag(static_cast<Grade>(*digit)));
        return true;
    }
    switch (key) {
        case Key::U:
        case Key::Undo: pressControlWithTag(kUndoButtonTag); break;
        case Key::S: pressControlWithTag(kSpeakerButtonTag); break;
        case Key::Comma: pressControlWithTag(kSettingsButtonTag); break;
        case Key::Return:
            // An answer that could not be judged has no suggested grade, so Return does nothing
            // and the learner has to choose one.
            if (turned_ && !unjudged()) pressControlWithTag(gradeTag(suggestedGrade()));
            break;
        default: return BaseC::keyDown(key);
    }
    return true;
}

bool Verbs::typeText(std::string_view text) {
    if (answering()) {
        appendTyped(text);
        return true;
    }
    for (const char c : text) {
        // The character's distance from '0' is the grade's value, so '3' presses the Good button.
        if (c >= '1' && c <= '4' && turned_) pressControlWithTag(gradeTag(static_cast<Grade>(c - '0')));
        else if (c == 'u' || c == 'U') keyDown(Key::U);
        else if (c == 's' || c == 'S') keyDown(Key::S);
        else if (c == ',') keyDown(Key::Comma);
    }
    return true;
}

bool Verbs::pasteText(std::string_view text) {
    // Outside typing a paste is swallowed without effect, so pasted digits cannot grade a card.
    if (answering()) appendTyped(text);
    return true;
}

}  // namespace lexivo
