/*
 * Draws stacked bar charts side by side under one heading on a Cairo image surface and saves the
 * picture as a PNG. The width is shared evenly among the charts, and one painter draws them in
 * turn. For each chart it first works out the plot rectangle and the top of the value axis, which
 * the axes and bars then read from its fields, so nothing may be placed in the plot before those
 * are set. The PNG is encoded into memory and passed to the file writer in one piece.
 */
#include "ui/render/BarChart.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <optional>
#include <sstream>

#include "support/AtomicFile.h"
#include "ui/render/FontLibrary.h"

namespace lexivo::render {
namespace {

constexpr double kMargin = 24;
constexpr double kHeadingHeight = 44;
constexpr double kTitleHeight = 28;
constexpr double kLegendHeight = 26;
constexpr double kValueAxisWidth = 56;      // the y axis label and the tick numbers
constexpr double kCategoryAxisHeight = 48;  // the tick labels and the x axis label
// Limits the intervals above zero, not the lines: a maximum of 30 gives a step of 5 and seven
// lines, from 0 to 30.
constexpr int kMaxTicks = 6;
constexpr Rgba kInk{0.15, 0.15, 0.18, 1};
constexpr Rgba kMutedInk{0.4, 0.4, 0.45, 1};
constexpr Rgba kGrid{0.88, 0.88, 0.9, 1};

TextStyle style(double size, TextAlign align, const char* family = "Avenir-Book") {
    TextStyle s;
    s.family = family;
    s.size = size;
    s.align = align;
    s.truncation = Truncation::Tail;
    return s;
}

// Where Cairo's PNG encoder puts its bytes: a chart's picture is small, kept whole and then
// written as one file.
cairo_status_t appendToText(void* closure, const unsigned char* data, unsigned int length) {
    // Cairo may deliver the data in several pieces, and the explicit length keeps the zero bytes
    // that PNG data contains.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Prints up to six significant digits without trailing zeros; 20 stays 20, while 1000000 turns
// into 1e+06.
std::string numberText(double value) {
    std::ostringstream text;
    text << std::setprecision(6) << value;
    return text.str();
}

// Negative values count as zero, as they do when the bars are drawn. With 0.0 as its first
// argument, std::max also turns a NaN into zero.
double stackTotal(const std::vector<double>& bar) {
    double total = 0;
    for (const double v : bar) total += std::max(0.0, v);
    return total;
}

class ChartPainter {
public:
    ChartPainter(cairo_t* cr, TextPainter& text) : cr_(cr), text_(text) {}

    void draw(const BarChart& chart, double x, double y, double w, double h) {
        text_.draw(cr_, chart.title, style(17, TextAlign::Left, "Avenir-Medium"), x, y, w, kTitleHeight, kInk);
        drawLegend(chart, x, y + kTitleHeight, w);
        const double top = y + kTitleHeight + kLegendHeight + 8;
        plotX_ = x + kValueAxisWidth;
        plotY_ = top;
        plotW_ = w - kValueAxisWidth;
        // Title, legend and gap take 62 above the plot and the category axis takes 48 below it, so
        // a chart 400 high gets a plot 290 high.
        plotH_ = y + h - kCategoryAxisHeight - top;
        double maximum = 0;
        for (const auto& bar : chart.values) maximum = std::max(maximum, stackTotal(bar));
        const double step = niceAxisStep(maximum, kMaxTicks);
        // The maximum is rounded up to a whole number of steps: 47 with a step of 10 gives 50.
        // Without any positive value the top is one step, which keeps yOf from dividing by zero.
        axisTop_ = std::max(step, std::ceil(maximum / step) * step);
        // The grid lines are drawn before the bars so that the bars cover them.
        drawValueAxis(chart, step, x);
        drawBars(chart);
        drawCategoryAxis(chart);
    }

private:
    void drawLegend(const BarChart& chart, double x, double y, double w) {
        double cursor = x;
        for (const auto& s : chart.series) {
            setColor(s.color);
            cairo_rectangle(cr_, cursor, y + 8, 12, 12);
            cairo_fill(cr_);
            const double width = text_.measure(s.name, style(13, TextAlign::Left)).width;
            text_.draw(cr_, s.name, style(13, TextAlign::Left), cursor + 17, y, std::min(width + 2, w), kLegendHeight,
                       kMutedInk);
            cursor += 17 + width + 18;
        }
    }

    void drawValueAxis(const BarChart& chart, double step, double x) {
        // Half a step of slack admits the top line even if the repeated sums drift by rounding,
        // and is too little to admit another line.
        for (double v = 0; v <= axisTop_ + step / 2; v += step) {
            const double y = yOf(v);
            setColor(v == 0 ? kMutedInk : kGrid);
            cairo_set_line_width(cr_, 1);
            // The half puts a line of width 1 on the centre of a pixel row; on a whole coordinate
            // it would be smeared over two rows.
            cairo_move_to(cr_, plotX_, std::round(y) + 0.5);
            cairo_line_to(cr_, plotX_ + plotW_, std::round(y) + 0.5);
            cairo_stroke(cr_);
            text_.draw(cr_, numberText(v), style(12, TextAlign::Right), plotX_ - 40, y - 8, 34, 16, kMutedInk);
        }
        // The axis label, turned to run up the axis.
        cairo_save(cr_);
        // After the quarter turn counter-clockwise, text x runs up the page from the bottom of the
        // plot, so the plot's height serves as the width in which the label is centred.
        cairo_translate(cr_, x, plotY_ + plotH_);
        cairo_rotate(cr_, -M_PI / 2);
        text_.draw(cr_, chart.yAxisLabel, style(13, TextAlign::Center), 0, 0, plotH_, 18, kMutedInk);
        cairo_restore(cr_);
    }

    void drawBars(const BarChart& chart) {
        const std::size_t count = chart.values.size();
        if (count == 0) return;
        const double slot = plotW_ / static_cast<double>(count);
        // A slot of 50 holds a bar of 36 with 7 free on either side; the lower limit keeps bars
        // visible when the slots get very narrow.
        const double barWidth = std::max(1.0, slot * 0.72);
        for (std::size_t i = 0; i < count; ++i) {
            double base = 0;
            const double left = plotX_ + slot * static_cast<double>(i) + (slot - barWidth) / 2;
            // Segments stack upwards in series order, with base holding the sum below: values 3
            // and 2 cover 0 to 3 and 3 to 5. The loop also stops at the last series, since a
            // segment takes its colour from there.
            for (std::size_t s = 0; s < chart.values[i].size() && s < chart.series.size(); ++s) {
                const double v = std::max(0.0, chart.values[i][s]);
                if (v <= 0) continue;
                setColor(chart.series[s].color);
                cairo_rectangle(cr_, left, yOf(base + v), barWidth, yOf(base) - yOf(base + v));
                cairo_fill(cr_);
                base += v;
            }
        }
    }

    // Slots here come from the number of categories, those of the bars from the number of values,
    // so labels line up with bars only when both lists are equally long. An empty category keeps
    // its slot but gets neither tick nor text.
    void drawCategoryAxis(const BarChart& chart) {
        const std::size_t count = chart.categories.size();
        const double slot = count ? plotW_ / static_cast<double>(count) : plotW_;
        for (std::size_t i = 0; i < count; ++i) {
            if (chart.categories[i].empty()) continue;
            const double centre = plotX_ + slot * (static_cast<double>(i) + 0.5);
            setColor(kMutedInk);
            cairo_move_to(cr_, std::round(centre) + 0.5, plotY_ + plotH_);
            cairo_line_to(cr_, std::round(centre) + 0.5, plotY_ + plotH_ + 5);
            cairo_stroke(cr_);
            text_.draw(cr_, chart.categories[i], style(12, TextAlign::Center), centre - 40, plotY_ + plotH_ + 6, 80, 16,
                       kMutedInk);
        }
        text_.draw(cr_, chart.xAxisLabel, style(13, TextAlign::Center), plotX_, plotY_ + plotH_ + 26, plotW_, 18,
                   kMutedInk);
    }

    // Cairo's y grows downwards, so zero lies on the bottom edge. With plotY_ 100, plotH_ 200 and
    // axisTop_ 50, the value 10 lands at 260.
    double yOf(double value) const { return plotY_ + plotH_ - plotH_ * value / axisTop_; }
    void setColor(const Rgba& c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

    cairo_t* cr_;
    TextPainter& text_;
    double plotX_ = 0, plotY_ = 0, plotW_ = 0, plotH_ = 0;
    double axisTop_ = 1;
};

}  // namespace

// Rounds the rough step up to 1, 2 or 5 times a power of ten, but never below 1. For 47 and 6
// ticks the rough step is 7.83; 1, 2 and 5 are too small, so the next power gives 10.
double niceAxisStep(double maximum, int maxTicks) {
    // Written as a negation so that a NaN maximum ends here too.
    if (!(maximum > 0) || maxTicks < 1) return 1;
    const double rough = maximum / maxTicks;
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (;;) {
        for (const double factor : {1.0, 2.0, 5.0})
            if (factor * power >= rough) return std::max(1.0, factor * power);
        power *= 10;
    }
}

Expected<> writeBarChartsPng(const std::vector<BarChart>& charts, const std::string& heading, int width, int height,
                             const std::filesystem::path& file) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    ContextPtr context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    // A new RGB24 surface starts out black, so the white background has to be painted.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    TextPainter text(FontLibrary::shared());
    text.draw(cr, heading, style(22, TextAlign::Left, "Avenir-Medium"), kMargin, kMargin / 2, width - 2 * kMargin,
              kHeadingHeight, kInk);
    ChartPainter painter(cr, text);
    const double gap = 2 * kMargin;
    // Counting at least one chart avoids a division by zero for an empty list, which yields a
    // picture with only the heading. Two charts in a width of 1000 get 452 each, the second
    // starting at 524.
    const double count = static_cast<double>(std::max<std::size_t>(1, charts.size()));
    const double chartWidth = (width - 2 * kMargin - gap * (count - 1)) / count;
    const double top = kMargin / 2 + kHeadingHeight + 8;
    for (std::size_t i = 0; i < charts.size(); ++i)
        painter.draw(charts[i], kMargin + static_cast<double>(i) * (chartWidth + gap), top, chartWidth,
                     height - top - kMargin / 2);

    cairo_surface_flush(surface.get());
    // Refused before any encoding, as the writer would refuse it.
    if (const auto problem = outputFileProblem(file)) return failure(*problem);
    std::string png;
    // A surface that could not be created, for example for a negative size, carries its error
    // status through the drawing calls, and it is reported here.
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), appendToText, &png);
    if (status != CAIRO_STATUS_SUCCESS)
        return failure(std::string("cannot encode the picture: ") + cairo_status_to_string(status));
    return replaceFile(file, png);
}

}  // namespace lexivo::render
