// A grade of the review or the verb drill is stepped once: the store keeps the memory its
// sitting planned when the sitting graded the store's own row with the store's model, and
// grades its row otherwise; its owner then tells the sitting what it kept, and the sitting takes
// it, so that the sitting and the store hold one memory for the word, an undo's included.

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "storage/FolderSync.h"
#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "study/MemoryModel.h"
#include "study/PlannedStep.h"
#include "study/ReviewQueue.h"
#include "study/WallClock.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

using storetest::TempDir;

WallTime at(const char* utc) { return *parseUtcTime(utc); }

const WallTime kFirstDay = at("2027-01-01T10:00:00Z");
const WallTime kSitting = at("2027-01-11T10:00:00Z");
const WallTime kClock = at("2027-01-11T10:05:00Z");

MemoryModel withRetention(double retention) {
    MemoryModel model;
    model.retention = retention;
    return model;
}

// A sitting over the words as the store had them when it began, recording through the owner;
// what the owner says it kept is taken in the order told, as the screen's thread takes its posts.
class Sitting {
public:
    Sitting(ProgressRecorder& recorder, const std::vector<StudiedWord>& words, WallTime now)
        : recorder_(recorder), queue_(words, {}, {.newWordsPerDay = 0}, now) {}

    const ReviewQueue& queue() const { return queue_; }
    void grade(Grade grade, WallTime now) {
        queue_.grade(grade, now);
        recorder_.record(queue_.gradeEvent(StudySource::Review), observer());
    }
    void undo(WallTime now) {
        const auto english = queue_.undo();
        ASSERT_TRUE(english);
        recorder_.record(queue_.undoEvent(*english, StudySource::Review, now), observer());
    }
    // Waits for the owner (a test may; the screen never does), then takes what it told: how much.
    int settle() {
        recorder_.flush();
        std::lock_guard lock(mutex_);
        const auto told = static_cast<int>(told_.size());
        for (const auto& [english, planned, kept] : told_) queue_.settle(english, planned, kept);
        told_.clear();
        return told;
    }

private:
    struct Told {
        std::string english;
        WordMemory planned;
        WordMemory kept;
    };
    ProgressRecorder::SettledObserver observer() {
        return [this](const std::string& english, const WordMemory& planned, const WordMemory& kept) {
            std::lock_guard lock(mutex_);
            told_.push_back({english, planned, kept});
        };
    }

    ProgressRecorder& recorder_;
    ReviewQueue queue_;
    std::mutex mutex_;
    std::vector<Told> told_;
};

