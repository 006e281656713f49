// The window keeps its picture between frames and draws only where the tree changed. Whatever
// the learner does, the kept picture must be the picture a whole draw makes: a random storm of
// taps, drags, keys, text and waits over every screen and device is played, and after every
// frame the kept picture is compared with a whole draw, pixel for pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "app/MainInterface.h"
#include "storage/DataPaths.h"
#include "tools/storm/StormScript.h"
#include "ui/kit/ManualClock.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/SeededRandom.h"
#include "ui/kit/Shell.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/UIScreen.h"
#include "ui/platform/FrameDiff.h"
#include "ui/platform/ReplayPlayer.h"
#include "ui/platform/ReplayScript.h"
#include "ui/platform/ScreenCapture.h"
#include "ui/platform/ScreenOptions.h"
#include "ui/render/ImageCache.h"
#include "ui/render/TextMeasurer.h"

namespace lexivo {
namespace {

namespace fs = std::filesystem;

struct StormCase {
    std::string_view device;
    double scale;  // whole, and the fractions a window fitted to its display gets
    std::uint64_t seed;
    // A script to play instead of a storm (one command a line).
    std::string_view script = {};
};

// A word list flicked, dragged, paged and stepped through: frames that move the list's pixels.
constexpr std::string_view kScrolling =
    "tap 117 403\nwait 0.5\nkey s\nwait 0.6\n"
    "drag 187 450 187 150 0.08\nwait 1.2\ndrag 187 150 187 420 0.3\nwait 0.8\n"
    "drag 187 300 187 297 0.5\ndrag 187 300 187 301.3 0.2\nwait 0.3\n"
    "key pagedown\nwait 0.4\nkey down\nkey down\nwait 0.4\nkey up\nwait 0.4\n"
    "tap 187 300\nwait 0.6\n";

// Where the two pictures differ, as text; empty when they are the same.
std::string differences(const render::Canvas& kept, const render::Canvas& whole) {
    cairo_surface_t* a = kept.surface();
    cairo_surface_t* b = whole.surface();
    const auto rects = platform::changedRectangles(cairo_image_surface_get_data(a), cairo_image_surface_get_stride(a),
                                                   cairo_image_surface_get_data(b), cairo_image_surface_get_stride(b),
                                                   kept.pixelWidth(), kept.pixelHeight(), 8);
    std::ostringstream text;
    for (const auto& r : rects) text << " [" << r.x << "," << r.y << " " << r.w << "x" << r.h << "]";
    return text.str();
}

// Plays the storm and compares after every frame; the first difference ends the run.
class KeptPictureShell : public Shell {
public:
    KeptPictureShell(StormCase storm, platform::ScreenGeometry geometry, std::vector<std::string> script, fs::path out,
                     std::string& failure)
        : storm_(storm), geometry_(geometry), script_(std::move(script)), out_(std::move(out)), failure_(failure) {}

