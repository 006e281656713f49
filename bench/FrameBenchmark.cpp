// How long the real program takes to draw each of its screens. For every screen it starts the
// application without a display (manual clock, seeded random draws, as --replay does), plays a
// replay to that screen, then times
//   - "whole": a draw of the whole screen, as a screenshot makes it;
//   - "frame": the draw the window makes for the screen's typical change (a caret blink, a
//     clock tick, one frame of a flip or of a flicked table, one scroll step): only what
//     changed, drawn into the kept picture; the change itself not timed;
//   - "first" (the flip only): the frames of the first flip of the process, tapped a frame
//     after the card showed, the worst as p99;
//   - "redraw": the same change drawn as a whole screen, as every frame was drawn before the
//     window kept its picture (the baseline of "frame");
// and prints the median and 99th percentile of each, in milliseconds and as a ratio to one
// full-screen paint of an opaque picture of the same size measured in the same run (the floor
// of any frame).
//
//   build-<you>/bench/frame_bench [--iterations N] [--screen NAME] [--device NAME] [--first-frames yes]
//
// --first-frames yes lists every frame of the first flip besides (which of them is the worst).
//
// Times are the CPU time of the drawing thread, so that other programs on a busy machine (a
// build next to it) do not stretch them the way they stretch wall time. Run it from a Release
// build; each screen takes about a second.

#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "storage/DataPaths.h"
#include "ui/kit/ManualClock.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/SeededRandom.h"
#include "ui/kit/Shell.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/UIScreen.h"
#include "ui/platform/ReplayPlayer.h"
#include "ui/platform/ReplayScript.h"
#include "ui/platform/ScreenCapture.h"
#include "ui/platform/ScreenOptions.h"
#include "ui/render/Canvas.h"
#include "ui/render/ImageCache.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

namespace {

using namespace lexivo;

constexpr double kScale = 2;
constexpr int kFramesOfAFlip = 20;  // a flip lasts 0.3 s; a frame is 1/60 s

// The change a screen typically sees between two frames.
enum class Change { Tick, CaretBlink, FlipFrame, FlickFrame, ScrollStep };

// The replays tap where the phone shows things; a larger screen shows the main screen and the
// flash card centred, so their taps are moved by half the difference in size. The matching
// game's tiles are not placed that way, so its result card is reached on the phone only.
struct ScreenCase {
    const char* name;
    const char* replay;  // from the start of the program to the screen
    Change change;
    std::uint32_t seed = 1;
    bool phoneOnly = false;
};

const ScreenCase kScreens[] = {
    {"main", "", Change::Tick},
    {"search result",
     "tap 290 498\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
     "type house\nwait 0.6\n",
     Change::CaretBlink},
    {"letter grid", "tap 117 403\nwait 0.5\n", Change::Tick},
    {"word table", "tap 117 403\nwait 0.5\nkey s\nwait 0.6\nkey pagedown\nwait 0.35\n", Change::ScrollStep},
    {"quiz", "tap 257 263\nwait 0.5\ntype und\n", Change::Tick},
    {"flash card", "tap 117 263\nwait 0.5\n", Change::Tick},
    {"flip", "tap 117 263\nwait 0.5\n", Change::FlipFrame},
    {"flicked table", "tap 117 403\nwait 0.5\nkey s\nwait 0.6\n", Change::FlickFrame},
    {"match in play", "tap 257 403\nwait 2.9\n", Change::Tick},
    {"match result",
     "tap 257 403\nwait 2.4\ntap 328.1 283.6\ntap 234.4 377.4\nwait 2.1\ntap 328.1 471.1\ntap 46.9 471.1\nwait 3.3\n"
     "tap 328.1 377.4\ntap 234.4 189.9\nwait 1.8\ntap 140.6 189.9\ntap 140.6 283.6\nwait 2.6\ntap 140.6 471.1\n"
     "tap 234.4 471.1\nwait 1.9\ntap 46.9 283.6\ntap 328.1 189.9\nwait 2.7\ntap 140.6 377.4\ntap 46.9 189.9\n"
     "wait 1.5\ntap 46.9 377.4\ntap 234.4 283.6\nwait 0.5\n",
     Change::Tick, 1, true},
    {"full-screen ad", "tap 117 263\nwait 0.5\n", Change::Tick, 4},
    {"review card", "key r\nwait 0.5\nkey space\nwait 0.5\n", Change::Tick},
    {"typed review", "key r\nwait 0.5\nkey tab\ntype lec\nwait 0.3\n", Change::Tick},
    {"settings", "key comma\nwait 0.5\n", Change::Tick},
};

struct Figures {
    double median = 0, p99 = 0;
};

struct Results {
    Figures floor, whole, frame, redraw;
    std::optional<Figures> first;  // a flip's frames, the first flip of the process
    std::vector<double> firstFrames;
};

Figures figures(std::vector<double> samples, std::vector<double>* kept = nullptr) {
    if (kept) *kept = samples;
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * samples.size()))];
    };
    return {at(0.5), at(0.99)};
}