class OneStepPerGradeTest : public testing::Test {
protected:
    OneStepPerGradeTest() : programModel_(currentMemoryModel()) {
        setCurrentMemoryModel(MemoryModel{});
        if (const char* old = std::getenv("TZ")) previousZone_ = old;
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
    }
    ~OneStepPerGradeTest() override {
        setCurrentMemoryModel(programModel_);
        if (previousZone_) ::setenv("TZ", previousZone_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

    std::filesystem::path file() const { return dir_->path() / ProgressStore::kFileName; }
    void startAfresh() { dir_ = std::make_unique<TempDir>(); }
    // A connection that writes with the program's model (so that opening folds nothing).
    std::unique_ptr<ProgressStore> writer() {
        return storetest::openProgressStore(file(), {.clock = fixedWallClock(kClock), .model = currentMemoryModel()});
    }
    // "cat" and "dog", each graded Good on the first day: both due at the sitting.
    void seed() {
        auto store = writer();
        ASSERT_TRUE(store);
        for (const char* english : {"cat", "dog"})
            ASSERT_TRUE(store->record({english, kFirstDay, StudySource::Review, Grade::Good}));
    }
    std::vector<StudiedWord> storedWords() {
        auto store = storetest::openProgressStore(file(), {.mode = ProgressStore::OpenMode::ReadOnly});
        return store ? store->words() : std::vector<StudiedWord>{};
    }
    // Another machine grades "cat" Again two hours before the sitting and leaves its log in a
    // shared folder; the owner's sync pass takes it in. False when no pass took it in time.
    bool takeInAnotherMachinesGrade(ProgressRecorder& recorder) {
        const auto shared = dir_->path() / "shared";
        std::filesystem::create_directories(shared);
        {
            auto other = storetest::openProgressStore(dir_->path() / "other.sqlite",
                                                      {.clock = fixedWallClock(kClock), .model = currentMemoryModel()});
            if (!other || !other->record({"cat", kSitting - std::chrono::hours(2), StudySource::Review, Grade::Again}))
                return false;
            if (FolderSync(*other, shared).run().problem) return false;
        }
        std::mutex mutex;
        std::condition_variable changed;
        bool taken = false;
        recorder.setProgressObserver([&] {
            std::lock_guard lock(mutex);
            taken = true;
            changed.notify_all();
        });
        recorder.syncThrough(shared);
        std::unique_lock lock(mutex);
        const bool inTime = changed.wait_for(lock, std::chrono::seconds(20), [&] { return taken; });
        lock.unlock();
        recorder.setProgressObserver(nullptr);
        return inTime;
    }
    WordMemory stored(const std::string& english) {
        auto store = storetest::openProgressStore(file(), {.mode = ProgressStore::OpenMode::ReadOnly});
        return store ? store->word(english).value_or(WordMemory{}) : WordMemory{};
    }

    std::unique_ptr<TempDir> dir_ = std::make_unique<TempDir>();
    MemoryModel programModel_;
    std::optional<std::string> previousZone_;
};

// A plan is trusted, not checked again: one whose memory no step gives is kept as it is when
// it graded the row with the store's model at the event's own time, and only then.
TEST_F(OneStepPerGradeTest, APlanIsKeptBitForBitOnlyWhenItGradedTheStoresOwnRowWithItsModel) {
    seed();
    const WordMemory row = stored("cat");
    struct Case {
        const char* what;
        WordMemory from;
        MemoryModel model;
        WallTime time;
        bool kept;
    };
    WordMemory otherRow = row;
    otherRow.stability += 0.5;
    const Case cases[] = {
        {"the row, the store's model", row, MemoryModel{}, kSitting, true},
        {"another memory than the row", otherRow, MemoryModel{}, kSitting, false},
        {"another model", row, withRetention(0.8), kSitting, false},
        {"dated past the clock's allowance", row, MemoryModel{}, kClock + std::chrono::days(3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh();
        seed();
        auto store = writer();
        ASSERT_TRUE(store);
        ASSERT_EQ(store->word("cat"), row);

        WordMemory odd = c.model.scheduler().review(c.from, Grade::Hard, c.time);
        odd.stability = 42.125;  // no step gives this
        odd.difficulty = 3.0625;
        StudyEvent event{"cat", c.time, StudySource::Review, Grade::Hard};
        event.planned = std::make_shared<const PlannedStep>(PlannedStep{c.from, odd, c.model});
        const auto recorded = store->record(event);
        ASSERT_TRUE(recorded);

        const WallTime scheduled = std::min(c.time, kClock + ProgressStore::kAheadAllowance);
        const WordMemory expected = c.kept ? odd : MemoryModel{}.scheduler().review(row, Grade::Hard, scheduled);
        EXPECT_EQ(*recorded, expected);
        EXPECT_EQ(store->word("cat"), expected);
        EXPECT_EQ(store->events().back().after.stability, expected.stability);
    }
}

// The disagreements met in use: the model changed between the sitting's start and a grade (the
// learner's retention, or parameters another machine chose, of which the sitting is not told),
// and a grade of the same word made elsewhere during the sitting (another program on this
// machine, or another machine whose log a sync pass took in). Each ends with one memory in
// the sitting and the store, the grade's and its undo's; the owner speaks only when it kept
// something other than the plan.
TEST_F(OneStepPerGradeTest, TheSittingAndTheStoreHoldOneMemoryWhateverChangedUnderTheSitting) {
    enum class Change { Nothing, RetentionChosen, ModelChangedElsewhere, GradedElsewhere, SyncedFromAnother };
    struct Case {
        const char* what;
        Change change;
        int toldForGrade;
    };
    const Case cases[] = {
        {"nothing", Change::Nothing, 0},
        {"the learner chose another retention", Change::RetentionChosen, 0},
        {"the store took another model, the sitting not told", Change::ModelChangedElsewhere, 1},
        {"the word graded elsewhere during the sitting", Change::GradedElsewhere, 1},
        {"another machine's grade of the word taken in by sync", Change::SyncedFromAnother, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh();
        setCurrentMemoryModel(MemoryModel{});
        seed();
        ProgressRecorder recorder(file(), fixedWallClock(kClock));
        recorder.flush();
        Sitting sitting(recorder, storedWords(), kSitting);
        ASSERT_EQ(sitting.queue().current(), "cat");
        const WordMemory before = stored("cat");
        const WordMemory withStartingModel = MemoryModel{}.scheduler().review(before, Grade::Good, kSitting);

        switch (c.change) {
            case Change::Nothing: break;
            case Change::RetentionChosen:  // as scheduleWith does
                setCurrentMemoryModel(withRetention(0.8));
                recorder.useMemoryModel(withRetention(0.8));
                break;
            case Change::ModelChangedElsewhere: recorder.useMemoryModel(withRetention(0.8)); break;
            case Change::GradedElsewhere: {
                recorder.flush();
                auto other = writer();
                ASSERT_TRUE(other);
                ASSERT_TRUE(
                    other->record({"cat", kSitting - std::chrono::hours(2), StudySource::Review, Grade::Again}));
                break;
            }
            case Change::SyncedFromAnother: ASSERT_TRUE(takeInAnotherMachinesGrade(recorder)); break;
        }
        const bool rowChanged = c.change == Change::GradedElsewhere || c.change == Change::SyncedFromAnother;
        const WordMemory otherwiseBefore = rowChanged ? stored("cat") : before;
        if (rowChanged) {
            ASSERT_EQ(otherwiseBefore.reviews, before.reviews + 1);
        }
        sitting.grade(Grade::Good, kSitting);
        EXPECT_EQ(sitting.settle(), c.toldForGrade);
        const WordMemory graded = stored("cat");
        EXPECT_EQ(sitting.queue().memoryOf("cat"), graded);
        EXPECT_EQ(graded.reviews, otherwiseBefore.reviews + 1);
        if (c.change != Change::Nothing) {
            EXPECT_NE(graded, withStartingModel) << "the case changes the schedule";
        }

        sitting.undo(kSitting + std::chrono::seconds(5));
        sitting.settle();
        EXPECT_EQ(sitting.queue().memoryOf("cat"), stored("cat"));
        EXPECT_EQ(stored("cat").reviews, otherwiseBefore.reviews) << "the grade taken back, and only it";
        recorder.stop();
    }
}

// Told late (after the word's Again card came back and was graded too), the sitting still ends
// with the store's memories: the later grade's own answer follows, and an undo of it goes back
// to what the store kept for the Again, not to the Again's plan.
TEST_F(OneStepPerGradeTest, AnUndoAfterALateSettleGoesBackToTheStoresMemory) {
    seed();
    ProgressRecorder recorder(file(), fixedWallClock(kClock));
    recorder.flush();
    Sitting sitting(recorder, {{"cat", stored("cat")}}, kSitting);
    {
        auto other = writer();
        ASSERT_TRUE(other);
        ASSERT_TRUE(other->record({"cat", kSitting - std::chrono::hours(2), StudySource::Review, Grade::Hard}));
    }
    sitting.grade(Grade::Again, kSitting);
    ASSERT_FALSE(sitting.queue().finished()) << "the Again card comes back";
    ASSERT_EQ(sitting.queue().current(), "cat");
    sitting.grade(Grade::Good, kSitting + std::chrono::seconds(30));
    recorder.flush();
    const WordMemory afterGood = stored("cat");
    EXPECT_EQ(sitting.settle(), 2);
    EXPECT_EQ(sitting.queue().memoryOf("cat"), afterGood);

    sitting.undo(kSitting + std::chrono::seconds(40));
    recorder.flush();
    const WordMemory afterAgain = stored("cat");
    EXPECT_EQ(afterAgain.lapses, 1);
    EXPECT_EQ(sitting.settle(), 0) << "the undo went back to the store's memory already";
    EXPECT_EQ(sitting.queue().memoryOf("cat"), afterAgain);

    sitting.undo(kSitting + std::chrono::seconds(50));
    sitting.settle();
    EXPECT_EQ(sitting.queue().memoryOf("cat"), stored("cat"));
    EXPECT_EQ(stored("cat").reviews, 2) << "the first day's grade and the one made elsewhere";
}

}  // namespace
}  // namespace lexivo
