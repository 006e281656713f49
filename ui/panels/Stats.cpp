/*
 * Lays out two bar charts, three figure lines and a list of hardest words once, then fills them
 * each time a read of the stored progress ends. refresh() numbers the read, works out the
 * statistics through a request of its own and passes the result to show() or showProblem(), which
 * write into the views already made. A result is dropped when a newer read has been asked for or
 * the panel is gone. The recorder has to be set before the layout runs, because the layout ends
 * with the first refresh().
 */
#include "ui/panels/Stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "storage/ProgressReader.h"
#include "study/CatalogueWords.h"
#include "study/StudyDay.h"
#include "study/StudyPlan.h"
#include "study/StudyStats.h"
#include "ui/kit/BackgroundWork.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/FittedText.h"

namespace lexivo {
namespace {

constexpr double kTop = 20;
constexpr double kTitleHeight = 44;
constexpr double kMaxWidth = 480;
constexpr double kFigureHeight = 20;
constexpr double kHardestRowHeight = 17;
// Rounded up, so an odd count puts the extra word in the first column; ten words give five rows.
constexpr int kHardestRows = (StudyStats::kHardestWords + 1) / 2;  // two columns
constexpr double kGap = 8;

std::string plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// retention() is a share of one, so 0.9 over 40 reviews reads "Retention 90 % of 40 reviews"; with
// no value there is nothing to take a percentage of.
std::string retentionLine(const StudyStats& s) {
    const auto retention = s.retention();
    if (!retention) return "Retention: none yet (last 30 days)";
    char text[96];
    std::snprintf(text, sizeof text, "Retention %.0f %% of %s (last 30 days)", 100 * *retention,
                  plural(s.retentionReviews, "review", "reviews").c_str());
    return text;
}

std::string hardWordText(const StudyStats::HardWord& word) {
    char difficulty[16];
    std::snprintf(difficulty, sizeof difficulty, "%.1f", word.difficulty);
    const std::string_view spanish = spanishFor(word.english);
    return word.english + (spanish.empty() ? "" : " \u00b7 " + std::string(spanish)) + "  " + difficulty;
}

}  // namespace

// The recorder is stored first because laying the panel out ends in refresh(), which reads it.
void Stats::init(CGRect frame, ProgressRecorder* recorder) {
    recorder_ = recorder;
    init(frame);
}

void Stats::initWithFrame(CGRect frame) {
    BaseC::initWithFrame(frame);
    setTag(kTag);
    setBackgroundColor(UIColor::whiteColor());
    // At least 16 points stay free on either side: a frame 390 wide gives 358 from x = 16, one 800
    // wide gives 480 from x = 160.
    const double width = std::min(kMaxWidth, frame.width - 32);
    const double left = (frame.width - width) / 2;
    auto title = addLabel(CGRectMake(left, kTop, width, kTitleHeight), 24, true);
    title->setTextAlignment(NSTextAlignment::Center);
    title->setText("Progress");
    // The charts share what the fixed lines leave above Done.
    double top = kTop + kTitleHeight + 4;
    // Three figure lines, the hardest words' title and rows, and a gap after each chart and after
    // the figures: 60 + 17 * 6 + 24 = 186 points with five rows.
    const double fixed = 3 * kFigureHeight + kHardestRowHeight * (kHardestRows + 1) + 3 * kGap;
    // With Done's top at 558, (558 - 8 - 68 - 186) / 2 gives each chart 148 points.
    const double chartHeight = std::clamp((doneb->frame().y - kGap - top - fixed) / 2, 48.0, 240.0);
    reviews_ = create<BarChartView>(CGRectMake(left, top, width, chartHeight));
    addSubview(reviews_);
    top += chartHeight + kGap;
    due_ = create<BarChartView>(CGRectMake(left, top, width, chartHeight));
    addSubview(due_);
    top += chartHeight + kGap;
    for (int i = 0; i < 3; ++i) {
        figures_.push_back(addLabel(CGRectMake(left, top, width, kFigureHeight), 14, false));
        top += kFigureHeight;
    }
    top += kGap;
    hardestTitle_ = addLabel(CGRectMake(left, top, width, kHardestRowHeight), 13, true);
    top += kHardestRowHeight;
    const double column = width / 2;
    for (int i = 0; i < StudyStats::kHardestWords; ++i) {
        // Words run down the first column, then the second: with five rows, i = 6 lands in the
        // second column, one row down.
        const double x = left + (i < kHardestRows ? 0 : column);
        const double y = top + kHardestRowHeight * (i % kHardestRows);
        auto word = addLabel(CGRectMake(x, y, column - 6, kHardestRowHeight), 12, false);
        word->setTextColor(UIColor::grayColor());
        hardest_.push_back(word);
    }
    // Set before refresh(), which fills the lines at once when there is no store to read; set
    // afterwards, this text would cover the result.
    figures_[0]->setText("Reading your progress\u2026");
    refresh();
}

std::shared_ptr<UILabel> Stats::addLabel(CGRect frame, double size, bool medium) {
    auto label = create<UILabel>(frame);
    label->setTextColor(UIColor::initWithWhite(0.3, 1));
    label->setFont(UIFont::fontWithName(medium ? assets::fontAvenirMedium : assets::fontAvenirBook, size));
    addSubview(label);
    return label;
}

void Stats::refresh() {
    const std::uint64_t read = ++reads_;
    const ProgressReader::Request request(recorder_);
    // Counted here: the catalogue's tables are the screen thread's to build.
    const int wordsToLearn = static_cast<int>(catalogueEnglishWords().size());
    // Captures the request and the count but not the panel, so it can run on the worker even after
    // the panel has closed. On failure the pair holds no figures, only the reader's message.
    const auto statsOf = [request, wordsToLearn]() -> std::pair<std::optional<StudyStats>, std::string> {
        const ProgressReader::Reading reading = request.run();
        if (!reading) return {std::nullopt, reading.error().message};
        return {StudyPlan::studyStats(*reading, request.now(), wordsToLearn), ""};
    };
    // Held weakly, so that a read still under way does not keep a closed panel alive.
    const std::weak_ptr<Stats> self = sharedThis<Stats>();
    const auto showResult = [self, read](const std::optional<StudyStats>& stats, const std::string& problem) {
        const auto panel = self.lock();
        if (!panel || read != panel->reads_) return;
        if (stats) panel->show(*stats);
        else panel->showProblem(problem);
    };
    if (!request.readsStore()) {  // views tested alone: nothing studied, at once
        const auto [stats, problem] = statsOf();
        showResult(stats, problem);
        return;
    }
    // The outer function does the slow reading on the worker; the task it returns is the only part
    // that touches the panel.
    runInBackground([statsOf, showResult]() -> RunLoop::Task {
        auto result = statsOf();  // kept whole: clang 14 cannot capture structured bindings
        return [showResult, result = std::move(result)] { showResult(result.first, result.second); };
    });
}

void Stats::show(const StudyStats& s) {
    const int days = StudyStats::kDays;
    // Both 30-day spans include today. Reviews end with it, so bar 29 is marked and the first date
    // is 29 days back; due words start with it, so bar 0 is marked and the last date is 29 days
    // ahead.
    reviews_->setBars("Reviews a day, last 30 days", {s.reviewsByDay.begin(), s.reviewsByDay.end()},
                      static_cast<std::size_t>(days - 1), shortDateText(s.today - std::chrono::days(days - 1)),
                      "today");
    due_->setBars("Due a day, next 30 days", {s.dueByDay.begin(), s.dueByDay.end()}, 0, "today",
                  shortDateText(s.today + std::chrono::days(days - 1)));
    figures_[0]->setText(retentionLine(s));
    figures_[1]->setText(plural(s.dayStreak, "day in a row", "days in a row"));
    setFittedText(*figures_[2],
                  "New " + std::to_string(s.newWords) + " \u00b7 learning " + std::to_string(s.learning) +
                      " \u00b7 young " + std::to_string(s.young) + " \u00b7 mature " + std::to_string(s.mature),
                  UIFont::fontWithName(assets::fontAvenirBook, 14), 10);
    hardestTitle_->setText(s.hardest.empty() ? "Hardest words: none yet" : "Hardest words (difficulty of 10)");
    // Goes through the labels rather than the words, so that rows left over from an earlier,
    // longer list are emptied.
    for (std::size_t i = 0; i < hardest_.size(); ++i) {
        const std::string text = i < s.hardest.size() ? hardWordText(s.hardest[i]) : "";
        setFittedText(*hardest_[i], text, UIFont::fontWithName(assets::fontAvenirBook, 12), 9);
    }
}

// Changes only the three figure lines; the charts and the hardest words keep what they last
// showed. A later show() writes all three lines again.
void Stats::showProblem(const std::string& problem) {
    figures_[0]->setText("Progress cannot be read:");
    setFittedText(*figures_[1], problem, UIFont::fontWithName(assets::fontAvenirBook, 14), 9);
    figures_[2]->setText("");
}

}  // namespace lexivo
