// The headless shell on a small demo screen (a word list in a table, a search field): a replay
// scrolls, taps and types through the same entry points as the window, on a manual clock.
#include "ui/kit/RunLoop.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/UILabel.h"
#include "ui/kit/UITableView.h"
#include "ui/kit/UITextField.h"
#include "ui/kit/UIViewController.h"
#include "ui/platform/HeadlessShell.h"
#include "ui/render/Canvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace lexivo;
using namespace lexivo::platform;
namespace fs = std::filesystem;

namespace {

// One object serves as both data source and delegate, so the test that taps a row reads the
// outcome from the object that supplied it. It keeps no list of words: each cell is built from the
// row number when the table asks for it.
class DemoList : public UITableViewDataSource, public UITableViewDelegate {
public:
    NSInteger tableViewNumberOfRowsInSection(UITableView&, NSInteger) override { return 200; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
        auto cell = create<UITableViewCell>(UITableViewCellStyle::Default, std::optional<std::string>("Row"));
        auto label = create<UILabel>(CGRect{8, 0, 200, 44});
        label->setText("word " + std::to_string(path.row));
        cell->contentView()->addSubview(label);
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& path) override { selected = path.row; }
    // Stays -1 until a row is selected, so a tap that selects nothing can be told from one that
    // selects row 0.
    NSInteger selected = -1;
};

// The demo screen: a search field at the top, the list below it.
struct Demo {
    std::shared_ptr<DemoList> list = std::make_shared<DemoList>();
    std::shared_ptr<UITableView> table;
    std::shared_ptr<UITextField> field;
    // Both of these are filled in by play() once the shell has returned; -1 is an offset that
    // marks a replay which never got that far.
    double offsetAtTerminate = -1;
    std::string textAtTerminate;
};

class HeadlessShellTest : public ::testing::Test {
protected:
    // Nothing is built here apart from the directory. The handler runs when play() starts the
    // application, and it fills demo with the views the tests look at afterwards. The process id
    // in the directory name keeps test processes running side by side out of each other's files.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lexivo-headless-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        UIApplication::setLaunchHandler([this](UIApplication&, UIWindow& window) {
            auto controller = create<UIViewController>();
            window.setRootViewController(controller);
            const auto& view = controller->view();
            demo.field = create<UITextField>(CGRect{10, 10, 300, 40});
            view->addSubview(demo.field);
            // The table starts at y 60, so a tap at y 82 falls 22 points below its top edge,
            // inside whichever row is uppermost.
            demo.table = create<UITableView>(CGRect{0, 60, 320, 420});
            demo.table->setDataSource(demo.list);
            demo.table->setDelegate(demo.list);
            view->addSubview(demo.table);
        });
    }
    // The handler holds this fixture's address, so it must be cleared before the fixture goes
    // away. The main run loop is shared by the whole process and is reset so that no work left in
    // it reaches the next test.
    void TearDown() override {
        UIApplication::setLaunchHandler({});
        RunLoop::main().reset();
        fs::remove_all(dir);
    }

    // Runs one script from launch to exit and returns the shell's status. The scale of 1 makes a
    // point one pixel, which is why the screenshot test can expect 320 x 480 pixels.
    int play(const std::string& script, std::optional<fs::path> screenshot = std::nullopt) {
        ScreenGeometry screen;
        screen.width = 320;
        screen.height = 480;
        screen.scale = 1;
        HeadlessShell shell(screen, ReplayScript::parse(script), std::move(screenshot));
        UIApplication application;
        const int status = shell.run(application);
        // The run is over by now, but demo shares ownership of the table and the field, so both
        // can still be read.
        demo.offsetAtTerminate = demo.table->contentOffset().y;
        demo.textAtTerminate = demo.field->text();
        return status;
    }

    fs::path dir;
    Demo demo;
};

}  // namespace

TEST_F(HeadlessShellTest, TapSelectsARow) {
    ASSERT_EQ(play("tap 100 82\n"), 0);
    EXPECT_EQ(demo.list->selected, 0);
}

