#pragma once
// The stand-alone advertising service: it serves the program's own ads ("house ads") from the
// inventory in the resource folder (HouseAdCatalogue), so no network and no account are
// needed. Each ad unit hands out its ads in turn; a banner unit with a refresh interval turns
// to its next ad that often while the banner is on screen.
//
// Loads fail, with a description a person can read, when the identifier is empty, names no
// unit of the inventory, names a unit of the other format, or the inventory is damaged.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "ui/ads/AdService.h"
#include "ui/ads/HouseAdCatalogue.h"

namespace lexivo {

class HouseAdService : public AdService, public std::enable_shared_from_this<HouseAdService> {
public:
    using CatalogueLoader = std::function<HouseAdCatalogue()>;

    // Reads the inventory from the resource folder when started (or at the first load).
    HouseAdService();
    // Reads it through `loader` instead (tests).
    explicit HouseAdService(CatalogueLoader loader);

    void start() override;
    void loadBanner(BannerView& banner, const AdRequest& request) override;
    void loadInterstitial(const std::string& adUnitID, const AdRequest& request,
                          InterstitialCompletion completion) override;

    bool isStarted() const { return started_; }

private:
    const HouseAdCatalogue& catalogue();
    // The unit for this identifier and format, or why there is none.
    std::variant<const HouseAdCatalogue::Unit*, AdError> findUnit(const std::string& adUnitID,
                                                                  HouseAdCatalogue::Format format);
    // The unit's next ad in turn.
    const HouseAdCatalogue::Ad& nextAd(const std::string& adUnitID, const HouseAdCatalogue::Unit& unit);
    void scheduleRefresh(const std::shared_ptr<BannerView>& banner, double seconds);

    CatalogueLoader loader_;
    std::optional<HouseAdCatalogue> catalogue_;
    std::map<std::string, std::size_t> turn_;
    bool started_ = false;
};

}  // namespace lexivo
