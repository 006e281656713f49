#pragma once
// Random replay scripts that drive every screen of the program: taps aimed at the controls of
// each screen (menu, search field, letter grid, table rows, quiz keys and commands, flash card
// and its Next button, board buttons, every Done button, the full-screen ad's close), drags
// and flicks of any length and speed (also off the screen), typing of hostile text, every
// key, pastes and waits. The storm does not know which screen is up: it aims at the union of
// all screens' controls and lets the program's own state decide what a tap hits.
//
//     const auto lines = stormScript({375, 667}, seed, 500);   // one replay command a line

#include <cstdint>
#include <string>
#include <vector>

namespace lexivo::storm {

struct Screen {
    double width = 375;
    double height = 667;
};

struct Point {
    double x = 0;
    double y = 0;
};

// The centres of the controls of every screen of a main view this size.
std::vector<Point> hotSpots(Screen screen);

// `events` replay commands drawn from `seed`; the same seed gives the same script.
// Screenshots, if any, are written into `shotFolder`.
std::vector<std::string> stormScript(Screen screen, std::uint64_t seed, std::size_t events,
                                     const std::string& shotFolder = ".");

}  // namespace lexivo::storm
