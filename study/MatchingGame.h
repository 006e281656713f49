#pragma once
// The rules of the matching game, apart from any view: eight word pairs drawn from the
// catalogue, their sixteen codes shuffled onto a 4 x 4 board, the pairing of a first and a
// second tap, the pairs still to find, the clock in tenths of a second, and the grade each word
// earns in the game, given when its pair is found: Good when neither of its words was part of a
// wrong pair before, Hard after such a miss. (A game is no test of recall: it never says
// Again, and only words already in review take its grades; see gradesNewWords.)
//
// Pair k (1 to 8) has two codes: k for its English word and 10 x k for its Spanish word. Two
// taps make a pair when their codes are k and 10 x k, in either order; texts are never
// compared. So that a right-looking pair is never refused, the draw makes sure that no text
// stands on buttons of two different pairs.
//
//     MatchingGame game(random);
//     game.deal();                          // shuffle, then draw the pairs
//     game.tap(3);  game.tap(30);           // a right pair: counter() is 7
//     game.tick();                          // 0.1 s more on the clock

#include "study/Grade.h"
#include "study/RandomDraw.h"
#include "study/WordDraw.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lexivo {

class MatchingGame {
public:
    static constexpr std::int64_t kPairs = 8;
    static constexpr std::size_t kBoardSize = 16;
    static constexpr int kShuffleSwaps = 100;
    static constexpr double kTick = 0.1;
    // Draws of one pair before the draw gives up on chance (see drawPairs).
    static constexpr int kRedrawLimit = 1000;

    // What a tap did.
    enum class TapKind {
        Select,     // the first word of a pair: it waits, disabled, for its partner
        RightPair,  // the second word matched the first: both stay disabled
        WrongPair,  // the second word did not match: the first (code `released`) is free again
        Ignored,    // not a word that can be tapped now (unknown, already matched or waiting)
    };
    struct TapOutcome {
        TapKind kind = TapKind::Ignored;
        std::int64_t released = 0;      // the first word's code after a wrong pair
        bool finished = false;          // this tap made the last pair
        std::vector<WordGrade> grades;  // the pair this tap found, English side
    };

    explicit MatchingGame(RandomDraw random) : random_(std::move(random)) {}

    // The game's state, named as the panel names it.
    // Entry p: the code shown at board position p.
    std::vector<std::int64_t> intArray{1, 10, 2, 20, 3, 30, 4, 40, 5, 50, 6, 60, 7, 70, 8, 80};
    // Entry k - 1: letter group and word index of pair k.
    std::vector<std::int64_t> TextArray;
    std::vector<std::int64_t> TextArray2;
    // The code of a first word waiting for its partner: empty or one entry.
    std::vector<std::int64_t> Selected;
    // Pairs still to find.
    std::int64_t counter = kPairs;
    // Elapsed seconds, a sum of ticks.
    double timeCounter = 0;

    // A new game: shuffle() then drawPairs().
    void deal();
    // 100 swaps of two board positions, each drawn from the random source.
    void shuffle();
    // Eight pairs, each drawn group then word over all letter groups but the last. A pair one
    // of whose texts already stands on a button of an earlier pair is drawn again.
    void drawPairs();

    // The text of a code's button; empty for a code that is not on the board.
    std::string_view wordOf(std::int64_t code) const;

    // Whether `second`, tapped after `first`, completes a pair.
    static bool isRightPair(std::int64_t first, std::int64_t second);

    // Applies a tap on the button with this code.
    TapOutcome tap(std::int64_t code);
    bool isMatched(std::int64_t code) const;
    bool finished() const { return counter == 0; }

    // One clock tick: 0.1 s more.
    void tick() { timeCounter += kTick; }

    // The running clock, "mm:ss" (minutes in full past 99): 75.3 -> "01:15".
    static std::string clockText(double seconds);
    // The result card's time with its tenths cut, not rounded: 75.3 -> "01:15.3".
    static std::string resultText(double seconds);
    // The waiting first word as the panel logs it: "[]" or "[30]".
    static std::string selectedText(const std::vector<std::int64_t>& selected);

private:
    bool clashesWithEarlierPairs(const WordPosition& candidate) const;
    WordPosition firstFittingPairFrom(WordPosition start) const;
    static bool isOnBoard(std::int64_t code);
    static std::size_t pairIndex(std::int64_t code);

    RandomDraw random_;
    std::vector<std::int64_t> matched_;
    std::vector<bool> missed_ = std::vector<bool>(kPairs, false);  // by pair: part of a wrong pair
};

}  // namespace lexivo
