/*
 * Gathers the learner's figures from the progress store, the preferences, the best-time record and
 * the journal, and prints them as text or JSON. The clock is read once and that moment is used for
 * all the figures, so a run across midnight cannot mix two days. The report is printed before the
 * optional chart is drawn; a chart that fails therefore leaves the figures intact and only turns
 * the exit status to 1.
 */
#include "app/StatsCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <set>

#include "app/ProgressChart.h"
#include "storage/BestTimeReader.h"
#include "storage/DataPaths.h"
#include "storage/NSUserDefaults.h"
#include "storage/ProgressJournal.h"
#include "storage/ProgressReader.h"
#include "storage/ProgressStore.h"
#include "storage/StudyPreferences.h"
#include "study/CatalogueWords.h"
#include "study/MatchingGame.h"
#include "study/ProgressSummary.h"
#include "study/ReviewQueue.h"
#include "study/StudyDay.h"
#include "study/StudyStats.h"
#include "study/VerbItem.h"
#include "support/AtomicFile.h"
#include "support/PrintableText.h"
#include "vocabulary/WordRanks.h"

namespace lexivo {
namespace {

// Takes a fraction, not a percentage: 0.873 gives "87 %".
std::string percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", 100 * share);
    return text;
}

// Only 1 takes the singular, so zero reads "0 reviews".
std::string plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// What the figures do not show: events dated ahead of the clock, answers waiting in the journal.
struct Notes {
    int eventsAhead = 0;
    std::size_t inJournal = 0;  // answers an earlier run could not write, not in the figures yet
};

// With no retention to show, the text says so instead of printing a misleading "0 %".
std::string retentionText(const ProgressSummary& s) {
    const auto retention = s.retention();
    return retention ? percent(*retention) + " of " + plural(s.retentionReviews, "review", "reviews")
                     : std::string("none yet");
}

// The verb drill's items, as the words' lines count them.
void printVerbForms(const ProgressSummary& v, std::ostream& out) {
    out << "Verb forms       " << v.inReview << " in review, " << v.dueToday << " due today, " << v.dueTomorrow
        << " tomorrow; retention " << retentionText(v) << '\n';
}

// Zero-padded to a fixed width, as in 2026-03-07, so that the dates in the JSON sort correctly as
// plain text. The unsigned casts are needed because month and day are class types, which cannot go
// through printf's variable arguments.
std::string isoDate(StudyDay day) {
    const std::chrono::year_month_day date(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// Gives one line such as "bridge (8.2), to know (7.9)", in the order the statistics list the
// words; nothing is sorted here.
std::string hardestText(const StudyStats& stats) {
    if (stats.hardest.empty()) return "none yet";
    std::string text;
    char difficulty[16];
    for (const auto& word : stats.hardest) {
        std::snprintf(difficulty, sizeof difficulty, "%.1f", word.difficulty);
        if (!text.empty()) text += ", ";
        text += word.english + " (" + difficulty + ")";
    }
    return text;
}

void printStudyStats(const StudyStats& stats, double desiredRetention, std::ostream& out) {
    out << "Words by stage   new " << stats.newWords << " · learning " << stats.learning << " · young " << stats.young
        << " · mature " << stats.mature << '\n'
        << "Desired retention " << percent(desiredRetention) << '\n'
        << "Hardest words    " << hardestText(stats) << '\n'
        << "Due a day        ";
    // The position is the number of days from today, so the first number is today's. The separator
    // is written before each number but the first, which leaves no trailing space.
    for (std::size_t i = 0; i < stats.dueByDay.size(); ++i) out << (i ? " " : "") << stats.dueByDay[i];
    out << "  (today first, the next 30 days)\n"
        << "Reviews a day    ";
    // This list runs the other way in time: the oldest day comes first and today is the last
    // number.
    for (std::size_t i = 0; i < stats.reviewsByDay.size(); ++i) out << (i ? " " : "") << stats.reviewsByDay[i];
    out << "  (the last 30 days, today last)\n";
}

// Returns an object that printJson merges into its report. The merge overwrites a key that is
// already there, so a name added here must not be one that printJson uses.
nlohmann::json studyStatsJson(const StudyStats& stats) {
    nlohmann::json forecast = nlohmann::json::array(), reviews = nlohmann::json::array(),
                   hardest = nlohmann::json::array();
    // The forecast starts today, so entry 0 carries today's date and entry 3 the date three days
    // on.
    for (std::size_t i = 0; i < stats.dueByDay.size(); ++i)
        forecast.push_back({{"date", isoDate(stats.today + std::chrono::days(i))}, {"due", stats.dueByDay[i]}});
    // The reviews end today instead: with 30 days, entry 0 is dated 29 days ago and entry 29
    // today. Taking off the full 30 would date each count a day too early.
    const StudyDay first = stats.today - std::chrono::days(StudyStats::kDays - 1);
    for (std::size_t i = 0; i < stats.reviewsByDay.size(); ++i)
        reviews.push_back({{"date", isoDate(first + std::chrono::days(i))}, {"reviews", stats.reviewsByDay[i]}});
    for (const auto& word : stats.hardest)
        hardest.push_back({{"english", word.english},
                           {"spanish", std::string(spanishFor(word.english))},
                           {"difficulty", word.difficulty},
                           {"lapses", word.lapses}});
    // The four stages go into an object of their own under "stages", while the other keys end up
    // at the top level of the report.
    return {{"forecast", forecast},
            {"reviewsByDay", reviews},
            {"stages",
             {{"new", stats.newWords}, {"learning", stats.learning}, {"young", stats.young}, {"mature", stats.mature}}},
            {"hardest", hardest}};
}

// The due lines come from `due` and not from the summary `s`, because only the plan's figures take
// the daily cap into account. What the cap pushes out is shown as held back, so a smaller number
// for today does not look like lost words.
void printText(const ProgressSummary& s, const ProgressSummary& verbs, const StudyPlan::DueFigures& due,
               int reviewsPerDay, std::optional<double> best, const Notes& notes, std::ostream& out) {
    out << "Words seen       " << s.wordsSeen << '\n'
        << "In review        " << s.inReview << '\n'
        << "Mature           " << s.mature << "  (stability of 21 days or more)\n"
        << "Due today        " << due.today << '\n'
        << "Held back        " << due.heldBack << "  (over the cap of " << plural(reviewsPerDay, "review", "reviews")
        << " a day; they come in the next days)\n"
        << "Due tomorrow     " << due.tomorrow << '\n'
        << "Reviews today    " << s.reviewsToday << '\n'
        << "Retention        " << retentionText(s) << "  (last 30 days, words already in review graded above Again)\n"
        << "Days in a row    " << s.dayStreak << '\n'
        << "Best match time  " << (best ? MatchingGame::resultText(*best) : std::string("none")) << '\n';
    // This line and the next one appear only when there is something to tell. The JSON report
    // always has both counts, zero included.
    if (notes.inJournal > 0)
        out << "Not yet written  " << notes.inJournal
            << "  (answers of an earlier run kept in the journal; the next launch writes them)\n";
    if (notes.eventsAhead > 0)
        out << "Dated ahead      " << notes.eventsAhead
            << "  (events more than a day after this machine's clock: kept, scheduled from a day from now)\n";
    printVerbForms(verbs, out);
}

// A missing value becomes null instead of leaving the key out, so that scripts find the same keys
// in each report.
nlohmann::json optionalNumber(std::optional<double> value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Describes one word for the JSON list. A state other than Review is written as "new", a word
// without a due time gets a null "due", and a word without a rank gets a null "rank".
nlohmann::json wordJson(const StudiedWord& word, bool starred) {
    const WordMemory& m = word.memory;
    const auto rank = WordRanks::rankOf(word.english);
    return {{"english", word.english},
            {"spanish", std::string(spanishFor(word.english))},
            {"state", m.state == MemoryState::Review ? "review" : "new"},
            {"stability", m.stability},
            {"difficulty", m.difficulty},
            {"due", m.due ? nlohmann::json(formatUtcTime(*m.due)) : nlohmann::json(nullptr)},
            {"reviews", m.reviews},
            {"lapses", m.lapses},
            {"rank", rank ? nlohmann::json(*rank) : nlohmann::json(nullptr)},
            {"starred", starred}};
}

// For a drill item the `english` field holds the item's key, not an English word. A key that
// cannot be parsed is still listed: the raw key stands as the verb and the tense is empty.
nlohmann::json verbFormJson(const StudiedWord& item) {
    const WordMemory& m = item.memory;
    const auto parsed = parseVerbItemKey(item.english);
    return {{"verb", parsed ? parsed->verb : item.english},
            {"tense", parsed ? std::string(drillTenseName(parsed->tense)) : std::string()},
            {"state", m.state == MemoryState::Review ? "review" : "new"},
            {"reviews", m.reviews},
            {"lapses", m.lapses},
            {"stability", m.stability},
            {"difficulty", m.difficulty},
            {"due", m.due ? nlohmann::json(formatUtcTime(*m.due)) : nlohmann::json(nullptr)}};
}

void printJson(const ProgressSummary& s, const StudyPlan::DueFigures& due, std::optional<double> best,
               const Notes& notes, WallTime now, const LearnerProgress& progress, const StudyStats& stats,
               double desiredRetention, std::ostream& out) {
    // The set drops repeated stars, so a word starred twice is appended once at most below.
    const std::set<std::string, std::less<>> starred(progress.starred.begin(), progress.starred.end());
    // Starred words never studied are listed too, as new words, so that every star shows.
    std::vector<StudiedWord> words = progress.words;
    // The views point into progress.words, which does not change here. They must not point into
    // `words`: the loop below appends to it, and a reallocation would leave them dangling.
    std::set<std::string_view> listed;
    for (const auto& word : progress.words) listed.insert(word.english);
    for (const auto& english : starred)
        if (!listed.contains(english)) words.push_back({english, WordMemory{}});
    // Needed because the starred words without a history were appended at the end; sorting puts
    // them among the others by their English text.
    std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.english < b.english; });
    nlohmann::json list = nlohmann::json::array();
    // The lookup covers both kinds of word, so the ones appended above come out with "starred"
    // true and the zero counts of an empty memory.
    for (const auto& word : words) list.push_back(wordJson(word, starred.contains(word.english)));
    nlohmann::json verbForms = nlohmann::json::array();
    for (const auto& item : progress.verbItems) verbForms.push_back(verbFormJson(item));
    const ProgressSummary& v = progress.verbSummary;
    nlohmann::json report = {
        {"now", formatUtcTime(now)},
        {"wordsSeen", s.wordsSeen},
        {"inReview", s.inReview},
        {"mature", s.mature},
        {"dueToday", due.today},
        {"heldBack", due.heldBack},
        {"dueTomorrow", due.tomorrow},
        {"reviewsToday", s.reviewsToday},
        {"retention", optionalNumber(s.retention())},
        {"retentionReviews", s.retentionReviews},
        {"dayStreak", s.dayStreak},
        {"bestMatchTime", optionalNumber(best)},
        {"eventsAhead", notes.eventsAhead},
        {"notYetWritten", notes.inJournal},
        {"desiredRetention", desiredRetention},
        {"words", list},
        {"verbFormsInReview", v.inReview},
        {"verbFormsDueToday", v.dueToday},
        {"verbFormsRetention", optionalNumber(v.retention())},
        {"verbFormsRetentionReviews", v.retentionReviews},
        {"verbForms", verbForms},
    };
    report.update(studyStatsJson(stats));
    // Words come from the catalogue, but a foreign or hand-edited store may hold any bytes:
    // invalid UTF-8 is replaced rather than stopping the report, and characters that would
    // drive a terminal or turn the line around are written as escapes.
    out << escapeInvisiblesInJson(report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace)) << '\n';
}

}  // namespace

