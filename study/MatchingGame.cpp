/*
 * Runs a game of matching English words with their Spanish. Dealing shuffles the card codes and
 * draws pairs that share no text; code k is the English word of pair k and 10k its Spanish. Taps
 * go through a single selected card: the first selects, the second settles a right or wrong pair
 * and clears the selection. Wrong pairs are remembered, so that a later match is graded lower.
 * Separate helpers format the elapsed time.
 */
#include "study/MatchingGame.h"

#include "vocabulary/WordCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace lexivo {

namespace {

// Every letter group but the last (Z) is drawn from.
std::size_t drawnGroups() { return WordCatalogue::groupCount() - 1; }

// A time read from a damaged store may be anything: it is shown within what the text can hold.
constexpr double kLongestShownTime = 1e12;

// NaN and negative times become 0 and positive infinity the longest time, so the later casts to a
// 64-bit integer stay in range.
double shownTime(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return seconds > 0 ? kLongestShownTime : 0;
    return std::min(seconds, kLongestShownTime);
}

// At least two digits: 5 -> "05", 100 -> "100".
std::string twoDigits(std::int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
    return text;
}

}  // namespace

std::string MatchingGame::selectedText(const std::vector<std::int64_t>& selected) {
    std::string text = "[";
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (i) text += ", ";
        text += std::to_string(selected[i]);
    }
    return text + "]";
}

void MatchingGame::deal() {
    shuffle();
    drawPairs();
}

void MatchingGame::shuffle() {
    const std::uint32_t size = static_cast<std::uint32_t>(intArray.size());
    // An empty list would make the remainders below divide by zero.
    if (size == 0) return;
    for (int swap = 0; swap < kShuffleSwaps; ++swap) {
        // The two draws are separate statements, so a given random sequence always produces the
        // same shuffle.
        const std::uint32_t i = random_() % size;
        const std::uint32_t j = random_() % size;
        std::swap(intArray[i], intArray[j]);
    }
}

void MatchingGame::drawPairs() {
    // Cleared first, because the clash test reads these lists as the pairs already dealt in this
    // game.
    TextArray.clear();
    TextArray2.clear();
    for (std::int64_t k = 0; k < kPairs; ++k) {
        WordPosition pair = drawWordPosition(drawnGroups(), random_);
        int draws = 1;
        while (clashesWithEarlierPairs(pair) && draws < kRedrawLimit) {
            pair = drawWordPosition(drawnGroups(), random_);
            ++draws;
        }
        // A source that keeps repeating itself must not hang the game: walk on from its last
        // draw to the next pair that fits.
        if (clashesWithEarlierPairs(pair)) pair = firstFittingPairFrom(pair);
        // The two lists run in parallel: the same index in both names one pair, so they must grow
        // together.
        TextArray.push_back(pair.group);
        TextArray2.push_back(pair.word);
    }
}

// Compares both languages crosswise, since two cards with the same text could not be told apart:
// suffer/sufrir and undergo/sufrir may not be dealt together.
bool MatchingGame::clashesWithEarlierPairs(const WordPosition& candidate) const {
    const std::string_view english = candidate.english();
    const std::string_view spanish = candidate.spanish();
    for (std::size_t k = 0; k < TextArray.size(); ++k) {
        const WordPosition earlier{TextArray[k], TextArray2[k]};
        for (const std::string_view text : {earlier.english(), earlier.spanish()})
            if (text == english || text == spanish) return true;
    }
    return false;
}

WordPosition MatchingGame::firstFittingPairFrom(WordPosition start) const {
    WordPosition next = start;
    // Goes one group beyond a full round, so that the starting group is seen again from word 0,
    // including the words before the start.
    for (std::size_t g = 0; g <= drawnGroups(); ++g) {
        const auto group = static_cast<std::size_t>(next.group);
        for (; static_cast<std::size_t>(next.word) < WordCatalogue::groupSize(group); ++next.word)
            if (!clashesWithEarlierPairs(next)) return next;
        // The remainder wraps before the last letter group, which stays out of the game.
        next.group = static_cast<std::int64_t>((group + 1) % drawnGroups());
        next.word = 0;
    }
    return start;  // the catalogue holds far more than eight distinct pairs: not reached
}

