// The real lexivo binary without a display: --screenshot and --replay, checked on the PNG
// files it writes, its exit status and its one-line errors.
#include "tests/e2e/LexivoProcess.h"

using lexivo::render::Canvas;
using lexivo::render::Pixel;
using namespace lexivo::e2e;

namespace {

using Result = ProcessResult;

std::vector<std::string> lines(const std::string& text) { return splitLines(text); }

// Fixture whose runs all work in one test folder, `dir`: scripts are written there, screenshots
// are read back from there, and data left by one run is still present for the next run in the same
// test.
class EndToEnd : public LexivoProcessTest {
protected:
    // lexivo with its data in the test's folder.
    Result lexivo(const std::vector<std::string>& args) {
        // The data folder goes in through the environment, which leaves the argument list free: a
        // case can still pass its own --data-dir and get the error that names that option. The
        // single quotes keep a path with spaces in one piece.
        return runLexivo(args, "LEXIVO_DATA_DIR='" + (dir / "data").string() + "'");
    }

    // Each call writes the same script.txt, so a test has one current script, and the runs name it
    // as plain "script.txt".
    fs::path script(const std::string& text) {
        write("script.txt", text);
        return dir / "script.txt";
    }
};

// The colour at a point of a 2x screenshot.
Pixel at(const Canvas& shot, double x, double y) { return shot.pixel(int(x * 2), int(y * 2)); }

// The leads over red and blue keep white out: at (255, 255, 255) green is bright enough but leads
// by 0.
bool greenish(Pixel p) { return p.g > 190 && p.g > p.r + 40 && p.g > p.b + 20; }  // the menu's green
// Blue below 190 is what separates yellow from white, which passes the red and green limits.
bool yellowish(Pixel p) { return p.r > 240 && p.g > 200 && p.b < 190; }           // the menu's yellow
bool white(Pixel p) { return p.r > 250 && p.g > 250 && p.b > 250; }

// Whether a region (points) of a 2x screenshot holds pixels of the given kind.
bool any(const Canvas& shot, double x, double y, double w, double h, bool (*kind)(Pixel)) {
    // Points are doubled to pixels and the far edge is left out: y 472 with height 3 scans pixel
    // rows 944 to 949, and x 180 with width 14 scans columns 360 to 387.
    for (int py = int(y * 2); py < int((y + h) * 2); ++py)
        for (int px = int(x * 2); px < int((x + w) * 2); ++px)
            if (kind(shot.pixel(px, py))) return true;
    return false;
}

// Nearly equal channels rule out the menu's green, and red below 200 rules out its yellow and a
// white background, so what is left is grey or black text.
bool greyInk(Pixel p) { return p.r < 200 && std::abs(p.r - p.g) < 12 && std::abs(p.g - p.b) < 12; }

// The main screen of a 375 x 667 phone: menu squares at (57, 203), (197, 203), (57, 343),
// (197, 343), 120 wide; the search field at (57, 473, 260, 50); result labels below it.
constexpr double kFlashX = 117, kTopY = 263, kTestX = 257, kBottomY = 403;

}  // namespace