// The parser stores the flag and the file name in this object's members, so the object must not
// move before parsing is done. The check on --plot refuses a bad target while the arguments are
// parsed, before the store is read.
StatsCommand::StatsCommand(CLI::App& app)
    : command_(app.add_subcommand("stats", "What you have studied and what falls due (from the progress store)")) {
    command_->add_flag("--json", json_, "Print the numbers and every word's state as JSON");
    command_->add_option("--plot", plotFile_, "Draw reviews per day and words falling due to a PNG file")
        ->type_name("FILE.png")
        ->check([](const std::string& file) { return outputFileProblem(file).value_or(""); });
}

bool StatsCommand::selected() const { return command_->parsed(); }

int StatsCommand::run(const WallClock& clock, std::ostream& out, std::ostream& err) const {
    const auto documents = DataPaths::resolve().documentsDirectory;
    const WallTime now = clock();
    // One read: the figures and the words come from one state of the store.
    const ProgressReader::Reading progress = ProgressReader::read(documents / ProgressStore::kFileName, now);
    // A store that cannot be read ends the command here, before anything is printed on `out`.
    if (!progress) {
        err << "lexivo stats: cannot read the progress store: " << escapeControls(progress.error().message) << '\n';
        return 1;
    }
    const ProgressSummary& summary = progress->summary;
    // The daily cap in these settings goes into the due figures and is printed again in the "Held
    // back" line, so both must come from the same settings.
    const StudyPlan::Settings settings = StudyPreferences::planSettings(NSUserDefaults::standardUserDefaults(), now);
    const double desiredRetention = StudyPreferences::read(NSUserDefaults::standardUserDefaults()).desiredRetention;
    // Counted as the progress card, the review's summary and the stats panel count them.
    const StudyPlan::DueFigures due = StudyPlan::dueFigures(*progress, settings, now);
    // The catalogue's size is passed in because the progress lists the words that were studied,
    // which does not tell how many there are in all.
    const StudyStats stats = StudyPlan::studyStats(*progress, now, static_cast<int>(catalogueEnglishWords().size()));
    const auto best = readBestMatchTime(documents);
    const auto answers = ProgressJournal(documents / ProgressStore::kFileName).read();
    // The journal's other entries are left out of the count, which stands for study answers only.
    // The cast is required: count_if returns a signed number, and braces do not allow narrowing it
    // to size_t.
    const Notes notes{progress->eventsAhead,
                      static_cast<std::size_t>(std::count_if(answers.begin(), answers.end(), isStudyEvent))};
    if (json_) {
        printJson(summary, due, best, notes, now, *progress, stats, desiredRetention, out);
    } else {
        printText(summary, progress->verbSummary, due, settings.reviewsPerDay, best, notes, out);
        printStudyStats(stats, desiredRetention, out);
    }
    // Pushes the whole report out before the drawing starts, so it is not held in a buffer while
    // the picture is made or an error is written to `err`.
    out.flush();
    if (plotFile_) {
        // The reviews' bars count the drill's grades already; what falls due adds its forms.
        ProgressSummary charted = summary;
        for (std::size_t day = 0; day < charted.dueByDay.size(); ++day)
            charted.dueByDay[day] += progress->verbSummary.dueByDay[day];
        if (const Expected<> written = writeProgressChart(charted, *plotFile_); !written) {
            err << "lexivo stats: " << escapeControls(written.error().message) << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace lexivo
