/*
 * Builds two bar charts from a progress summary and hands them to the renderer as one picture.
 * Each category goes with one row of values, and each row has one number per series, so the pushes
 * to `categories` and `values` must stay paired. A day without a date label still gets an empty
 * category, which keeps its slot.
 */
#include "app/ProgressChart.h"

#include <cstdio>

#include "study/ProgressSummary.h"
#include "study/StudyDay.h"
#include "ui/render/BarChart.h"

namespace lexivo {
namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 600;
constexpr int kLabelEvery = 5;  // days between two date labels

// Scales channels from 0..255 to 0..1, so 226 becomes about 0.886; the colour is opaque.
constexpr render::Rgba rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1}; }

render::BarChart reviewsChart(const ProgressSummary& s) {
    render::BarChart chart;
    chart.title = "Reviews per day, last 30 days";
    chart.xAxisLabel = "day";
    chart.yAxisLabel = "reviews";
    chart.series = {{"Again", rgb(226, 96, 84)},
                    {"Hard", rgb(240, 170, 70)},
                    {"Good", rgb(80, 180, 120)},
                    {"Easy", rgb(80, 140, 215)}};
    // Today counts as one of the days: with 30 of them the first is 29 days ago and index 29 is
    // today.
    const StudyDay first = s.today - std::chrono::days(ProgressSummary::kChartDays - 1);
    for (int i = 0; i < ProgressSummary::kChartDays; ++i) {
        // Counted back from today, so with 30 days the labels fall on i = 4, 9, ... 29.
        const bool labelled = (ProgressSummary::kChartDays - 1 - i) % kLabelEvery == 0;  // today has one
        chart.categories.push_back(labelled ? shortDateText(first + std::chrono::days(i)) : "");
        // The four grades must come in the order of the series above, or the bars take the wrong
        // colours and names.
        const auto& byGrade = s.reviewsByDay[static_cast<std::size_t>(i)];
        chart.values.push_back({double(byGrade[0]), double(byGrade[1]), double(byGrade[2]), double(byGrade[3])});
    }
    return chart;
}

// Today's bar (what is due today, overdue included) in a colour of its own and set apart by an
// empty slot from the next 30 days.
render::BarChart dueChart(const ProgressSummary& s) {
    render::BarChart chart;
    chart.title = "Words due today (overdue too), then the next 30 days";
    chart.xAxisLabel = "day";
    chart.yAxisLabel = "words";
    // A row fills one series and leaves the other at 0, which is how today's bar gets its own
    // colour.
    chart.series = {{"Today", rgb(215, 120, 60)}, {"Due", rgb(70, 160, 170)}};
    chart.categories.emplace_back("today");
    chart.values.push_back({double(s.dueToday), 0});
    chart.categories.emplace_back();
    chart.values.push_back({0, 0});
    for (int i = 0; i < ProgressSummary::kChartDays; ++i) {
        // Every fifth day from the fifth, clear of today's label.
        const bool labelled = i % kLabelEvery == kLabelEvery - 1;
        // Index 0 is tomorrow, hence the + 1: the first label, at i = 4, is the date five days
        // from today.
        chart.categories.push_back(labelled ? shortDateText(s.today + std::chrono::days(i + 1)) : "");
        chart.values.push_back({0, double(s.dueByDay[static_cast<std::size_t>(i)])});
    }
    return chart;
}

}  // namespace

Expected<> writeProgressChart(const ProgressSummary& summary, const std::filesystem::path& file) {
    const std::chrono::year_month_day today(summary.today);
    const std::string heading =
        "Lexivo progress, " + shortDateText(summary.today) + " " + std::to_string(static_cast<int>(today.year()));
    return render::writeBarChartsPng({reviewsChart(summary), dueChart(summary)}, heading, kWidth, kHeight, file);
}

}  // namespace lexivo
