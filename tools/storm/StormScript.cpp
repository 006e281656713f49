#include "tools/storm/StormScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string_view>

namespace lexivo::storm {
namespace {

// Text that has broken text handling elsewhere: accents precomposed and decomposed, emoji
// with joiners and modifiers, right-to-left scripts, combining marks piled up, lone
// punctuation, catalogue words in odd case, Spanish answers with and without their accents.
constexpr std::array<std::string_view, 30> kTexts = {
    "house",
    "CASA",
    "más",
    "ma\xCC\x81s",
    "acerca de",
    "n't",
    "e-mail",
    "AIDS",
    "zone",
    "Seach",
    "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",  // family emoji
    "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",                                          // thumbs up, skin tone
    "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",                                          // Hebrew
    "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7",                                  // Arabic
    "e\xCC\x81\xCC\x81\xCC\x81\xCC\x81\xCC\x81\xCC\x81",                         // piled accents
    "\xE2\x80\xAE"
    "abc",  // right-to-left override
    "a b  c",
    "#",
    "%s%n",
    "\\",
    "qwertyuiopasdfghjklzxcvbnm",
    "\xEF\xBB\xBF"
    "bom",
    "ni\xC3\xB1o",  // niño
    "la casa",
    "el casa",
    "tu",
    "nino",
    "\xC3\xA1rbol",                           // árbol
    "ping\xC3\xBCino",                        // pingüino
    "\xC2\xBFqu\xC3\xA9?\xC2\xA1s\xC3\xAD!",  // ¿qué?¡sí!
};

// Besides the editing keys, the main screen's (r opens the review, v the verb drill, s says a
// word, comma the settings), the review's grades, its Flip / Type switch (tab), undo and study
// more, and the star of the cards and the word table.
constexpr std::array<std::string_view, 33> kKeys = {
    "backspace", "return", "escape", "left",  "right", "up",   "down", "pageup", "pagedown", "home",     "end",
    "delete",    "space",  "tab",    "n",     "a",     "y",    "z",    "x",      "r",        "s",        "1",
    "2",         "3",      "4",      "slash", "comma", "plus", "u",    "undo",   "tab",      "asterisk", "v",
};

std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

class Generator {
public:
    Generator(Screen screen, std::uint64_t seed, std::string shotFolder)
        : screen_(screen), spots_(hotSpots(screen)), random_(seed), shotFolder_(std::move(shotFolder)) {}

    std::string next(std::size_t index) {
        const int roll = uniform(0, 99);
        if (roll < 45) return "tap " + point(spot());
        if (roll < 53) return "tap " + point(anywhere());
        if (roll < 63) return drag();
        if (roll < 75) return "key " + std::string(kKeys[static_cast<std::size_t>(uniform(0, kKeys.size() - 1))]);
        if (roll < 83) return "type " + text();
        if (roll < 86) return "paste " + text();
        if (roll < 99) return "wait " + number(pause());
        // Pictures go to plain files only: a path that is no plain file is refused and ends
        // the replay, which the picture writer's own tests cover.
        return "screenshot " + shotFolder_ + "/storm-" + std::to_string(index) + ".png";
    }

private:
    int uniform(long low, long high) {
        return static_cast<int>(std::uniform_int_distribution<long>(low, high)(random_));
    }
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

    Point spot() {
        Point p = spots_[static_cast<std::size_t>(uniform(0, static_cast<long>(spots_.size()) - 1))];
        return {p.x + real(-4, 4), p.y + real(-4, 4)};  // a finger is never exact
    }
    // Anywhere on the screen, and now and then beyond its edges.
    Point anywhere() {
        const double margin = uniform(0, 9) == 0 ? 200 : 0;
        return {real(-margin, screen_.width + margin), real(-margin, screen_.height + margin)};
    }
    static std::string point(Point p) { return number(p.x) + " " + number(p.y); }

    std::string drag() {
        const Point from = uniform(0, 1) ? spot() : anywhere();
        const Point to = anywhere();
        // From a flick of a few hundredths of a second to a slow pull of two seconds.
        const double seconds = uniform(0, 2) == 0 ? real(0, 0.08) : real(0.05, 2);
        return "drag " + point(from) + " " + point(to) + " " + number(seconds);
    }

    std::string text() {
        std::string result(kTexts[static_cast<std::size_t>(uniform(0, kTexts.size() - 1))]);
        if (uniform(0, 19) == 0) {
            // A line of thousands of characters.
            const int repeat = uniform(200, 800);
            std::string longLine;
            for (int i = 0; i < repeat; ++i) longLine += result;
            return longLine;
        }
        return result;
    }

    double pause() {
        switch (uniform(0, 5)) {
            case 0: return 0;
            case 1: return 0.1;
            case 2: return real(0, 0.35);
            case 3: return real(0.3, 1);
            default: return uniform(0, 9) == 0 ? real(1, 3) : real(0, 0.2);
        }
    }

