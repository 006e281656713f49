/*
 * Maps an inventory name to its destination by exact, case-sensitive comparison over a small
 * constant table: "match" gives Match, while "Match" or an empty name falls through the loop and
 * gives nothing.
 */
#include "ui/ads/AdDestination.h"

#include <array>
#include <utility>

namespace lexivo {

std::optional<AdDestination> adDestinationNamed(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, AdDestination>, 6> kNames = {{
        {"flashcards", AdDestination::FlashCards},
        {"test", AdDestination::Test},
        {"learn", AdDestination::Learn},
        {"match", AdDestination::Match},
        {"review", AdDestination::Review},
        {"search", AdDestination::Search},
    }};
    for (const auto& [text, destination] : kNames)
        if (text == name) return destination;
    return std::nullopt;
}

}  // namespace lexivo
