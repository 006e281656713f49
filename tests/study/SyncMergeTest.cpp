// The merge rules on their own: machines that take each other's events in any order, more than
// once, late, or with a machine's undo arriving before the grade it takes back, all end with
// the memory that replaying the union of the events gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "study/SyncMerge.h"

namespace lexivo {
namespace {

using std::chrono::days;
using std::chrono::hours;

const WallTime kNoon = wallTimeFromUnix(1797249600);  // 2026-12-14 12:00 UTC

std::string id(int n) {
    char text[33];
    std::snprintf(text, sizeof text, "%032x", n);
    return text;
}

SyncedEvent graded(int n, const char* english, WallTime time, Grade grade, bool undone = false) {
    return {id(n), "", english, time, StudySource::Review, grade, undone};
}

// What one machine holds: events by id, merged by the rules.
class Machine {
public:
    void take(const SyncedEvent& event) {
        const auto known = events_.find(event.id);
        switch (mergeStep(known == events_.end() ? std::nullopt : std::optional(known->second.undone), event)) {
            case MergeStep::Take: events_[event.id] = event; break;
            case MergeStep::MarkUndone: known->second.undone = true; break;
            case MergeStep::Nothing: break;
        }
    }
    std::map<std::string, WordMemory> memories() const {
        std::map<std::string, std::vector<SyncedEvent>> byWord;
        for (const auto& [key, event] : events_) byWord[event.english].push_back(event);
        std::map<std::string, WordMemory> result;
        for (auto& [english, events] : byWord) result[english] = replayInOrder(events, FsrsScheduler());
        return result;
    }

private:
    std::map<std::string, SyncedEvent> events_;
};

// Three machines' lines as their logs carry them; machine 0 takes back its own Again (the line
// of the undo repeats the event, undone).
const std::vector<std::vector<SyncedEvent>> kLogs = {
    {graded(1, "house", kNoon, Grade::Good), graded(2, "house", kNoon + days(3), Grade::Again),
     graded(2, "house", kNoon + days(3), Grade::Again, true), graded(3, "cat", kNoon + days(9), Grade::Easy)},
    {graded(10, "house", kNoon + hours(30), Grade::Hard), graded(11, "cat", kNoon - hours(5), Grade::Good)},
    {graded(20, "house", kNoon + days(2), Grade::Good), graded(21, "cat", kNoon + days(1), Grade::Again),
     SyncedEvent{id(22), "", "cat", kNoon + days(1), StudySource::Flash, std::nullopt, false}},
};

std::map<std::string, WordMemory> unionReplayed() {
    Machine all;
    for (const auto& log : kLogs)
        for (const auto& line : log) all.take(line);
    return all.memories();
}

TEST(SyncMergeTest, EveryDeliveryOrderOfEveryLineGivesTheUnionsMemory) {
    std::vector<SyncedEvent> lines;
    for (const auto& log : kLogs) lines.insert(lines.end(), log.begin(), log.end());
    const auto expected = unionReplayed();
    // Every order of the ten lines is too many; every rotation and reversal of them, and each
    // line delivered twice, covers the undo before and after its grade, and late deliveries.
    for (std::size_t shift = 0; shift < lines.size(); ++shift)
        for (bool reversed : {false, true})
            for (bool twice : {false, true}) {
                auto order = lines;
                std::rotate(order.begin(), order.begin() + static_cast<long>(shift), order.end());
                if (reversed) std::reverse(order.begin(), order.end());
                Machine machine;
                for (const auto& line : order) {
                    machine.take(line);
                    if (twice) machine.take(line);
                }
                EXPECT_EQ(machine.memories(), expected) << "shift " << shift << " reversed " << reversed;
            }
}

TEST(SyncMergeTest, WholeLogsInEveryOrderOfMachines) {
    const auto expected = unionReplayed();
    std::vector<std::size_t> order = {0, 1, 2};
    do {
        Machine machine;
        for (auto log : order)
            for (const auto& line : kLogs[log]) machine.take(line);
        EXPECT_EQ(machine.memories(), expected);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(SyncMergeTest, AnUndoneGradeCountsForNothingAndStaysUndone) {
    Machine machine;
    machine.take(graded(2, "house", kNoon, Grade::Again, true));
    machine.take(graded(2, "house", kNoon, Grade::Again));  // the grade's own line, late
    EXPECT_EQ(machine.memories().at("house"), WordMemory{});
}

TEST(SyncMergeTest, ReplayOrderIsTimeThenId) {
    // Same second on two machines: the id decides, whichever came first.
    std::vector<SyncedEvent> a = {graded(9, "house", kNoon, Grade::Again), graded(1, "house", kNoon, Grade::Easy)};
    std::vector<SyncedEvent> b = {a[1], a[0]};
    const FsrsScheduler scheduler;
    EXPECT_EQ(replayInOrder(a, scheduler), replayInOrder(b, scheduler));
    EXPECT_EQ(a.front().id, id(1));
    EXPECT_GT(replayInOrder(a, scheduler).lapses, 0);  // Easy first, then Again: a lapse
}

TEST(SyncMergeTest, TheLastStarMarkWins) {
    const StarMark early{id(5), "", "house", kNoon, true};
    const StarMark late{id(1), "", "house", kNoon + hours(1), false};
    const StarMark sameTimeGreaterId{id(6), "", "house", kNoon, false};
    EXPECT_TRUE(starMarkWins(late, early));
    EXPECT_FALSE(starMarkWins(early, late));
    EXPECT_TRUE(starMarkWins(sameTimeGreaterId, early));
}

}  // namespace
}  // namespace lexivo
