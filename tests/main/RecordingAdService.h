#pragma once
// An advertising service for tests: it records what it is asked, and answers the full-screen
// load later on the main run loop with a counting ad or with an error, as it is told.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/ads/AdService.h"
#include "ui/ads/BannerView.h"
#include "ui/ads/InterstitialAd.h"
#include "ui/kit/RunLoop.h"

namespace lexivo::testing {

class CountingInterstitial : public InterstitialAd {
public:
    void presentFromRootViewController(UIViewController& root) override {
        ++presentations;
        presentedFrom = &root;
    }
    int presentations = 0;
    UIViewController* presentedFrom = nullptr;
};

class RecordingAdService : public AdService {
public:
    void start() override {
        ++starts;
        calls.push_back("start");
    }
    void loadBanner(BannerView& banner, const AdRequest&) override {
        calls.push_back("banner");
        bannerUnits.push_back(banner.adUnitID());
        bannerRoots.push_back(banner.rootViewController());
    }
    void loadInterstitial(const std::string& adUnitID, const AdRequest&, InterstitialCompletion completion) override {
        calls.push_back("interstitial");
        interstitialUnits.push_back(adUnitID);
        auto loaded = failWith ? nullptr : ad;
        auto error = failWith ? std::optional<AdError>(AdError(AdError::Code::NoFill, *failWith)) : std::nullopt;
        RunLoop::main().post([completion, loaded, error] { completion(loaded, error); });
    }

    int starts = 0;
    std::vector<std::string> calls;  // "start", "banner", "interstitial", in order
    std::vector<std::string> bannerUnits;
    std::vector<UIViewController*> bannerRoots;
    std::vector<std::string> interstitialUnits;
    std::optional<std::string> failWith;
    std::shared_ptr<CountingInterstitial> ad = std::make_shared<CountingInterstitial>();
};

}  // namespace lexivo::testing
