#include "storage/ProgressRecorder.h"

#include <algorithm>
#include <system_error>

#include "storage/FolderSync.h"
#include "storage/ProgressJournal.h"
#include "storage/ProgressReader.h"
#include "storage/ProgressStore.h"
#include "storage/SqliteError.h"
#include "study/PlannedStep.h"
#include "support/Diagnostics.h"
#include "support/PrintableText.h"

namespace lexivo {
namespace {

ProgressRecorder*& installed() {
    static ProgressRecorder* recorder = nullptr;
    return recorder;
}

std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "3 answers and 1 other change": what the learner calls their work.
std::string describe(const std::deque<ProgressWrite>& writes) {
    const auto events = static_cast<std::size_t>(std::count_if(writes.begin(), writes.end(), isStudyEvent));
    const std::size_t others = writes.size() - events;
    if (others == 0) return counted(events, "answer", "answers");
    if (events == 0) return counted(others, "change", "changes") + " (stars, the order of new words)";
    return counted(events, "answer", "answers") + " and " + counted(others, "other change", "other changes");
}

bool anythingMerged(const SyncLedger::Merged& merged) {
    return merged.taken + merged.undone + merged.marks + merged.words > 0;
}

}  // namespace

ProgressRecorder::ProgressRecorder(std::filesystem::path file, WallClock clock, std::chrono::milliseconds exitWait)
    : ProgressRecorder(std::move(file), std::move(clock), Options{.exitWait = exitWait, .journalFallback = {}}) {}

ProgressRecorder::ProgressRecorder(std::filesystem::path file, WallClock clock, Options options)
    : file_(std::move(file)),
      clock_(std::move(clock)),
      options_(std::move(options)),
      model_(currentMemoryModel()),
      owner_([this] { run(); }) {}

ProgressRecorder::~ProgressRecorder() { stop(); }

void ProgressRecorder::stop() {
    std::call_once(stopped_, [this] {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        {
            // A whole check still running is cut short: the next launch reads the file again.
            std::lock_guard lock(checkMutex_);
            if (checking_) checking_->interrupt();
        }
        changed_.notify_all();
        owner_.join();
    });
}

bool ProgressRecorder::writtenAtStop() const {
    std::lock_guard lock(stateMutex_);
    return writtenAtStop_;
}

std::optional<std::filesystem::path> ProgressRecorder::journalAtStop() const {
    std::lock_guard lock(stateMutex_);
    return journal_;
}

void ProgressRecorder::enqueue(ProgressWrite write, SettledObserver onSettled) {
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() + keptCount_ < kMaxKept) {
            {
                std::lock_guard state(stateMutex_);
                applyStar(starred_, write);
            }
            giveId(write);  // the same id in the store and in a journal kept while it waits
            if (const auto* event = std::get_if<StudyEvent>(&write); event && event->planned && onSettled)
                settledObservers_[event->id] = std::move(onSettled);
            queue_.push_back(std::move(write));
            ++queued_;
        } else {
            std::lock_guard state(stateMutex_);
            ++dropped_;  // said by the owner, which wakes for it below
        }
    }
    changed_.notify_all();
}

void ProgressRecorder::record(std::string english, StudySource source, std::optional<Grade> grade) {
    enqueue(StudyEvent{std::move(english), clock_(), source, grade});
}

void ProgressRecorder::record(StudyEvent event, SettledObserver onSettled) {
    enqueue(std::move(event), std::move(onSettled));
}

void ProgressRecorder::tellSettled(const StudyEvent& event, const WordMemory& kept) {
    SettledObserver observer;
    {
        std::lock_guard lock(mutex_);
        auto node = settledObservers_.extract(event.id);
        if (node.empty()) return;
        observer = std::move(node.mapped());
    }
    if (kept != event.planned->after) observer(event.english, event.planned->after, kept);
}