// The CPU time this thread has used, in milliseconds.
double cpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double millisecondsSince(double start) { return cpuMilliseconds() - start; }

// One full-screen paint of an opaque picture: what presenting a finished frame costs at least.
Figures paintFloor(const render::Canvas& canvas, int iterations) {
    cairo_surface_t* picture =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, canvas.pixelWidth(), canvas.pixelHeight());
    std::vector<double> samples;
    for (int i = 0; i < iterations; ++i) {
        const double start = cpuMilliseconds();
        cairo_t* cr = cairo_create(canvas.surface());
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(canvas.surface());
        samples.push_back(millisecondsSince(start));
    }
    cairo_surface_destroy(picture);
    return figures(std::move(samples));
}

// Plays one screen's replay, then times its draws; the application ends with run().
class BenchShell : public Shell {
public:
    BenchShell(const ScreenCase& screen, platform::ScreenGeometry geometry, int iterations, Results& results)
        : screen_(screen), geometry_(geometry), iterations_(iterations), results_(results) {}

    int run(UIApplication& application) override {
        RunLoop& loop = RunLoop::main();
        loop.setClock(std::make_shared<ManualClock>(0));
        UIScreen::mainScreen().setBounds({0, 0, geometry_.width, geometry_.height});
        UIScreen::mainScreen().setScale(kScale);
        render::ImageCache::installSizeProvider();
        ScopedRandomSource random(std::make_shared<SeededRandom>(screen_.seed));
        application.finishLaunching();
        loop.runDue();

        platform::ScreenCapture capture(geometry_.width, geometry_.height, kScale);
        platform::ReplayPlayer player(application, capture);
        play(player, screen_.replay);
        capture.draw(application);  // the first draw loads images and fonts

        if (screen_.change == Change::FlipFrame) {
            // The first flip's frames, before anything of the turn is kept: what the learner
            // sees the first time a card turns. Its worst frame is the p99 column. The tap comes
            // a frame after the card showed at the earliest: the loop has turned once.
            RunLoop::main().advance(RunLoop::frameInterval);
            capture.drawChanges(application);
            int flipFrame = 0;
            results_.first = time([&] { capture.drawChanges(application); }, [&] { change(player, flipFrame++); },
                                  kFramesOfAFlip, &results_.firstFrames);
        }
        results_.floor = paintFloor(capture.draw(application), iterations_);
        results_.whole = time([&] { capture.draw(application); });
        int frame = 0;
        results_.redraw = time([&] { capture.draw(application); }, [&] { change(player, frame++); });
        results_.frame = time([&] { capture.drawChanges(application); }, [&] { change(player, frame++); });
        return 0;
    }

private:
    Figures time(const std::function<void()>& draw, const std::function<void()>& before = {}, int count = 0,
                 std::vector<double>* kept = nullptr) {
        std::vector<double> samples;
        for (int i = 0; i < (count > 0 ? count : iterations_); ++i) {
            if (before) before();
            const double start = cpuMilliseconds();
            draw();
            samples.push_back(millisecondsSince(start));
        }
        return figures(std::move(samples), kept);
    }

    // Plays a script written for the phone, its taps and drags moved to where the screen shows
    // the same things.
    void play(platform::ReplayPlayer& player, const char* script) {
        const double dx = (geometry_.width - 375) / 2, dy = (geometry_.height - 667) / 2;
        const auto parsed = platform::ReplayScript::parse(script);
        for (auto command : parsed.commands()) {
            command.x1 += dx, command.x2 += dx, command.y1 += dy, command.y2 += dy;
            (void)player.play(command);
        }
    }

