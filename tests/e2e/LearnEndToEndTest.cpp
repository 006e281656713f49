// The real lexivo binary browsing the catalogue: "Learn" opens the letter grid, a letter its
// pairs in the word table, which scrolls by flick and keys and answers a tapped row in the
// system log; a letter key opens the same table as the letter's button.
#include "tests/e2e/LexivoProcess.h"

#include <algorithm>

using lexivo::render::Canvas;
using lexivo::render::Pixel;
using namespace lexivo::e2e;

namespace {

constexpr double kTableTop = 50;
constexpr double kRowHeight = 44;

bool dark(Pixel p) { return p.r < 110 && p.g < 110 && p.b < 110; }

// The screenshots are taken at scale 1, so a pixel is a point.

// How far right the text of one row reaches within [left, right), in points from `left`;
// 0 when the row shows no text there.
double textReach(const Canvas& shot, int row, double left, double right) {
    const double top = kTableTop + kRowHeight * row;
    double reach = 0;
    for (int py = int(top + 4); py < int(top + kRowHeight - 4); ++py)
        for (int px = int(left); px < int(right); ++px)
            if (dark(shot.pixel(px, py))) reach = std::max(reach, px - left);
    return reach;
}

bool sameRows(const Canvas& a, const Canvas& b, int firstRow, int lastRow, double width) {
    for (int py = int(kTableTop + kRowHeight * firstRow); py < int(kTableTop + kRowHeight * (lastRow + 1)); ++py)
        for (int px = 0; px < int(width); ++px) {
            const Pixel p = a.pixel(px, py), q = b.pixel(px, py);
            if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
        }
    return true;
}

class LearnEndToEnd : public LexivoProcessTest {};

TEST_F(LearnEndToEnd, LetterYListsItsFirstPairsOnPhoneAndTablet) {
    const struct {
        const char* device;
        double width;
        const char* script;
    } cases[] = {
        {"phone", 375, "tap 117 403\nwait 0.5\ntap 262 426\nwait 0.6\nscreenshot y.png\n"},
        {"tablet", 768, "tap 314 582\nwait 0.5\ntap 510 704\nwait 0.6\nscreenshot y.png\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        write("y.txt", c.script);
        const ProcessResult run =
            runLexivo({"--device", c.device, "--scale", "1", "--data-dir", "data", "--replay", "y.txt"});
        ASSERT_EQ(run.status, 0) << run.err;
        const Canvas shot = png("y.png");
        const double middle = c.width * 0.55;
        // yard / yarda, yeah / sí, year / año, yell / gritar, yellow / amarillo, yes / sí,
        // yesterday / ayer: the two "sí" reach equally far, both short of "yarda", and
        // "yesterday" reaches well past "yard".
        const double yarda = textReach(shot, 0, middle, c.width);
        const double si1 = textReach(shot, 1, middle, c.width);
        const double si5 = textReach(shot, 5, middle, c.width);
        EXPECT_GT(si1, 0);
        EXPECT_EQ(si1, si5);
        EXPECT_LT(si1, yarda);
        const double yard = textReach(shot, 0, 0, middle);
        const double yesterday = textReach(shot, 6, 0, middle);
        EXPECT_GT(yard, 0);
        EXPECT_GT(yesterday, 1.5 * yard);
        // The green band above the table and the white table below it.
        const Pixel band = shot.pixel(int(c.width / 2), 20);
        EXPECT_TRUE(band.g > band.r + 50 && band.g > band.b + 50)
            << int(band.r) << "," << int(band.g) << "," << int(band.b);
        const Pixel table = shot.pixel(int(c.width - 20), int(kTableTop + 30));
        EXPECT_TRUE(table.r > 250 && table.g > 250 && table.b > 250);
    }
}

TEST_F(LearnEndToEnd, AllWordFlicksDownAndBackAndATappedRowIsLogged) {
    write("all.txt",
          "tap 117 403\nwait 0.5\n"
          "tap 187 498\nwait 0.6\n"
          "screenshot top.png\n"
          "drag 187 550 187 150 0.15\nwait 3\n"
          "screenshot down.png\n"
          "drag 187 150 187 590 0.15\nwait 3\n"
          "key home\nwait 0.5\n"
          "screenshot back.png\n"
          "tap 100 160\nwait 0.1\n"
          "screenshot chosen.png\n");
    const ProcessResult run = runLexivo({"--scale", "1", "--data-dir", "data", "--verbose", "--replay", "all.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto err = splitLines(run.err);
    EXPECT_EQ(std::count(err.begin(), err.end(), "Num: 2"), 1) << run.err;
    EXPECT_EQ(std::count_if(err.begin(), err.end(), [](const std::string& l) { return l.rfind("Num: ", 0) == 0; }), 1);

    const Canvas top = png("top.png"), down = png("down.png"), back = png("back.png"), chosen = png("chosen.png");
    EXPECT_GT(textReach(top, 0, 0, 206), 0) << "abandon";
    EXPECT_FALSE(sameRows(top, down, 0, 11, 375)) << "the flick scrolled the table";
    EXPECT_TRUE(sameRows(top, back, 0, 11, 375)) << "back at the first row";
    EXPECT_FALSE(sameRows(back, chosen, 2, 2, 375)) << "the tapped row shows selected";
    EXPECT_TRUE(sameRows(back, chosen, 0, 1, 375));
}

TEST_F(LearnEndToEnd, ALetterKeyOpensTheSameTableAsItsButton) {
    write("tap.txt", "tap 117 403\nwait 0.5\ntap 262 426\nwait 0.6\nscreenshot tap.png\n");
    write("key.txt", "tap 117 403\nwait 0.5\nkey y\nwait 0.6\nscreenshot key.png\n");
    ASSERT_EQ(runLexivo({"--data-dir", "data", "--replay", "tap.txt"}).status, 0);
    ASSERT_EQ(runLexivo({"--data-dir", "data", "--replay", "key.txt"}).status, 0);
    const std::string tapped = readFile(dir / "tap.png"), keyed = readFile(dir / "key.png");
    ASSERT_FALSE(tapped.empty());
    EXPECT_TRUE(tapped == keyed) << "the Y key and the Y button give the same screen";
}

}  // namespace