    int run(UIApplication& application) override {
        RunLoop& loop = RunLoop::main();
        loop.setClock(std::make_shared<ManualClock>(0));
        UIScreen::mainScreen().setBounds({0, 0, geometry_.width, geometry_.height});
        UIScreen::mainScreen().setScale(storm_.scale);
        render::ImageCache::installSizeProvider();
        render::TextMeasurer::install();
        ScopedRandomSource random(std::make_shared<SeededRandom>(static_cast<std::uint32_t>(storm_.seed)));
        application.finishLaunching();
        loop.runDue();

        platform::ScreenCapture kept(geometry_.width, geometry_.height, storm_.scale);
        platform::ScreenCapture whole(geometry_.width, geometry_.height, storm_.scale);
        platform::ReplayPlayer player(application, kept);
        std::size_t line = 0, frame = 0;
        std::vector<unsigned char> before;
        player.setFrameObserver([&] {
            if (!failure_.empty()) return;
            ++frame;
            const auto drawn = kept.drawChanges(application);
            const std::string where = differences(kept.canvas(), whole.draw(application));
            if (where.empty()) {
                before = whole.canvas().png();
                return;
            }
            // Pictures for the one who reads the failure; the failure is said either way.
            (void)kept.canvas().writePng(out_ / "kept.png");
            (void)whole.canvas().writePng(out_ / "whole.png");
            std::ofstream(out_ / "before.png", std::ios::binary)
                .write(reinterpret_cast<const char*>(before.data()), static_cast<std::streamsize>(before.size()));
            std::string redrawn;
            for (const auto& r : drawn)
                redrawn += " [" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
                           std::to_string(r.h) + "]";
            failure_ = "after frame " + std::to_string(frame) + ", in script line " + std::to_string(line + 1) + " (" +
                       script_[line].substr(0, 60) + "), the kept picture differs from a whole draw at" + where +
                       " (redrawn:" + redrawn + "); the pictures (kept, whole, the frame before) are in " +
                       out_.string();
        });
        kept.drawChanges(application);
        for (; line < script_.size() && failure_.empty(); ++line) {
            const auto parsed = platform::ReplayScript::parse(script_[line]);
            for (const auto& command : parsed.commands()) (void)player.play(command);
        }
        application.terminate();
        loop.runDue();
        return 0;
    }

private:
    StormCase storm_;
    platform::ScreenGeometry geometry_;
    std::vector<std::string> script_;
    fs::path out_;
    std::string& failure_;
};

void PrintTo(const StormCase& storm, std::ostream* out) {
    *out << storm.device << " at scale " << storm.scale;
    if (storm.script.empty()) *out << ", seed " << storm.seed;
}

std::string caseName(const StormCase& storm) {
    std::string name(storm.device);
    name += "_at_" + std::to_string(static_cast<int>(storm.scale * 100));
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

class KeptPicture : public ::testing::TestWithParam<StormCase> {};

TEST_P(KeptPicture, EqualsAWholeDrawAfterEveryFrameOfAStorm) {
    const StormCase storm = GetParam();
    platform::ScreenOptions options;
    options.device = std::string(storm.device);
    const auto geometry = options.resolve();

    std::string pattern = (fs::temp_directory_path() / "lexivo-kept-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    DataPaths::setDataDirectory(folder / "data");
    std::ostringstream errors;
    ASSERT_TRUE(MainInterface::install(errors)) << errors.str();

    // Screenshots draw the whole picture, which would hide what the frames before did.
    std::vector<std::string> script;
    if (storm.script.empty()) {
        for (auto& line : storm::stormScript({geometry.width, geometry.height}, storm.seed, 120))
            if (line.rfind("screenshot", 0) != 0) script.push_back(std::move(line));
    } else {
        std::istringstream lines{std::string(storm.script)};
        for (std::string line; std::getline(lines, line);) script.push_back(line);
    }

    std::string failure;
    Shell::install(std::make_unique<KeptPictureShell>(storm, geometry, script, folder, failure));
    char name[] = "kept_picture_test";
    char* args[] = {name, nullptr};
    ASSERT_EQ(UIApplicationMain(1, args, std::nullopt, AppDelegate::kClassName), 0);
    EXPECT_EQ(failure, "");
    if (failure.empty()) fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(EveryDevice, KeptPicture,
                         ::testing::Values(StormCase{"phone", 2, 1}, StormCase{"phone-small", 1, 2},
                                           StormCase{"phone-notch", 1.5, 3}, StormCase{"phone-max", 2, 4},
                                           StormCase{"phone-pro-max", 1.25, 5}, StormCase{"tablet", 1, 6}),
                         [](const ::testing::TestParamInfo<StormCase>& param) { return caseName(param.param); });

INSTANTIATE_TEST_SUITE_P(Scrolling, KeptPicture,
                         ::testing::Values(StormCase{"phone", 2, 1, kScrolling}, StormCase{"phone", 1, 1, kScrolling},
                                           StormCase{"phone", 1.5, 1, kScrolling}),
                         [](const ::testing::TestParamInfo<StormCase>& param) { return caseName(param.param); });

}  // namespace
}  // namespace lexivo