TEST_F(EndToEnd, ScreenshotShowsTheMainScreenAndCreatesTheStore) {
    // No size, device or scale is given, so the 750 x 1334 below also pins the defaults: 375 x 667
    // points at scale 2.
    const Result run = lexivo({"--screenshot", "start.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Canvas shot = png("start.png");
    EXPECT_EQ(shot.pixelWidth(), 750);
    EXPECT_EQ(shot.pixelHeight(), 1334);
    // The squares are 120 wide, so 50 points from the centre is still 10 inside the edge. Sampling
    // near a corner keeps clear of the title across the middle.
    EXPECT_TRUE(greenish(at(shot, kFlashX - 50, kTopY - 50))) << "FlashCards";
    EXPECT_TRUE(yellowish(at(shot, kTestX + 50, kTopY - 50))) << "Test";
    EXPECT_TRUE(yellowish(at(shot, kFlashX - 50, kBottomY + 50))) << "Learn";
    EXPECT_TRUE(greenish(at(shot, kTestX + 50, kBottomY + 50))) << "Match";
    EXPECT_TRUE(any(shot, 67, 253, 100, 20, white)) << "the white title on FlashCards";
    // The left square ends at x = 57 + 120 = 177 and the right one starts at 197, so 187 is the
    // middle of the gap.
    EXPECT_TRUE(white(at(shot, 187, 263))) << "the gap between the squares";
    // The strip covers y 472 to 475, across the field's top edge at 473.
    EXPECT_TRUE(any(shot, 180, 472, 14, 3, greenish)) << "the search field's border";
    EXPECT_TRUE(fs::exists(dir / "data" / "Documents" / "SingleViewCoreData.sqlite"));
}

TEST_F(EndToEnd, DevicesAndScalesSizeTheScreenshot) {
    struct Case {
        std::vector<std::string> args;
        int width, height;
    };
    // The expected size is points times scale: 390 x 3 = 1170 and 844 x 3 = 2532. The phone-small
    // case names no scale and so relies on the default.
    const Case cases[] = {
        {{"--device", "tablet", "--scale", "1"}, 768, 1024},
        {{"--device", "phone-small"}, 640, 1136},
        {{"--size", "390x844", "--scale", "3"}, 1170, 2532},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        auto args = c.args;
        args.insert(args.end(), {"--screenshot", "shot.png"});
        const Result run = lexivo(args);
        // Every case writes the same shot.png, so a failed run has to end the test here, before an
        // earlier case's picture could be read as its own.
        ASSERT_EQ(run.status, 0) << run.err;
        const Canvas shot = png("shot.png");
        EXPECT_EQ(shot.pixelWidth(), c.width);
        EXPECT_EQ(shot.pixelHeight(), c.height);
    }
}

TEST_F(EndToEnd, ReplayTypesASearchAndShowsTheResult) {
    script(
        "# clear the field's text and look a word up\n"
        "screenshot before.png\n"
        "tap 290 498\n"
        "key backspace\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
        "type house\n"
        "wait 0.2\n"
        "screenshot after.png\n");
    const Result run = lexivo({"--replay", "script.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Canvas before = png("before.png");
    const Canvas after = png("after.png");
    // This check gives the two after it their meaning: with no grey ink here before the search,
    // ink found later comes from the result.
    EXPECT_FALSE(any(before, 50, 530, 270, 46, greyInk)) << "the result labels start empty";
    EXPECT_TRUE(any(after, 50, 530, 130, 46, greyInk)) << "left result";
    EXPECT_TRUE(any(after, 190, 530, 125, 46, greyInk)) << "right result";
}

TEST_F(EndToEnd, ReplayOpensAPanelAndItsDoneButtonSlidesItAway) {
    script(
        "tap 257 263\n"  // Test
        "screenshot open.png\n"
        "tap 187 632\n"  // its Done button along the bottom edge
        "wait 0.15\n"
        "screenshot sliding.png\n"
        "wait 0.2\n"
        "screenshot closed.png\n");
    const Result run = lexivo({"--replay", "script.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The three pictures are taken before the Done tap, 0.15 seconds after it and 0.35 seconds
    // after it. A change to the slide's duration can move the middle one out of the half-way state
    // that the checks expect.
    const Canvas open = png("open.png"), sliding = png("sliding.png"), closed = png("closed.png");
    EXPECT_FALSE(yellowish(at(open, kTestX + 50, kTopY - 50))) << "the panel covers the menu";
    EXPECT_TRUE(yellowish(at(sliding, kTestX + 50, kTopY - 50))) << "the top is uncovered first";
    // Half way down, the panel's cards still lie over the Learn square.
    EXPECT_FALSE(yellowish(at(sliding, kFlashX - 50, kBottomY + 50))) << "the panel still covers the bottom";
    EXPECT_TRUE(yellowish(at(closed, kFlashX - 50, kBottomY + 50)));
    EXPECT_TRUE(greenish(at(closed, kTestX + 50, kBottomY + 50)));
}

TEST_F(EndToEnd, TheSameReplayGivesTheSamePixels) {
    script("tap 117 403\nwait 0.5\ntap 117 263\nwait 0.4\nscreenshot shot.png\n");
    ASSERT_EQ(lexivo({"--replay", "script.txt"}).status, 0);
    // The first picture is read before the second launch, which overwrites shot.png. That launch
    // also starts with the data folder the first one left, so stored data must not change the
    // pixels either.
    const std::string first = readFile(dir / "shot.png");
    ASSERT_EQ(lexivo({"--replay", "script.txt"}).status, 0);
    // Two empty reads would compare equal, so the picture must be shown to have content.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, readFile(dir / "shot.png"));
}

TEST_F(EndToEnd, ScreenshotAfterReplay) {
    script("tap 257 263\n");
    // The Test square is no longer yellow in the final picture, which shows that --screenshot is
    // taken after the script's tap has opened the panel.
    const Result run = lexivo({"--replay", "script.txt", "--screenshot", "final.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(yellowish(at(png("final.png"), kTestX + 50, kTopY - 50)));
}

TEST_F(EndToEnd, BadArgumentsAndScriptsGiveOneLineAndStatusTwo) {
    // The bad command stands third, after two valid ones, so the reported line number is really
    // counted. The screenshot after it must never be written.
    script("tap 10 10\nwait 1\nclick 5 5\nscreenshot never.png\n");
    write("a-file", "not a folder");
    write("evil.txt", "\x1b[2J\a 1 2\n");
    struct Case {
        std::vector<std::string> args;
        const char* says;
        std::string env = "";  // none: the data folder is the test's own
    };
    const Case cases[] = {
        {{"--replay", "script.txt"}, "line 3"},
        {{"--replay", "missing.txt"}, "missing.txt"},
        // Text from the script or the command line is shown, not obeyed.
        {{"--replay", "evil.txt"}, "unknown command \"\\x1B[2J\\x07\""},
        {{"--replay", "\x1b]0;x\a\u202E.txt"}, "\\x1B]0;x\\x07\\u202E.txt"},
        {{"--replay", "/dev/zero"}, "larger than 8 MiB"},
        {{"--device", "phablet", "--screenshot", "x.png"}, "unknown device"},
        {{"--device", "", "--screenshot", "x.png"}, "unknown device \"\""},
        {{"--size", "375by667", "--screenshot", "x.png"}, "--size"},
        {{"--size", "100x100", "--screenshot", "x.png"}, "smaller than the smallest screen"},
        {{"--size", "100x100"}, "smaller than the smallest screen"},  // refused before a window opens
        {{"--screenshot", ""}, "--screenshot: the file name is empty"},
        {{"--replay", ""}, "--replay: the file name is empty"},
        {{"--scale", "0", "--screenshot", "x.png"}, "--scale"},
        {{"--data-dir", "a-file", "--screenshot", "x.png"}, "--data-dir: a-file exists and is not a folder"},
        {{"--data-dir", "", "--screenshot", "x.png"}, "--data-dir: the folder name is empty"},
        {{"--screenshot", "x.png"}, "LEXIVO_DATA_DIR: a-file exists and is not a folder", "LEXIVO_DATA_DIR=a-file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // A case with its own environment bypasses the fixture's helper, because that would set
        // LEXIVO_DATA_DIR to the usable folder instead of a-file.
        const Result run = c.env.empty() ? lexivo(c.args) : runLexivo(c.args, c.env);
        // Status 2 stands for input that is refused; a well-formed command that fails while
        // running ends with 1, as the tests further down expect.
        EXPECT_EQ(run.status, 2);
        ASSERT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir / "never.png"));
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

// Settings files that are folders or never end are set aside or skipped: the program starts.
TEST_F(EndToEnd, SettingsFilesThatAreNoFilesDoNotStopTheProgram) {
    // This also creates the data folder itself, which must exist before the link can be placed in
    // it.
    fs::create_directories(dir / "data" / "preferences.json");
    fs::create_symlink("/dev/zero", dir / "data" / "ad-units.json");
    const Result run = lexivo({"--verbose", "--screenshot", "shot.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
    EXPECT_NE(run.err.find("(it is a folder)"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("ad-units.json: the file is not a regular file"), std::string::npos) << run.err;
}

TEST_F(EndToEnd, ScreenshotThatCannotBeWrittenFails) {
    const Result run = lexivo({"--screenshot", "no-such-folder/shot.png"});
    // The arguments are valid and only the writing fails, hence 1 and not 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("no-such-folder"), std::string::npos);
}

// Without a display, or with one that cannot be opened, one line in the user's words names the
// display and points at --screenshot; nothing of the window library's own words.
TEST_F(EndToEnd, WithoutADisplayPlainLexivoPointsAtScreenshot) {
    struct Case {
        std::string env;
        const char* says;
    };
    const Case cases[] = {
        {"", "no display is named (DISPLAY is not set)"},
        {"DISPLAY=:4093", "the display \":4093\" named by DISPLAY cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // The data folder is set here by hand because the fixture's helper takes no further
        // variables. An empty `env` adds nothing, so the first case depends on runLexivo starting
        // the program without DISPLAY.
        const Result run = runLexivo({}, "LEXIVO_DATA_DIR='" + (dir / "data").string() + "' " + c.env);
        EXPECT_EQ(run.status, 1);
        ASSERT_EQ(lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--screenshot"), std::string::npos);
        EXPECT_EQ(run.err.find("SDL"), std::string::npos) << run.err;
    }
}
