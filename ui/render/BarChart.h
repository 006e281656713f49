#pragma once
// Bar charts drawn with Cairo and Pango into a PNG file: one or more charts side by side under
// a heading, each with its title, a legend, a value axis with gridlines at round numbers and
// labelled axes. Bars may be stacked: each bar holds one value per series, bottom first.
//
//     BarChart chart{"Reviews per day", "day", "reviews", {"Dec 1", ...}, {{"Good", green}}, {{3}, ...}};
//     Expected<> written = writeBarChartsPng({chart}, "Progress", 1200, 600, "chart.png");

#include <filesystem>
#include <string>
#include <vector>

#include "support/Expected.h"
#include "ui/render/TextPainter.h"

namespace lexivo::render {

struct BarSeries {
    std::string name;
    Rgba color;
};

struct BarChart {
    std::string title;
    std::string xAxisLabel;
    std::string yAxisLabel;
    std::vector<std::string> categories;      // one per bar; an empty one draws no tick label
    std::vector<BarSeries> series;            // stacked from the bottom in this order
    std::vector<std::vector<double>> values;  // values[bar][series]
};

// A round step for a value axis that reaches `maximum`: 1, 2 or 5 times a power of ten, so
// that the axis has at most `maxTicks` gridlines.
double niceAxisStep(double maximum, int maxTicks);

// Draws the charts side by side, `width` x `height` pixels, and writes the PNG (through
// replaceFile: the old file stays whole on any failure). Fails with the reason when the
// file cannot be written.
Expected<> writeBarChartsPng(const std::vector<BarChart>& charts, const std::string& heading, int width, int height,
                             const std::filesystem::path& file);

}  // namespace lexivo::render