void ProgressRecorder::recordUndo(std::string english, StudySource source) {
    StudyEvent undo{std::move(english), clock_(), source, std::nullopt};
    undo.undoesLastGrade = true;
    enqueue(std::move(undo));
}

void ProgressRecorder::setStarred(std::string english, bool starred) {
    enqueue(StarChange{std::move(english), starred, clock_()});
}

void ProgressRecorder::keepNewWordOrder(std::vector<std::string> order) {
    enqueue(NewWordOrderChoice{std::move(order)});
}

std::set<std::string, std::less<>> ProgressRecorder::starredWords() const {
    std::lock_guard lock(stateMutex_);
    return starred_;
}

void ProgressRecorder::applyStar(std::set<std::string, std::less<>>& starred, const ProgressWrite& write) {
    const auto* star = std::get_if<StarChange>(&write);
    if (!star) return;
    if (star->starred) starred.insert(star->english);
    else starred.erase(star->english);
}

void ProgressRecorder::syncThrough(std::filesystem::path folder, std::chrono::milliseconds interval) {
    {
        std::lock_guard lock(mutex_);
        requestedFolder_ = std::move(folder);
        syncInterval_ = interval;
        syncRequested_ = true;
    }
    changed_.notify_all();
}

void ProgressRecorder::requestSync() {
    {
        std::lock_guard lock(mutex_);
        if (!requestedFolder_) return;
        syncRequested_ = true;
    }
    changed_.notify_all();
}

void ProgressRecorder::useMemoryModel(const MemoryModel& model) {
    {
        std::lock_guard lock(mutex_);
        newModel_ = model;
        ++queued_;  // a flush after this waits for the fold
    }
    changed_.notify_all();
}

void ProgressRecorder::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = queued_;
    changed_.wait(lock, [this, target] { return finished_ || (started_ && tried_ >= target); });
}