bool MatchingGame::isOnBoard(std::int64_t code) {
    const std::int64_t k = code <= kPairs ? code : code / 10;
    // Rejects codes that merely divide down to a pair number: 35 gives k = 3 but is neither 3 nor
    // 30.
    return k >= 1 && k <= kPairs && (code == k || code == 10 * k);
}

std::string_view MatchingGame::wordOf(std::int64_t code) const {
    if (!isOnBoard(code)) return {};
    const bool english = code <= kPairs;
    const auto k = static_cast<std::size_t>(english ? code : code / 10);
    // Before a deal there are no pairs, and a valid code yields an empty text.
    if (k > TextArray.size() || k > TextArray2.size()) return {};
    const WordPosition pair{TextArray[k - 1], TextArray2[k - 1]};
    return english ? pair.english() : pair.spanish();
}

bool MatchingGame::isRightPair(std::int64_t first, std::int64_t second) {
    // Covers both tapping orders, 30 then 3 and 3 then 30. The division would also accept 3 with
    // 35, so codes must have passed isOnBoard, as in tap.
    return first == 10 * second || first == second / 10;
}

bool MatchingGame::isMatched(std::int64_t code) const {
    return std::find(matched_.begin(), matched_.end(), code) != matched_.end();
}

MatchingGame::TapOutcome MatchingGame::tap(std::int64_t code) {
    // A disabled button sends nothing; this keeps the count right for any other caller too.
    if (!isOnBoard(code) || isMatched(code) || (!Selected.empty() && Selected.front() == code)) return {};

    TapOutcome outcome;
    if (Selected.empty()) {
        Selected.push_back(code);
        outcome.kind = TapKind::Select;
        return outcome;
    }
    const std::int64_t first = Selected.front();
    // Cleared whatever the outcome, so the next tap starts a new pair.
    Selected.clear();
    if (isRightPair(first, code)) {
        matched_.push_back(first);
        matched_.push_back(code);
        // Comes before finished() is asked, so that the last pair is already counted.
        --counter;
        outcome.kind = TapKind::RightPair;
        outcome.finished = finished();
        const std::size_t k = pairIndex(code);
        // The grade goes to the English word, whichever card was tapped last.
        outcome.grades.push_back(
            {std::string(wordOf(static_cast<std::int64_t>(k) + 1)), missed_[k] ? Grade::Hard : Grade::Good});
        return outcome;
    }
    outcome.kind = TapKind::WrongPair;
    outcome.released = first;
    // Both words' pairs are marked: tapping 3 and then 50 makes pairs 3 and 5 worth Hard when they
    // are matched.
    missed_[pairIndex(first)] = true;
    missed_[pairIndex(code)] = true;
    return outcome;
}

// Needs a code on the board: 3 and 30 both give 2, while 0 would wrap round to a huge index.
std::size_t MatchingGame::pairIndex(std::int64_t code) {
    return static_cast<std::size_t>(code <= kPairs ? code : code / 10) - 1;
}

std::string MatchingGame::clockText(double seconds) {
    const auto s = static_cast<std::int64_t>(shownTime(seconds));
    // Minutes are not carried into hours: 6000 seconds give "100:00".
    return twoDigits(s / 60) + ":" + twoDigits(s % 60);
}

std::string MatchingGame::resultText(double seconds) {
    const double t = shownTime(seconds);
    const auto s = static_cast<std::int64_t>(t);
    const std::int64_t m = s / 60;
    const std::int64_t r = s - 60 * m;
    // The tenths digit, cut rather than rounded; kept to one digit whatever the double's last
    // bits do to 10t.
    const auto tenths = static_cast<std::int64_t>(10 * t - static_cast<double>(600 * m + 10 * r));
    // For 65.97 seconds m is 1, r is 5 and the difference 9.7, cut to 9: "01:05.9".
    const std::int64_t d = std::clamp<std::int64_t>(tenths, 0, 9);
    return twoDigits(m) + ":" + twoDigits(r) + "." + std::to_string(d);
}

}  // namespace lexivo