TEST_F(HeadlessShellTest, DragScrollsTheListAndATapSelectsARow) {
    // The flick coasts for a few seconds; a tap on moving rows would only stop them.
    ASSERT_EQ(play("drag 100 400 100 150 0.5\nwait 6\ntap 100 82\n"), 0);
    // With an offset above 200, the tap 22 points into the table lands past 222 points of content.
    // For rows as tall as their 44-point label that is row 5 or later, so the bound of 4 below
    // leaves some slack.
    EXPECT_GT(demo.offsetAtTerminate, 200) << "dragged up by 250 points";
    EXPECT_GE(demo.list->selected, 4) << "the tapped row is one that scrolled into view";
}

TEST_F(HeadlessShellTest, TypingKeysAndPasteEditTheFocusedField) {
    // The tap at y 30 lies inside the field, which spans y 10 to 50, and gives it the focus that
    // the typing needs.
    ASSERT_EQ(play("tap 100 30\ntype casa\nkey backspace\npaste rro\nkey left\nkey left\ntype X\n"), 0);
    EXPECT_EQ(demo.textAtTerminate, "casrXro");  // "casa", "cas", "casrro", the caret two back
}

// The picture's size is checked at the scale the shell draws at, given or not: at most 16384
// pixels on a side and 64 Mi pixels in all.
TEST(HeadlessShellSize, APictureTooLargeAtTheScaleDrawnIsRefused) {
    using lexivo::platform::ScreenOptionError;
    // The same size passes at scale 1.0 below, so this refusal shows that a missing scale is
    // checked at the larger scale used for drawing.
    EXPECT_THROW(HeadlessShell({8192, 8192, std::nullopt}, std::nullopt, "big.png"), ScreenOptionError);
    // Only the side limit is broken here: 8192 x 2.5 is 20480 pixels, while the whole picture has
    // about 19 million.
    EXPECT_THROW(HeadlessShell({375, 8192, 2.5}, std::nullopt, "big.png"), ScreenOptionError);
    // 8192 x 8192 is exactly 64 Mi pixels, so the limit itself is allowed.
    EXPECT_NO_THROW(HeadlessShell({8192, 8192, 1.0}, std::nullopt, "big.png"));
    EXPECT_NO_THROW(HeadlessShell({8192, 2048, std::nullopt}, std::nullopt, "big.png"));
}

TEST_F(HeadlessShellTest, ScreenshotsWriteThePictureAtTheScreenSize) {
    const fs::path mid = dir / "mid.png", last = dir / "last.png";
    // The two pictures take different routes: mid.png is asked for by a script command before the
    // drag, last.png by the shell's constructor argument.
    ASSERT_EQ(play("screenshot " + mid.string() + "\ndrag 100 400 100 150 0.5\nwait 2\n", last), 0);
    for (const auto& file : {mid, last}) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string s = bytes.str();
        auto canvas = render::Canvas::fromPng(std::vector<unsigned char>(s.begin(), s.end()));
        // Must be an assertion that ends the test, because the lines below dereference the canvas.
        ASSERT_TRUE(canvas) << file;
        EXPECT_EQ(canvas->pixelWidth(), 320);
        EXPECT_EQ(canvas->pixelHeight(), 480);
    }
}

TEST_F(HeadlessShellTest, AScreenshotThatCannotBeWrittenStopsTheReplayWithItsLine) {
    testing::internal::CaptureStderr();
    // The directory "missing" is never created, so the write fails on the script's second line.
    // The tap before it focuses the field; without that, an empty text at the end would prove
    // nothing about the skipped type command.
    const int status = play("tap 100 30\nscreenshot " + (dir / "missing" / "x.png").string() + "\ntype never\n");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("replay line 2"), std::string::npos) << err;
    EXPECT_EQ(demo.textAtTerminate, "") << "the commands after it did not run";
}