void ProgressRecorder::run() {
    // The store an earlier run left is opened and taken as it stands before anything waits on
    // the owner; its whole check follows, before the first write.
    std::error_code ec;
    if (std::filesystem::exists(file_, ec)) openStore();
    // A journal of an earlier run (rare) goes into a file checked first, so that a damaged one is
    // set aside without it; the first reads wait for it, so that they show it.
    if (ProgressJournal(file_, options_.journalFallback).any()) {
        if (store_) checkWholeFile();
        takeInJournal();
    }
    {
        std::lock_guard lock(mutex_);
        started_ = true;
    }
    changed_.notify_all();
    if (store_ && !wholeCheckDone_) {
        // The launch's own reads and drawing go first: the check waits a moment, unless a write
        // comes before (it must not go into a file found damaged after), and a run that ends
        // first (a screenshot) leaves it to the next launch.
        std::unique_lock lock(mutex_);
        // (A sync pass asked for at the start waits for the check too: it writes.)
        changed_.wait_for(lock, kWholeCheckDelay, [this] { return stopping_ || !queue_.empty(); });
        const bool stopping = stopping_;
        lock.unlock();
        if (!stopping) checkWholeFile();
    } else if (!store_) {
        wholeCheckDone_ = true;  // nothing there to check: a store made now is new
    }

    std::unique_lock lock(mutex_);
    auto pause = kFirstRetryPause;
    std::size_t droppedTold = 0;
    for (;;) {
        const auto ready = [this] { return stopping_ || !queue_.empty() || syncRequested_ || newModel_; };
        // Kept writes are tried again after a pause, growing while the store stays unusable; a
        // new one is tried at once (behind them). A sync folder is passed through every interval.
        auto wakeUp = std::chrono::steady_clock::time_point::max();
        if (!unsaved_.empty() || !modelFolded_) wakeUp = std::chrono::steady_clock::now() + pause;
        if (syncFolder_) wakeUp = std::min(wakeUp, nextSync_);
        if (wakeUp == std::chrono::steady_clock::time_point::max()) changed_.wait(lock, ready);
        else changed_.wait_until(lock, wakeUp, ready);
        if (stopping_) break;
        const std::uint64_t taking = queued_;
        while (!queue_.empty()) {
            unsaved_.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        keptCount_ = unsaved_.size();
        if (newModel_) {
            // Taken with the writes queued before it: the fold gives every word the same memory
            // whichever model graded them first.
            modelFolded_ = modelFolded_ && *newModel_ == model_;
            model_ = *newModel_;
            newModel_.reset();
        }
        if (requestedFolder_) syncFolder_ = requestedFolder_;
        const bool syncDue = syncRequested_ || (syncFolder_ && std::chrono::steady_clock::now() >= nextSync_);
        syncRequested_ = false;
        lock.unlock();
        const bool wrote = write();
        journalWaiting();
        if (const auto dropped = droppedCount(); dropped != droppedTold) {
            if (droppedTold == 0) diag::systemLog("Progress is not being saved: too many events waiting.");
            droppedTold = dropped;
            tellObserver();
        }
        lock.lock();
        keptCount_ = unsaved_.size();
        tried_ = std::max(tried_, taking);
        changed_.notify_all();
        pause = wrote ? kFirstRetryPause : std::min(pause * 2, kLongestRetryPause);
        if (syncDue && syncFolder_) {
            // Outside the lock: the screen's calls only queue, and do not wait for the pass.
            lock.unlock();
            syncPass();
            lock.lock();
            nextSync_ = std::chrono::steady_clock::now() + syncInterval_;
        }
    }
    lock.unlock();
    finish();
    lock.lock();
    finished_ = true;
    changed_.notify_all();
}

void ProgressRecorder::openStore() {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    auto opened = ProgressStore::open(file_, {.busyTimeoutMs = kBusyTimeoutMs,
                                              .check = ProgressStore::Check::AfterOpening,
                                              .clock = clock_,
                                              .model = model_});
    if (!opened) {
        lastFailureBusy_ = opened.error().transient;
        setSaving(lastFailureBusy_ ? lockedReason() : opened.error().message);
        return;
    }
    store_ = std::move(*opened);
    // The store schedules with the parameters the learner chose in it: the review's intervals
    // follow them from now on.
    model_ = store_->memoryModel();
    setCurrentMemoryModel(model_);
    storeOpen_ = true;
    modelFolded_ = false;  // the opening folds when it can; asked once more before a write, one read
    loadStarred();
    if (const auto& aside = store_->setAsideFile()) {
        {
            std::lock_guard lock(stateMutex_);
            setAside_ = *aside;
        }
        tellObserver();
    }
}

void ProgressRecorder::loadStarred() {
    std::set<std::string, std::less<>> starred;
    try {
        const auto words = store_->starredWords();
        starred.insert(words.begin(), words.end());
    } catch (const SqliteError& e) {
        diag::systemLog(std::string("Could not read the starred words: ") + e.what());
        return;
    }
    // Stars queued and not yet written stand over the store's.
    std::lock_guard lock(mutex_);
    for (const auto& write : unsaved_) applyStar(starred, write);
    for (const auto& write : queue_) applyStar(starred, write);
    std::lock_guard state(stateMutex_);
    starred_ = std::move(starred);
}

// Read through once, before the first write: a damaged file found now is set aside with nothing
// of this run in it.
void ProgressRecorder::checkWholeFile() {
    {
        std::lock_guard lock(checkMutex_);
        checking_ = store_.get();
    }
    std::string problem;
    ProgressStore::WholeCheck result = ProgressStore::WholeCheck::Interrupted;
    const bool stopping = [this] {
        std::lock_guard lock(mutex_);
        return stopping_;
    }();
    try {
        if (!stopping) result = store_->checkWholeFile(&problem);
    } catch (const SqliteError& e) {
        diag::systemLog(std::string("Could not check the progress store: ") + e.what());
    }
    {
        std::lock_guard lock(checkMutex_);
        checking_ = nullptr;
    }
    if (result == ProgressStore::WholeCheck::Damaged) startAgainAfterDamage(problem);
    wholeCheckDone_ = result != ProgressStore::WholeCheck::Interrupted;
}

void ProgressRecorder::startAgainAfterDamage(const std::string& why) {
    store_.reset();  // closed without merging its log into the file
    storeOpen_ = false;
    auto movedTo = ProgressStore::moveAside(file_);
    if (!movedTo) {
        setSaving(movedTo.error().message);
        return;
    }
    diag::systemLog("Moved the damaged progress store to " + movedTo->string() + " (" + why +
                    ") and started a new one.");
    {
        std::lock_guard lock(stateMutex_);
        setAside_ = *movedTo;
    }
    openStore();
    tellObserver();
    tellProgressObserver();
}

void ProgressRecorder::takeInJournal() {
    const ProgressJournal journal(file_, options_.journalFallback);
    if (!journal.any()) return;
    if (!store_) openStore();
    if (!store_) return;  // said by openStore; the journal stays for the next opening
    const auto taken = journal.takeInto(*store_);
    if (!taken) {
        diag::systemLog("Could not take the progress journal into the store: " + taken.error().message);
        return;
    }
    diag::systemLog("Took " + counted(taken->writes, "change", "changes") +
                    " of an earlier run from the journal into " + file_.string() + ".");
    loadStarred();
    tellProgressObserver();
}

void ProgressRecorder::syncPass() {
    if (!store_) openStore();
    if (!store_) return;  // said by openStore; the next pass tries again
    const SyncReport report = FolderSync(*store_, *syncFolder_).run();
    const std::string problem = report.problem.value_or("");
    // A folder on a stick that is out stays out for a while: its line is written once, not each minute.
    if (problem != lastSyncProblem_) {
        lastSyncProblem_ = problem;
        if (problem.empty()) diag::systemLog("Syncing through " + escapeControls(syncFolder_->string()) + " again.");
        else diag::systemLog("Could not sync: " + escapeControls(problem));
    }
    if (report.newWeights) {
        // Another machine chose newer parameters; the pass folded the store with them: the
        // review schedules with them from now on.
        model_ = store_->memoryModel();
        setCurrentMemoryModel(model_);
    }
    if (!anythingMerged(report.merged) && !report.newWeights) return;
    loadStarred();
    tellProgressObserver();
}

void ProgressRecorder::finish() {
    const auto deadline = std::chrono::steady_clock::now() + options_.exitWait;
    auto pause = kFirstRetryPause;
    {
        std::lock_guard lock(mutex_);
        while (!queue_.empty()) {
            unsaved_.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        tried_ = queued_;
        if (requestedFolder_) syncFolder_ = requestedFolder_;  // set just before the stop
    }
    while (!write()) {
        journalWaiting();
        // Only a lock goes away by itself; a folder that cannot be written stays so.
        if (!lastFailureBusy_ || std::chrono::steady_clock::now() + pause > deadline) break;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestRetryPause);
    }
    // What was studied since the last pass goes to the folder before the program ends.
    journalWaiting();
    if (syncFolder_ && store_ && unsaved_.empty()) syncPass();
    if (unsaved_.empty() && droppedCount() == 0) return;
    keepInJournal();
}

// The end of a run that could not write everything: the rest goes to the journal, and the
// learner is told where, and that it is not in the store yet.
void ProgressRecorder::keepInJournal() {
    const auto reason = [this] {
        if (lastFailureBusy_) return std::string("another program held it past the wait at exit");
        std::lock_guard lock(stateMutex_);
        const std::string why = notSaving_.value_or("the store could not be written");
        const std::string prefix = file_.string() + ": ";  // the line names the file already
        return why.starts_with(prefix) ? why.substr(prefix.size()) : why;
    }();
    std::string line;
    if (!unsaved_.empty()) {
        const std::vector<ProgressWrite> writes(unsaved_.begin(), unsaved_.end());
        const auto kept = ProgressJournal(file_, options_.journalFallback).keep(writes);
        line = describe(unsaved_) + " could not be written to " + file_.string() + " (" + reason + ")";
        if (kept) {
            line += "; they are kept in " + kept->string() + " and go into the store when Lexivo next opens it";
            std::lock_guard lock(stateMutex_);
            journal_ = *kept;
        } else {
            line += " and are lost: the journal could not be written either (" + kept.error().message + ")";
        }
    }
    if (const auto dropped = droppedCount(); dropped > 0) {
        if (!line.empty()) line += "; ";
        line += counted(dropped, "answer was", "answers were") + " lost: more than " + std::to_string(kMaxKept) +
                " were waiting";
    }
    {
        std::lock_guard lock(stateMutex_);
        writtenAtStop_ = false;
    }
    diag::systemLog(line);
    diag::error(line);
}

bool ProgressRecorder::foldWithModel() {
    if (modelFolded_) return true;
    if (const auto folded = store_->useMemoryModel(model_); !folded) {
        const Error& error = folded.error();
        lastFailureBusy_ = error.transient;
        setSaving(error.transient ? lockedReason() : error.message);
        return false;
    }
    modelFolded_ = true;
    return true;
}

bool ProgressRecorder::write() {
    if (!store_ && !modelFolded_) {
        std::error_code ec;
        if (!std::filesystem::exists(file_, ec)) modelFolded_ = true;  // a store made later is made with model_
    }
    if (unsaved_.empty() && modelFolded_) return true;
    if (!store_) openStore();
    if (!store_) return false;  // kept; said by openStore
    if (!foldWithModel()) return false;
    while (!unsaved_.empty()) {
        const ProgressWrite& next = unsaved_.front();
        Expected<> made;
        if (const auto* event = std::get_if<StudyEvent>(&next)) {
            if (auto recorded = store_->record(*event); !recorded) made = tl::unexpected(recorded.error());
            else if (event->planned) tellSettled(*event, *recorded);
        } else if (const auto* star = std::get_if<StarChange>(&next)) {
            made = store_->setStarred(star->english, star->starred, star->time, star->id);
        } else if (const auto* choice = std::get_if<NewWordOrderChoice>(&next)) {
            store_->keepNewWordOrder(choice->order);  // one that cannot be kept is drawn again next time
        }
        if (!made) {
            const Error& error = made.error();
            lastFailureBusy_ = error.transient;
            setSaving(error.transient ? lockedReason() : error.message);
            return false;
        }
        unsaved_.pop_front();
    }
    setSaving(std::nullopt);
    return true;
}

// Answers waiting for the store (another program holds it, the disk is full) are kept in the
// journal, synced, as they wait, so that a kill loses none of them; each goes from the journal
// once written. A kill between the two is no harm: the next opening takes it in once, by id.
void ProgressRecorder::journalWaiting() {
    if (unsaved_.empty() && journaled_.empty()) return;  // every write made: the usual case
    const auto idOf = [](const ProgressWrite& write) {
        if (const auto* event = std::get_if<StudyEvent>(&write)) return event->id;
        if (const auto* star = std::get_if<StarChange>(&write)) return star->id;
        return std::string();
    };
    std::set<std::string, std::less<>> waiting;
    std::vector<ProgressWrite> toKeep;
    for (const auto& write : unsaved_) {
        const std::string id = idOf(write);
        if (id.empty()) continue;  // a choice of word order: drawn again if lost
        waiting.insert(id);
        if (!journaled_.contains(id)) toKeep.push_back(write);
    }
    const ProgressJournal journal(file_, options_.journalFallback);
    std::set<std::string, std::less<>> written;
    for (const auto& id : journaled_)
        if (!waiting.contains(id)) written.insert(id);
    if (!written.empty()) {
        journal.drop(written);
        for (const auto& id : written) journaled_.erase(id);
    }
    if (toKeep.empty()) return;
    if (const auto kept = journal.keep(toKeep); !kept) {
        if (!waitingJournalFailed_)
            diag::systemLog("Could not keep the answers waiting for the store in the journal: " + kept.error().message);
        waitingJournalFailed_ = true;
        return;
    }
    waitingJournalFailed_ = false;
    for (const auto& write : toKeep) journaled_.insert(idOf(write));
}

std::string ProgressRecorder::lockedReason() {
    return "another program holds the progress store; answers wait and are written when it lets go";
}

std::size_t ProgressRecorder::droppedCount() const {
    std::lock_guard lock(stateMutex_);
    return dropped_;
}

void ProgressRecorder::setSaving(std::optional<std::string> reason) {
    {
        std::lock_guard lock(stateMutex_);
        // The same reason again is passed over, so repeated retries give one log line and one call
        // of the observer.
        if (notSaving_ == reason) return;
        notSaving_ = reason;
    }
    if (reason) diag::systemLog("Progress is not being saved: " + *reason);
    else diag::systemLog("Progress is being saved again.");
    tellObserver();
}

// Once an answer has been dropped this stays filled, even when saving works again. Two dropped
// while the store reports "disk full" give "disk full; 2 answers not kept", followed by the limit.
std::optional<std::string> ProgressRecorder::notSavingReason() const {
    std::lock_guard lock(stateMutex_);
    if (dropped_ == 0) return notSaving_;
    const std::string lost = std::to_string(dropped_) + (dropped_ == 1 ? " answer" : " answers") +
                             " not kept (more than " + std::to_string(kMaxKept) + " waiting)";
    return notSaving_ ? *notSaving_ + "; " + lost : lost;
}

std::optional<std::filesystem::path> ProgressRecorder::setAsideFile() const {
    std::lock_guard lock(stateMutex_);
    return setAside_;
}

void ProgressRecorder::setSavingObserver(std::function<void()> observer) {
    std::lock_guard lock(stateMutex_);
    observer_ = std::move(observer);
}

void ProgressRecorder::setProgressObserver(std::function<void()> observer) {
    std::lock_guard lock(stateMutex_);
    progressObserver_ = std::move(observer);
}

void ProgressRecorder::tellObserver() {
    std::function<void()> observer;
    {
        std::lock_guard lock(stateMutex_);
        // Copied so that it runs without the lock: an observer asking notSavingReason() would
        // otherwise block on stateMutex_. A replaced observer can still get one last call.
        observer = observer_;
    }
    if (observer) observer();
}

void ProgressRecorder::tellProgressObserver() {
    std::function<void()> observer;
    {
        std::lock_guard lock(stateMutex_);
        observer = progressObserver_;
    }
    if (observer) observer();
}

ProgressRecorder* ProgressRecorder::current() { return installed(); }

WallTime studyNow(const ProgressRecorder* recorder) { return recorder ? recorder->now() : systemWallTime(); }

// previous_ is read before the pointer is replaced, so installations nest and have to end in
// reverse order.
ProgressRecorder::Installed::Installed(std::filesystem::path file, WallClock clock)
    : recorder_(std::make_unique<ProgressRecorder>(std::move(file), std::move(clock))), previous_(installed()) {
    installed() = recorder_.get();
}

ProgressRecorder::Installed::~Installed() {
    // Put back first, so that new requests no longer pick up this recorder. recorder_ is destroyed
    // after the wait, when no run() can still call flush() on it.
    installed() = previous_;
    // A read on a worker may still be waiting for this recorder's writes.
    ProgressReader::waitForRequestsOf(recorder_.get());
}

void recordStudy(std::string_view english, StudySource source, std::optional<Grade> grade) {
    if (auto* recorder = ProgressRecorder::current()) recorder->record(std::string(english), source, grade);
}

void scheduleWith(const MemoryModel& model, ProgressRecorder* recorder) {
    setCurrentMemoryModel(model);
    if (recorder) recorder->useMemoryModel(model);
}

}  // namespace lexivo
