// The real lexivo binary with the flash cards: a replay opens them from the menu, taps the card
// and photographs it half way through the flip (edge-on, a line across the middle) and after it
// (the translation, flat); Space turns it back and N brings the next card.
#include "tests/e2e/LexivoProcess.h"

using lexivo::render::Canvas;
using lexivo::render::Pixel;
using namespace lexivo::e2e;

namespace {

constexpr double kScale = 2;  // screenshots are taken at two pixels a point
// The card on a 375 x 667 phone, and the word label across its middle.
constexpr double kCardLeft = 20, kCardTop = 136, kCardSide = 335;
constexpr double kLabelTop = kCardTop + 142.5, kLabelHeight = 50;

// The card's green, also where the turn shades it.
bool cardGreen(Pixel p) { return p.g > p.r + 60 && p.g > p.b + 30; }
bool whiteInk(Pixel p) { return p.r > 240 && p.g > 240 && p.b > 240; }

Pixel at(const Canvas& shot, double x, double y) {
    return shot.pixel(static_cast<int>(x * kScale), static_cast<int>(y * kScale));
}

// A column of the card clear of its rounded corners, of the words of the pinned seed and of
// the star in its top left corner.
constexpr double kColumn = kCardLeft + kCardSide - 17;

// How many points of the column at x, over the card's height, are card green.
double greenHeight(const Canvas& shot, double x) {
    int rows = 0;
    for (int py = int(kCardTop * kScale) - 20; py < int((kCardTop + kCardSide) * kScale) + 20; ++py)
        rows += cardGreen(shot.pixel(int(x * kScale), py));
    return rows / kScale;
}

// The label's band of the card, pixel by pixel.
std::vector<Pixel> labelBand(const Canvas& shot) {
    std::vector<Pixel> band;
    for (int py = int(kLabelTop * kScale); py < int((kLabelTop + kLabelHeight) * kScale); ++py)
        for (int px = int((kCardLeft + 5) * kScale); px < int((kCardLeft + kCardSide - 5) * kScale); ++px)
            band.push_back(shot.pixel(px, py));
    return band;
}

bool hasWhiteInk(const std::vector<Pixel>& band) { return std::any_of(band.begin(), band.end(), whiteInk); }

class FlashEndToEnd : public LexivoProcessTest {};

TEST_F(FlashEndToEnd, CardTurnsOverToTheTranslationAndBack) {
    write("flash.txt",
          "tap 117 263\n"  // the FlashCards menu button
          "screenshot front.png\n"
          "tap 187 303\n"  // the card
          "wait 0.15\n"
          "screenshot mid.png\n"
          "wait 0.2\n"
          "screenshot back.png\n"
          "key space\n"
          "wait 0.35\n"
          "screenshot again.png\n"
          "key n\n"
          "screenshot next.png\n");
    // A fixed seed: the card's word and the ad chance are the same on every run.
    const ProcessResult run = runLexivo({"--data-dir", "data", "--replay", "flash.txt"}, "LEXIVO_SEED=1");
    ASSERT_EQ(run.status, 0) << run.err;

    const Canvas front = png("front.png");
    EXPECT_NEAR(greenHeight(front, kColumn), kCardSide, 1) << "the card, flat";
    EXPECT_TRUE(hasWhiteInk(labelBand(front))) << "with its English word";

    const Canvas mid = png("mid.png");
    const double edge = greenHeight(mid, kColumn);
    EXPECT_GT(edge, 0) << "edge-on, the card still shows as a line";
    EXPECT_LE(edge, 2) << "and no more than a line";
    EXPECT_TRUE(cardGreen(at(mid, 187, kCardTop + kCardSide / 2))) << "across the middle";
    EXPECT_FALSE(cardGreen(at(mid, 187, kCardTop + 20)));
    EXPECT_FALSE(cardGreen(at(mid, 187, kCardTop + kCardSide - 20)));

    const Canvas back = png("back.png");
    EXPECT_NEAR(greenHeight(back, kColumn), kCardSide, 1) << "flat again";
    EXPECT_TRUE(hasWhiteInk(labelBand(back)));
    EXPECT_NE(labelBand(back), labelBand(front)) << "the translation, not the English word";

    EXPECT_EQ(labelBand(png("again.png")), labelBand(front)) << "Space turned it back to the same picture";
    const Canvas next = png("next.png");
    EXPECT_TRUE(hasWhiteInk(labelBand(next)));
    EXPECT_NE(labelBand(next), labelBand(front)) << "N showed another word at once";
}

}  // namespace
