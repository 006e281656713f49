// The real lexivo binary with the typing quiz open on a 375 x 667 phone: the drawn word spelled
// on the on-screen keys or on the keyboard and checked shows the good mark, a wrong answer the
// wrong mark. The word comes from a fixed seed; a first run reads it off the console.
#include "tests/e2e/LexivoProcess.h"

#include <algorithm>
#include <cctype>

using lexivo::render::Canvas;
using lexivo::render::Pixel;
using namespace lexivo::e2e;

namespace {

constexpr const char* kSeed = "LEXIVO_SEED=3";
constexpr const char* kOpenQuiz = "tap 257 263\nwait 0.1\n";  // the "Test" menu button
constexpr const char* kCheck = "tap 232 577\n";

// Where the mark shows between the cards: two points inside its disc, clear of its strokes.
constexpr struct { double x, y; } kMarkProbes[] = {{172, 226}, {203, 226}};

bool markGreen(Pixel p) { return p.g > p.r + 40 && p.g > p.b + 30; }
bool markRed(Pixel p) { return p.r > p.g + 60 && p.r > p.b + 60; }
bool white(Pixel p) { return p.r > 245 && p.g > 245 && p.b > 245; }

// The centre of a letter key: rows of 10, 9 and 7 keys of 31 points, 36 apart.
std::string tapKey(char letter) {
    const std::string rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const double rowX[] = {10, 25, 56}, rowY[] = {426, 465, 504};
    for (int r = 0; r < 3; ++r) {
        const auto column = rows[r].find(letter);
        if (column == std::string::npos) continue;
        const double x = rowX[r] + static_cast<double>(column) * 36 + 15.5;
        return "tap " + std::to_string(x) + " " + std::to_string(rowY[r] + 15.5) + "\n";
    }
    ADD_FAILURE() << "no key for " << letter;
    return "";
}

class TestQuizEndToEnd : public LexivoProcessTest {
protected:
    std::vector<std::string> run(const std::string& script) {
        write("quiz.txt", script);
        const ProcessResult result = runLexivo({"--data-dir", "data", "--replay", "quiz.txt"}, kSeed);
        EXPECT_EQ(result.status, 0) << result.err;
        return splitLines(result.out);
    }

    // The English word that the seed draws when the quiz opens.
    std::string drawnWord() {
        const auto out = run(kOpenQuiz);
        const auto line =
            std::find_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("ww: ", 0) == 0; });
        if (line == out.end()) {
            ADD_FAILURE() << "no \"ww: \" line";
            return "a";
        }
        return line->substr(4);
    }

    // Whether both probes of the mark's place pass `kind`.
    bool markIs(const std::string& shot, bool (*kind)(Pixel)) {
        const Canvas canvas = png(shot);
        return std::all_of(std::begin(kMarkProbes), std::end(kMarkProbes),
                           [&](auto p) { return kind(canvas.pixel(int(p.x * 2), int(p.y * 2))); });
    }
};

TEST_F(TestQuizEndToEnd, TheDrawnWordSpelledOnTheScreenKeysIsRight) {
    const std::string english = drawnWord();
    std::string script = kOpenQuiz;
    script += "screenshot open.png\n";
    for (const char c : english)
        if (std::isalpha(static_cast<unsigned char>(c))) script += tapKey(static_cast<char>(std::tolower(c)));
    script += kCheck;
    script += "screenshot right.png\n";
    const auto out = run(script);
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[2], "ww: " + english);
    EXPECT_EQ(out[3], english) << "the check writes the word";
    EXPECT_TRUE(markIs("open.png", white)) << "no mark before the check";
    EXPECT_TRUE(markIs("right.png", markGreen));
}

TEST_F(TestQuizEndToEnd, TheRealKeyboardTypesChecksAndMovesOn) {
    const std::string english = drawnWord();
    // Typed as the catalogue writes it: capitals are lowered, hyphens and apostrophes ignored.
    const auto out = run(std::string(kOpenQuiz) + "type " + english + "\nkey return\nscreenshot right.png\n" +
                         "key return\nscreenshot next.png\n");
    EXPECT_EQ(std::count(out.begin(), out.end(), english), 1) << "the second Return was Next, not Check";
    EXPECT_TRUE(markIs("right.png", markGreen));
    EXPECT_TRUE(markIs("next.png", white)) << "Next takes the mark away";
}

TEST_F(TestQuizEndToEnd, AWrongAnswerShowsTheWrongMarkUntilTheNextEdit) {
    run(std::string(kOpenQuiz) + tapKey('q') + tapKey('q') + tapKey('q') + kCheck + "screenshot wrong.png\n" +
        "key backspace\nscreenshot edited.png\n");
    EXPECT_TRUE(markIs("wrong.png", markRed));
    EXPECT_TRUE(markIs("edited.png", white));
}

}  // namespace