    Screen screen_;
    std::vector<Point> spots_;
    std::mt19937_64 random_;
    std::string shotFolder_;
};

}  // namespace

std::vector<Point> hotSpots(Screen screen) {
    const double W = screen.width, H = screen.height;
    const long w2 = static_cast<long>(W / 2), h2 = static_cast<long>(H / 2);
    const double extra = H > 700 ? 10 : 0;
    std::vector<Point> spots;
    spots.reserve(64);
    // Main screen: the four menu squares, the search field, the result labels.
    for (int i = 0; i < 4; ++i)
        spots.push_back(
            {static_cast<double>(i % 2 == 0 ? w2 - 70 : w2 + 70), static_cast<double>(i < 2 ? h2 - 70 : h2 + 70)});
    spots.push_back({static_cast<double>(w2), static_cast<double>(h2 + 165)});
    spots.push_back({static_cast<double>(w2 - 70), static_cast<double>(h2 + 220)});
    // Every panel's Done button, and the word table's lower one.
    spots.push_back({W / 2, H - 35 - extra});
    spots.push_back({W / 2, H - 27 - extra});
    // Letter grid and "All Word".
    const long side = static_cast<long>(W / 6);
    const long y0 = static_cast<long>(H * 0.5) - 3 * side - 40;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 5; ++column)
            // Whole points, as the grid lays its buttons out.
            spots.push_back(
                {static_cast<double>(side / 4 + column * (side + 10) + side / 2),  // NOLINT(bugprone-integer-division)
                 static_cast<double>(y0 + row * (side + 10) + side / 2)});         // NOLINT(bugprone-integer-division)
    // Word table rows.
    for (double y = 80; y < H - 80; y += 60) spots.push_back({W / 2, y});
    // Quiz keys, three rows, and the four commands.
    const long key = static_cast<long>(W / 12);
    const double keyTop = static_cast<long>(H - 80 - 5.5 * key) + 10 + (W > 600 ? 50 : 0);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 10; ++column)
            spots.push_back(
                {(W - 10 * key - 45) / 2 + column * (key + 5) + key / 2.0, keyTop + row * (key + 8) + key / 2.0});
    const long quarter = static_cast<long>(W * 0.25);
    for (int i = 0; i < 4; ++i)
        spots.push_back({static_cast<double>(quarter * i + quarter / 2),  // NOLINT(bugprone-integer-division)
                         static_cast<double>(static_cast<long>(H - 110) - 5 - 2 * extra + 25)});
    // Flash card and its Next button.
    spots.push_back({W / 2, (H - 60) / 2});
    spots.push_back({W / 2, H - 110});
    // The matching board: 4 x 4 cells of W/4 centred vertically.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            spots.push_back({W / 8 + column * W / 4, H / 2 - W / 2 + W / 8 + row * W / 4});
    // The review's four grades, above the Done button.
    const double slot = (W - 10) / 4;
    for (int i = 0; i < 4; ++i) spots.push_back({5 + slot * (i + 0.5), H - 119 - extra});
    // The review's Undo button and its summary's "10 more new words" (where the grades are).
    spots.push_back({44, 35});
    spots.push_back({W / 2, H - 119 - extra});
    // The review summary's Verbs button, above "10 more new words" (the drill's grades, undo and
    // accent keys are where the review's are).
    spots.push_back({W / 2, H - 119 - extra - 64});
    // The settings gear, right of the menu squares at the progress card's top.
    const double top = H > 700 ? 44 : 16;
    const double menuTop = static_cast<double>(h2) - 130;
    const double cardHeight = std::min(150.0, menuTop - top - 12);
    const double stripLeft = std::max(static_cast<double>(w2) + 130, W / 2 + 130);
    const double gearSide = std::min(36.0, W - stripLeft - 2);
    spots.push_back({stripLeft + (W - stripLeft) / 2, top + (menuTop - top - 12 - cardHeight) / 2 + gearSide / 2});
    // The settings rows' controls: the steppers' two ends, the choices' two halves.
    const double width = std::min(480.0, W - 32);
    const double right = (W - width) / 2 + width;
    for (int row = 0; row < 10; ++row)
        for (const double x : {right - 122.0, right - 18.0, right - 105.0, right - 35.0})
            spots.push_back({x, 74.0 + 50 * row + 25});
    // The review's Flip / Type switch in the top right corner, and in Type mode the accent keys
    // between the answer field and the grades.
    spots.push_back({W - 20 - 78, 35});
    spots.push_back({W - 20 - 26, 35});
    const double card = W > 700 ? 400 : W - 40;
    const double accentKey = std::min(44.0, (card - 5 * 8) / 9);
    // On the tablet the field and the accent row stand right under the card.
    const double accentMiddle = W > 700 ? 76 + 400 + 14 + 40 + 8 + 18 : H - 176 - extra;
    for (int i = 0; i < 9; ++i)
        spots.push_back(
            {(W - card) / 2 + (card - 9 * accentKey - 40) / 2 + i * (accentKey + 5) + accentKey / 2, accentMiddle});
    // The full-screen ad's close button in the top right corner.
    spots.push_back({W - 30, 30});
    spots.push_back({W - 30, 50});
    return spots;
}

std::vector<std::string> stormScript(Screen screen, std::uint64_t seed, std::size_t events,
                                     const std::string& shotFolder) {
    Generator generator(screen, seed, shotFolder);
    std::vector<std::string> lines;
    lines.reserve(events);
    for (std::size_t i = 0; i < events; ++i) lines.push_back(generator.next(i));
    return lines;
}

}  // namespace lexivo::storm
