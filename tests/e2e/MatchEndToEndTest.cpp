// The real lexivo binary plays the matching game from the menu tap to the store: a replay
// opens the game, finds the eight pairs with waits between the taps, and the store file then
// holds the game's time; a second launch with a slower game keeps the better time, and its
// result card shows that time under "Best".
#include "tests/e2e/LexivoProcess.h"

#include <cstdio>
#include <map>
#include <optional>
#include <regex>

using lexivo::render::Canvas;
using lexivo::render::Pixel;
using namespace lexivo::e2e;

namespace {

constexpr const char* kSeed = "LEXIVO_SEED=4242";
// The "Match" menu button on a 375 x 667 screen.
constexpr const char* kOpenGame = "tap 257 403\n";

struct Point {
    double x, y;
};

class MatchEndToEnd : public LexivoProcessTest {
protected:
    // Where each word code stands, read from the board's trace lines of a launch that only
    // opens the game (the same seed gives the same board every launch).
    std::map<long, Point> boardOfSeed() {
        write("open.txt", std::string(kOpenGame) + "wait 0.25\n");
        const ProcessResult run =
            runLexivo({"--data-dir", "probe", "--replay", "open.txt"}, std::string(kSeed) + " LEXIVO_TRACE=1");
        EXPECT_EQ(run.status, 0) << run.err;
        const std::regex line(R"(^board button (\d+): (\d+) ".*" \(([\d.]+), ([\d.]+), ([\d.]+), ([\d.]+)\)$)");
        std::map<long, Point> centres;
        for (const auto& text : splitLines(run.out)) {
            std::smatch m;
            if (!std::regex_match(text, m, line)) continue;
            centres[std::stol(m[2])] = {std::stod(m[3]) + std::stod(m[5]) / 2, std::stod(m[4]) + std::stod(m[6]) / 2};
        }
        return centres;
    }

    // A game that waits `secondsPerPair` before each pair's first word, then half a second
    // before its second, and ends with a screenshot of the result card.
    std::string playScript(const std::map<long, Point>& board, double secondsPerPair, const std::string& shot) {
        std::string script = kOpenGame;
        char line[64];
        for (long k = 1; k <= 8; ++k) {
            const Point english = board.at(k), spanish = board.at(10 * k);
            std::snprintf(line, sizeof line, "wait %.2f\ntap %.3f %.3f\n", secondsPerPair - 0.5, english.x, english.y);
            script += line;
            std::snprintf(line, sizeof line, "wait 0.5\ntap %.3f %.3f\n", spanish.x, spanish.y);
            script += line;
        }
        return script + "wait 0.5\nscreenshot " + shot + "\n";
    }

    // The stored best time, read from the store file with the sqlite3 tool.
    std::optional<double> storedBest(const std::string& dataDir) {
        fs::path store;
        for (const auto& entry : fs::recursive_directory_iterator(dir / dataDir))
            if (entry.path().filename() == "SingleViewCoreData.sqlite") store = entry.path();
        if (store.empty()) return std::nullopt;
        const std::string command = "sqlite3 -readonly '" + store.string() + "' 'SELECT minTime FROM EntityData' > '" +
                                    (dir / "sqlite.out").string() + "' 2>&1";
        if (std::system(command.c_str()) != 0) return std::nullopt;
        const auto rows = splitLines(readFile(dir / "sqlite.out"));
        if (rows.size() != 1) return std::nullopt;
        return std::stod(rows.front());
    }

    // The value of the "Time:   " line that the finished game's best-time read writes.
    static std::optional<double> bestTimeRead(const std::string& systemLog) {
        std::optional<double> value;
        for (const auto& line : splitLines(systemLog))
            if (line.rfind("Time:   ", 0) == 0) value = std::stod(line.substr(8));
        return value;
    }
};

long countLines(const std::string& text, const std::string& wanted) {
    long n = 0;
    for (const auto& line : splitLines(text)) n += line == wanted;
    return n;
}

// The pixels of a rectangle (in pixels) of a screenshot.
std::vector<Pixel> pixelsOf(const Canvas& shot, int x, int y, int w, int h) {
    std::vector<Pixel> pixels;
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) pixels.push_back(shot.pixel(px, py));
    return pixels;
}

