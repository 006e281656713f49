#pragma once
// What a house ad opens when it is tapped: one of the program's own screens, named in the ad
// inventory ("opens": "match"). The service hands the tap to the controller it presents from
// (the banner's root view controller, or the one that presented the full-screen ad), which opens
// it through the same action as its own button.

#include <optional>
#include <string_view>

namespace lexivo {

enum class AdDestination { FlashCards, Test, Learn, Match, Review, Search };

// The destination an inventory names ("flashcards", "test", "learn", "match", "review",
// "search"), or nothing for any other name.
std::optional<AdDestination> adDestinationNamed(std::string_view name);

// A controller that can open what an ad names; the house-ad service looks for it behind the
// root view controller it was given.
class AdDestinationOpener {
public:
    virtual ~AdDestinationOpener() = default;
    virtual void openAdDestination(AdDestination destination) = 0;
};

}  // namespace lexivo
