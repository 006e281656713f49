/*
 * Holds one row per panel and answers the questions about menu tags, ads and ad chances from it;
 * open() then builds the panel's view, lays it over the screen and returns it. A new panel needs
 * both a row in kRoutes and a case in open().
 */
#include "ui/main/PanelRouter.h"

#include <algorithm>
#include <iterator>

#include "ui/panels/Learn.h"
#include "ui/panels/Match.h"
#include "ui/panels/Review.h"
#include "ui/panels/Settings.h"
#include "ui/panels/Stats.h"
#include "ui/panels/Test.h"
#include "ui/panels/Verbs.h"
#include "ui/panels/flash.h"

namespace lexivo {
namespace {

using Panel = PanelRouter::Panel;

struct Route {
    Panel panel;
    std::optional<long> menuTag;
    bool adChance;
    std::optional<AdDestination> ad;
};
const Route kRoutes[] = {
    {Panel::FlashCards, 0, true, AdDestination::FlashCards},
    {Panel::Test, 1, false, AdDestination::Test},
    {Panel::Learn, 2, true, AdDestination::Learn},
    {Panel::Match, 3, false, AdDestination::Match},
    {Panel::Review, std::nullopt, false, AdDestination::Review},
    {Panel::Verbs, std::nullopt, false, std::nullopt},
    {Panel::Settings, std::nullopt, false, std::nullopt},
    {Panel::Stats, std::nullopt, false, std::nullopt},
};

// Relies on every Panel value having a row: the result of find_if is dereferenced as it is.
const Route& routeOf(Panel panel) {
    return *std::find_if(std::begin(kRoutes), std::end(kRoutes), [panel](const Route& r) { return r.panel == panel; });
}

// Over the whole screen; a panel handed the store's owner gets it as it is made.
template <class PanelView, class... Owner>
std::shared_ptr<BaseC> openOver(UIView& screen, const std::weak_ptr<ProgressCard>& card, Owner*... owner) {
    // Only the size is taken from the screen's frame: the panel is placed in the screen's own
    // coordinates, where the top left corner is 0, 0.
    const CGRect frame = screen.frame();
    auto panel = create<PanelView>(CGRectMake(0, 0, frame.width, frame.height), owner...);
    // What the panel studied shows on the progress card once it is gone.
    panel->setLeaveAction([card] {
        // The card is held weakly, so an open panel does not keep it alive and a card that is gone
        // is skipped.
        if (auto c = card.lock()) c->refresh();
    });
    screen.addSubview(panel);
    return panel;
}

}  // namespace

std::optional<Panel> PanelRouter::menuPanel(long tag) {
    // An empty menuTag equals no number, so a tag outside 0 to 3 finds no row and the caller gets
    // nothing.
    for (const Route& route : kRoutes)
        if (route.menuTag == tag) return route.panel;
    return std::nullopt;
}

std::optional<long> PanelRouter::menuTag(Panel panel) { return routeOf(panel).menuTag; }

bool PanelRouter::hasAdChance(Panel panel) { return routeOf(panel).adChance; }

std::optional<Panel> PanelRouter::adPanel(AdDestination destination) {
    for (const Route& route : kRoutes)
        if (route.ad == destination) return route.panel;
    return std::nullopt;
}

std::shared_ptr<BaseC> PanelRouter::open(Panel panel, UIView& screen, const std::weak_ptr<ProgressCard>& card,
                                         ProgressRecorder* recorder) {
    switch (panel) {
        case Panel::FlashCards: return openOver<flash>(screen, card);
        case Panel::Test: return openOver<Test>(screen, card);
        case Panel::Learn: return openOver<Learn>(screen, card);
        case Panel::Match: return openOver<Match>(screen, card);
        case Panel::Review: return openOver<Review>(screen, card, recorder);
        case Panel::Verbs: return openOver<Verbs>(screen, card, recorder);
        case Panel::Settings: return openOver<Settings>(screen, card, recorder);
        case Panel::Stats: return openOver<Stats>(screen, card, recorder);
    }
    // Reached only by a value that is none of the enumerators, since each case returns.
    return nullptr;
}

}  // namespace lexivo
