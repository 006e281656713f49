// Drawing a full screen: a study panel 375 x 667 points at scale 2 (750 x 1334 pixels) showing
// the word table with its visible rows of catalogue words and the panel's Done button, as the
// word group panel does. Each iteration draws the whole screen into the canvas, which is what
// the window does for every frame that something changed. Target: median <= 4 ms.
//
//   build-<you>/bench/render_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only
//
// RedrawStill draws the same screen again (layouts cached, the usual frame: a caret blink, a
// button press); Scrolling moves the table by 7 points a frame, so rows keep coming into view
// with new cells and new text to lay out.

#include <benchmark/benchmark.h>

#include "ui/kit/ManualClock.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UITableView.h"
#include "ui/render/Canvas.h"
#include "ui/render/ImageCache.h"
#include "ui/render/ViewRenderer.h"
#include "ui/widgets/BaseC.h"
#include "ui/widgets/MyTableViewCell.h"
#include "vocabulary/WordCatalogue.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lexivo;

constexpr double kWidth = 375, kHeight = 667, kScale = 2;

// The whole catalogue, pair for pair, as the word table lists it.
class CatalogueRows : public UITableViewDataSource {
public:
    CatalogueRows() {
        const auto& english = WordCatalogue::englishGroups();
        const auto& spanish = WordCatalogue::spanishGroups();
        for (std::size_t g = 0; g < english.size(); ++g)
            for (std::size_t i = 0; i < english[g].size(); ++i) {
                english_.emplace_back(english[g][i]);
                spanish_.emplace_back(spanish[g][i]);
            }
    }
    NSInteger tableViewNumberOfRowsInSection(UITableView&, NSInteger) override {
        return static_cast<NSInteger>(english_.size());
    }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
        auto cell = create<MyTableViewCell>(UITableViewCellStyle::Default, std::optional<std::string>("MyCell"));
        cell->DeutschName->setText(spanish_[static_cast<std::size_t>(path.row)]);
        cell->EnglishName->setText(english_[static_cast<std::size_t>(path.row)]);
        return cell;
    }

private:
    std::vector<std::string> english_, spanish_;
};

struct Screen {
    Screen() {
        RunLoop::main().setClock(std::make_shared<ManualClock>(0));
        render::ImageCache::installSizeProvider();
        root = create<UIView>(CGRect{0, 0, kWidth, kHeight});
        root->setBackgroundColor(UIColor::whiteColor());
        panel = create<BaseC>(CGRect{0, 0, kWidth, kHeight});
        panel->setBackgroundColor(UIColor::whiteColor());
        table = create<UITableView>(CGRect{0, 50, kWidth, kHeight - 115});
        table->setBackgroundColor(UIColor::whiteColor());
        table->layer().setCornerRadius(10);
        table->setDataSource(rows);
        table->selectRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0), false);
        panel->addSubview(table);
        root->addSubview(panel);
        root->layoutIfNeeded();
        table->layoutIfNeeded();
    }

    std::shared_ptr<CatalogueRows> rows = std::make_shared<CatalogueRows>();
    std::shared_ptr<UIView> root;
    std::shared_ptr<BaseC> panel;
    std::shared_ptr<UITableView> table;
    render::Canvas canvas{kWidth, kHeight, kScale};
    render::ViewRenderer renderer;
};

void RedrawStill(benchmark::State& state) {
    Screen screen;
    screen.renderer.render(*screen.root, screen.canvas);  // warm the caches once
    for (auto _ : state) {
        screen.renderer.render(*screen.root, screen.canvas);
        benchmark::DoNotOptimize(screen.canvas.surface());
    }
    state.counters["rows"] = static_cast<double>(screen.table->visibleCells().size());
}
BENCHMARK(RedrawStill)->Unit(benchmark::kMillisecond);

void Scrolling(benchmark::State& state) {
    Screen screen;
    double y = 0;
    for (auto _ : state) {
        y += 7;
        if (y > screen.table->maxContentOffsetY()) y = 0;
        screen.table->setContentOffset({0, y}, false);
        screen.table->layoutIfNeeded();
        screen.renderer.render(*screen.root, screen.canvas);
        benchmark::DoNotOptimize(screen.canvas.surface());
    }
}
BENCHMARK(Scrolling)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