    void change(platform::ReplayPlayer& player, int frame) {
        RunLoop& loop = RunLoop::main();
        switch (screen_.change) {
            case Change::Tick: loop.advance(1); break;  // the clocks show whole seconds
            case Change::CaretBlink: loop.advance(0.5); break;
            case Change::FlipFrame:
                // A flip lasts 0.3 s: a new one starts every 20 frames.
                if (frame % kFramesOfAFlip == 0) play(player, "tap 187 303\n");
                loop.advance(RunLoop::frameInterval);
                break;
            case Change::FlickFrame:
                // A flick every second, up and down in turn, so the table never rests at an end.
                if (frame % 60 == 0)
                    play(player, (frame / 60) % 2 == 0 ? "drag 187 450 187 150 0.08\n" : "drag 187 150 187 450 0.08\n");
                loop.advance(RunLoop::frameInterval);
                break;
            case Change::ScrollStep:
                play(player, (frame / 40) % 2 == 0 ? "key down\n" : "key up\n");
                loop.advance(0.35);
                break;
        }
        loop.runDue();
    }

    const ScreenCase& screen_;
    platform::ScreenGeometry geometry_;
    int iterations_;
    Results& results_;
};

void printRow(std::FILE* out, const char* device, const char* screen, const char* what, Figures f, double floor) {
    std::fprintf(out, "%-7s %-15s %-6s %8.3f %8.3f %7.1fx %7.1fx\n", device, screen, what, f.median, f.p99,
                 f.median / floor, f.p99 / floor);
}

}  // namespace

int main(int argc, char** argv) {
    int iterations = 100;
    std::string onlyScreen, onlyDevice;
    bool firstFrames = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--iterations") iterations = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--screen") onlyScreen = argv[i + 1];
        else if (option == "--device") onlyDevice = argv[i + 1];
        else if (option == "--first-frames") firstFrames = std::string(argv[i + 1]) == "yes";
        else {
            std::cerr << "usage: frame_bench [--iterations N] [--screen NAME] [--device phone|tablet]"
                         " [--first-frames yes]\n";
            return 2;
        }
    }

    // The program's console lines go nowhere; the figures go to the real standard output.
    std::FILE* out = fdopen(dup(1), "w");
    if (!out || !std::freopen("/dev/null", "w", stdout)) return 1;

    const auto data = std::filesystem::temp_directory_path() / ("frame_bench." + std::to_string(::getpid()));
    DataPaths::setDataDirectory(data);
    if (!MainInterface::install(std::cerr)) return 1;

    std::fprintf(out, "%-7s %-15s %-6s %8s %8s %8s %8s\n", "device", "screen", "draw", "median", "p99", "median/",
                 "p99/");
    std::fprintf(out, "%-7s %-15s %-6s %8s %8s %8s %8s\n", "", "", "", "ms", "ms", "paint", "paint");
    for (const char* device : {"phone", "tablet"}) {
        if (!onlyDevice.empty() && onlyDevice != device) continue;
        platform::ScreenOptions options;
        options.device = device;
        const auto geometry = options.resolve();
        for (const auto& screen : kScreens) {
            if (!onlyScreen.empty() && onlyScreen != screen.name) continue;
            if (screen.phoneOnly && std::string(device) != "phone") continue;
            std::filesystem::remove_all(data);  // every screen starts from a new learner
            Results results;
            Shell::install(std::make_unique<BenchShell>(screen, geometry, iterations, results));
            char name[] = "frame_bench";
            char* args[] = {name, nullptr};
            if (UIApplicationMain(1, args, std::nullopt, AppDelegate::kClassName) != 0) return 1;
            printRow(out, device, screen.name, "floor", results.floor, results.floor.median);
            printRow(out, device, screen.name, "whole", results.whole, results.floor.median);
            printRow(out, device, screen.name, "redraw", results.redraw, results.floor.median);
            printRow(out, device, screen.name, "frame", results.frame, results.floor.median);
            if (results.first) printRow(out, device, screen.name, "first", *results.first, results.floor.median);
            if (firstFrames && !results.firstFrames.empty()) {
                std::fprintf(out, "%-7s %-15s first frames (x paint):", device, screen.name);
                for (const double ms : results.firstFrames) std::fprintf(out, " %.1f", ms / results.floor.median);
                std::fprintf(out, "\n");
            }
        }
    }
    std::filesystem::remove_all(data);
    std::fclose(out);
    return 0;
}
