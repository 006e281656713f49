#pragma once
// Which study panel the main screen opens for what, in one table: the four menu squares by tag
// (and their named actions, touchBWithSender's tag and the keys F T L M), the review (R and
// the progress card's button), the verb drill (V and the review summary's Verbs button), the
// settings (the gear and `,`), the stats panel (the progress card's figures and `i`) and a tapped house ad; and which
// of them may be followed by a full-screen ad. A panel opens over the whole screen and
// refreshes the progress card once it has gone.
//
//     if (const auto panel = PanelRouter::menuPanel(sender.tag())) PanelRouter::open(*panel, screen, card);

#include <memory>
#include <optional>

#include "ui/ads/AdDestination.h"
#include "ui/kit/UIView.h"
#include "ui/main/ProgressCard.h"
#include "ui/widgets/BaseC.h"

namespace lexivo {

class ProgressRecorder;

class PanelRouter {
public:
    enum class Panel { FlashCards, Test, Learn, Match, Review, Verbs, Settings, Stats };

    // The panel of a menu square's tag (0 to 3), and the tag of a menu square's panel.
    static std::optional<Panel> menuPanel(long tag);
    static std::optional<long> menuTag(Panel panel);
    // Flash cards and the letter index come with the one-in-five chance of a full-screen ad.
    static bool hasAdChance(Panel panel);
    // The panel a house ad names; nothing for the search field, which is no panel.
    static std::optional<Panel> adPanel(AdDestination destination);

    // The panel opened, for what its opener sets on it. The review, the verb drill, the
    // settings and the stats are handed `recorder`, the store's owner; the four menu panels are
    // made with their frame alone, as the main screen has always made them, and record through
    // the installed one (recordStudy).
    static std::shared_ptr<BaseC> open(Panel panel, UIView& screen, const std::weak_ptr<ProgressCard>& card,
                                       ProgressRecorder* recorder);
};

}  // namespace lexivo