// How many pixels of two equal-sized regions differ clearly (anti-aliasing set aside).
long differingPixels(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    long n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += std::abs(a[i].r - b[i].r) > 96 || std::abs(a[i].g - b[i].g) > 96 || std::abs(a[i].b - b[i].b) > 96;
    return n;
}

bool cardGreen(Pixel p) { return p.g > p.r + 40 && p.g > p.b + 30; }
// White seen through the 0.3 black cover.
bool dimmedWhite(Pixel p) { return p.r > 170 && p.r < 190 && p.r == p.g && p.g == p.b; }
bool anyWhite(const std::vector<Pixel>& pixels) {
    for (const auto& p : pixels)
        if (p.r > 245 && p.g > 245 && p.b > 245) return true;
    return false;
}

TEST_F(MatchEndToEnd, AFinishedGameStoresItsTimeAndASlowerOneKeepsIt) {
    const auto board = boardOfSeed();
    ASSERT_EQ(board.size(), 16u);

    // First launch: about 2.5 seconds a pair.
    write("fast.txt", playScript(board, 2.5, "fast.png"));
    const ProcessResult fast =
        runLexivo({"--data-dir", "data", "--verbose", "--scale", "2", "--replay", "fast.txt"}, kSeed);
    ASSERT_EQ(fast.status, 0) << fast.err;
    EXPECT_EQ(countLines(fast.err, "111"), 8);
    EXPECT_EQ(countLines(fast.err, "222"), 0);
    EXPECT_EQ(fast.out.find("board "), std::string::npos) << "trace lines without LEXIVO_TRACE";
    const auto fastTime = storedBest("data");
    ASSERT_TRUE(fastTime);
    EXPECT_GT(*fastTime, 19.8);
    EXPECT_LT(*fastTime, 20.3);
    // What the card read back is what the store holds.
    const auto fastBest = bestTimeRead(fast.err);
    ASSERT_TRUE(fastBest);
    EXPECT_NEAR(*fastBest, *fastTime, 1e-9);

    // Second launch, same store: about 3.5 seconds a pair.
    write("slow.txt", playScript(board, 3.5, "slow.png"));
    const ProcessResult slow =
        runLexivo({"--data-dir", "data", "--verbose", "--scale", "2", "--replay", "slow.txt"}, kSeed);
    ASSERT_EQ(slow.status, 0) << slow.err;
    EXPECT_EQ(countLines(slow.err, "111"), 8);
    const auto kept = storedBest("data");
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, *fastTime);
    const auto slowBest = bestTimeRead(slow.err);
    ASSERT_TRUE(slowBest);
    EXPECT_NEAR(*slowBest, *fastTime, 1e-9);

    // The result cards at scale 2: the card (20, 233.5, 335, 200) green over the dimmed screen,
    // its time labels at (0, 75) and (167.5, 75), each 167.5 x 100, in white.
    const Canvas fastShot = png("fast.png");
    const Canvas slowShot = png("slow.png");
    for (const Canvas* shot : {&fastShot, &slowShot}) {
        EXPECT_TRUE(cardGreen(shot->pixel(200, 480)));
        EXPECT_TRUE(cardGreen(shot->pixel(600, 850)));
        EXPECT_TRUE(dimmedWhite(shot->pixel(60, 300))) << "the board's place, dimmed";
        EXPECT_TRUE(dimmedWhite(shot->pixel(700, 1000)));
    }
    const auto fastBestLabel = pixelsOf(fastShot, 50, 617, 315, 200);
    const auto fastCurrentLabel = pixelsOf(fastShot, 385, 617, 315, 200);
    const auto slowBestLabel = pixelsOf(slowShot, 50, 617, 315, 200);
    const auto slowCurrentLabel = pixelsOf(slowShot, 385, 617, 315, 200);
    EXPECT_TRUE(anyWhite(fastBestLabel) && anyWhite(slowCurrentLabel));
    // The slower game shows the first game's time under "Best", drawn as the first card drew
    // it, and its own, another, under "Current".
    EXPECT_EQ(differingPixels(slowBestLabel, fastBestLabel), 0);
    EXPECT_GT(differingPixels(slowCurrentLabel, fastCurrentLabel), 100);
}

}  // namespace
