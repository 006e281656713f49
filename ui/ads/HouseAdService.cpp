/*
 * Answers banner and interstitial loads from the house-ad catalogue. Both kinds go through
 * findUnit, which gives a unit or an error, and then nextAd, which picks the ad whose turn it is.
 * A banner is filled within the call and may schedule its own next load, while an interstitial's
 * result is posted to the main loop. All loads share one catalogue and one set of turn counters.
 */
#include "ui/ads/HouseAdService.h"

#include "support/Diagnostics.h"
#include "ui/ads/AdDestination.h"
#include "ui/ads/AdUnitSettings.h"
#include "ui/ads/BannerView.h"
#include "ui/ads/HouseAdView.h"
#include "ui/ads/HouseInterstitialAd.h"
#include "ui/kit/RunLoop.h"

namespace lexivo {
namespace {

std::string missingIdentifier(HouseAdCatalogue::Format format) {
    const bool banner = format == HouseAdCatalogue::Format::Banner;
    return std::string("No ") + std::string(HouseAdCatalogue::formatName(format)) + " ad unit identifier is set (set " +
           (banner ? AdUnitSettings::kBannerVariable : AdUnitSettings::kInterstitialVariable) + " or \"" +
           (banner ? AdUnitSettings::kBannerKey : AdUnitSettings::kInterstitialKey) + "\" in " +
           AdUnitSettings::kFileName + ").";
}

}  // namespace

HouseAdService::HouseAdService() : HouseAdService(&HouseAdCatalogue::load) {}

HouseAdService::HouseAdService(CatalogueLoader loader) : loader_(std::move(loader)) {}

void HouseAdService::start() {
    started_ = true;
    // Reads the inventory ahead of the first load. Loads do not depend on this call, since
    // catalogue() reads on demand.
    catalogue();
}

const HouseAdCatalogue& HouseAdService::catalogue() {
    // The loader runs once and its result is kept, even a damaged one, so later changes to the
    // file go unnoticed by this service. Keeping it also keeps the unit pointers and ad references
    // handed out below valid.
    if (!catalogue_) catalogue_ = loader_();
    return *catalogue_;
}

std::variant<const HouseAdCatalogue::Unit*, AdError> HouseAdService::findUnit(const std::string& adUnitID,
                                                                              HouseAdCatalogue::Format format) {
    if (adUnitID.empty()) return AdError(AdError::Code::MissingAdUnit, missingIdentifier(format));
    const auto& inventory = catalogue();
    // Tested before the lookup: a damaged catalogue has no units, so every identifier would
    // otherwise be reported as unknown.
    if (!inventory.problem().empty())
        return AdError(AdError::Code::NoFill, "No ad to show: " + inventory.problem() + ".");
    const auto* unit = inventory.unit(adUnitID);
    if (!unit)
        return AdError(AdError::Code::UnknownAdUnit,
                       "The ad unit identifier \"" + adUnitID + "\" is unknown to the house-ad service.");
    if (unit->format != format)
        return AdError(AdError::Code::WrongAdFormat, "The ad unit \"" + adUnitID + "\" serves " +
                                                         std::string(HouseAdCatalogue::formatName(unit->format)) +
                                                         " ads, not " +
                                                         std::string(HouseAdCatalogue::formatName(format)) + " ads.");
    return unit;
}

const HouseAdCatalogue::Ad& HouseAdService::nextAd(const std::string& adUnitID, const HouseAdCatalogue::Unit& unit) {
    // A new identifier starts at 0. The counter belongs to the unit, so two banners with the same
    // identifier draw from one sequence. With three ads, turn 4 gives 4 % 3 = 1, the second ad.
    std::size_t& turn = turn_[adUnitID];
    const auto& ad = unit.ads[turn % unit.ads.size()];
    ++turn;
    return ad;
}

void HouseAdService::loadBanner(BannerView& banner, const AdRequest&) {
    auto found = findUnit(banner.adUnitID(), HouseAdCatalogue::Format::Banner);
    // A failed load schedules no refresh, so the banner stays empty until something loads it
    // again.
    if (auto* error = std::get_if<AdError>(&found)) {
        // Nobody listens for banner failures; the service notes them for whoever reads the log.
        diag::systemLog("House ads: the banner stays empty: " + error->localizedDescription());
        banner.showAdContent(nullptr);
        return;
    }
    const auto* unit = std::get<const HouseAdCatalogue::Unit*>(found);
    const CGRect b = banner.bounds();
    auto view = create<HouseAdView>(CGRectMake(0, 0, b.width, b.height), nextAd(banner.adUnitID(), *unit),
                                    HouseAdCatalogue::Format::Banner);
    if (const auto destination = view->ad().opens) {
        // What the banner opens is opened by its root view controller, as the service promises.
        std::weak_ptr<BannerView> weakBanner = banner.sharedThis<BannerView>();
        // The banner holds this view, so an action holding the banner strongly would keep both
        // alive in a cycle. The root view controller is looked up at the tap, so one set after
        // loading counts; if it is null or no AdDestinationOpener, the tap does nothing.
        view->addAction(
            [weakBanner, destination](UIControl&) {
                auto shown = weakBanner.lock();
                if (auto* opener = shown ? dynamic_cast<AdDestinationOpener*>(shown->rootViewController()) : nullptr)
                    opener->openAdDestination(*destination);
            },
            UIControlEventTouchUpInside);
    }
    banner.showAdContent(view);
    // Must follow showAdContent, because scheduleRefresh remembers the banner's current content as
    // the ad it is to replace.
    if (unit->refreshSeconds > 0) scheduleRefresh(banner.sharedThis<BannerView>(), unit->refreshSeconds);
}

void HouseAdService::scheduleRefresh(const std::shared_ptr<BannerView>& banner, double seconds) {
    if (!banner) return;
    std::weak_ptr<BannerView> weakBanner = banner;
    std::weak_ptr<HouseAdService> weakService = weak_from_this();
    const std::string unitID = banner->adUnitID();
    std::weak_ptr<UIView> shown = banner->adContent();
    // The waiting task holds only weak references, so it keeps neither banner, service nor ad
    // alive. Each run that passes the checks calls loadBanner, which schedules the next one; a
    // banner outside a window when the time is up ends the chain.
    RunLoop::main().postAfter(seconds, [weakBanner, weakService, unitID, shown] {
        auto stillShown = weakBanner.lock();
        auto service = weakService.lock();
        // Only a banner still on screen, showing the ad this refresh follows, turns on; a
        // banner loaded again since has a refresh of its own.
        const auto content = shown.lock();
        if (!stillShown || !service || !content || !stillShown->window() || stillShown->adContent() != content ||
            stillShown->adUnitID() != unitID)
            return;
        service->loadBanner(*stillShown, AdRequest::request());
    });
}

void HouseAdService::loadInterstitial(const std::string& adUnitID, const AdRequest&,
                                      InterstitialCompletion completion) {
    std::shared_ptr<InterstitialAd> ad;
    std::optional<AdError> error;
    auto found = findUnit(adUnitID, HouseAdCatalogue::Format::Interstitial);
    if (auto* failure = std::get_if<AdError>(&found)) error = *failure;
    else ad = std::make_shared<HouseInterstitialAd>(nextAd(adUnitID, *std::get<const HouseAdCatalogue::Unit*>(found)));
    // The answer comes later, on the main loop, as a real service's would.
    RunLoop::main().post([completion = std::move(completion), ad, error] {
        if (completion) completion(ad, error);
    });
}

}  // namespace lexivo
