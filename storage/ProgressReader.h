#pragma once
// The one reader of the learner's progress: the review panel, the progress card and
// `lexivo stats` take what they show from here, and nothing else reads the store.
//
// A read opens the store read only and reads everything in one read transaction, so another
// program recording meanwhile is never half seen. What it reads is bounded whatever the
// length of the history: the words' memories, their marks and order, and from the events
// only today's and the chart's last days, through indexed queries (see LearnerProgress and
// ProgressSummary::RecentReviews). A store that cannot be read (damaged, busy, written by a
// newer Lexivo) gives an Error to show, never an exception; no store yet gives the progress
// of a learner who has not studied.
//
// The screen's reads go through a Request: taken on the screen's thread (the recorder the
// panel was handed, and its time), run on a worker, which first waits for what the recorder still has
// queued. The recorder stays installed until every request taken from it has run.
//
//     const ProgressReader::Request request(recorder_);
//     RunLoop::main().runInBackground([request]() mutable { auto reading = request.run(); ... });

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "storage/ProgressStore.h"
#include "study/StudyPlan.h"
#include "study/WallTime.h"

namespace lexivo {

class ProgressRecorder;

class ProgressReader {
public:
    // The progress, or why there is none: the file and the store's message.
    using Reading = Expected<LearnerProgress>;

    // How much of the progress a read takes. Card: what the progress card shows of a review of
    // all words (the words' counts, today's counts, the days in a row, the drill's items),
    // without the chart's days and the retention, which read a month of events and ask the
    // history of each word in it: the summary's chart and retention (the drill's summary's
    // too) are left empty. The words are counted in the store (LearnerProgress::wordCounts),
    // and read only when the drill has items (its known verbs are words in review); the starred
    // words and the order of new words, which only a choice asks, are left empty.
    // CardWithWords: the same with the words, the stars and the order read, for a card showing
    // a choice of words.
    enum class Part { Whole, Card, CardWithWords };

    // Also makes the learner's own words kept in the store known for the run (study/OwnWords).
    // `check`: whether the open reads the whole file through (see ProgressStore::Check).
    // A store folded with another model than the program's (a report run alone after the
    // retention changed) is folded by a writer first, unless `ownerFolds`: then the store's
    // owner does it, and the read takes the store as it is.
    static Reading read(const std::filesystem::path& file, WallTime now,
                        ProgressStore::Check check = ProgressStore::Check::WholeFile, bool ownerFolds = false,
                        Part part = Part::Whole);
    // The progress of a learner who has not studied, as of `now`.
    static LearnerProgress nothingStudied(WallTime now);
    // A reading's problem without the recorder's file name in front, for a line on screen that
    // has no room for it.
    static std::string shortProblem(const std::string& problem, const ProgressRecorder* recorder);

    // What the memory model's fit learns from: every graded review not undone, oldest first,
    // and the parameters the learner chose last, read at one moment of the store. The whole
    // history, unlike read(): only the fit asks for it. No store yet: no reviews.
    struct FitHistory {
        std::vector<GradedReview> reviews;
        std::optional<KeptFit> kept;
    };
    static Expected<FitHistory> readFitHistory(const std::filesystem::path& file);

    class Request {
    public:
        // The recorder's store at the recorder's time; without one (views tested alone) the read
        // gives nothing studied.
        explicit Request(ProgressRecorder* recorder);
        Reading run(Part part = Part::Whole) const;
        // The fit's history from the recorder's store, after what it has queued; no recorder:
        // no reviews.
        Expected<FitHistory> runFitHistory() const;
        // The recorder's store; nothing without a recorder.
        std::optional<std::filesystem::path> file() const;
        // False without a recorder: run() then reads nothing and returns at once.
        bool readsStore() const;
        // The recorder it reads after; nothing without one.
        ProgressRecorder* recorder() const;
        WallTime now() const { return now_; }

    private:
        struct Hold;
        std::shared_ptr<Hold> hold_;
        WallTime now_;
    };

    // Returns once no request taken from `recorder` is left to run (the recorder's end).
    static void waitForRequestsOf(const ProgressRecorder* recorder);
};

}  // namespace lexivo
