#pragma once
// The advertising service, as the program sees it: the operations it asks of the service and
// nothing else.
//
//     AdService::sharedInstance().start();                           // at launch
//     banner->setAdUnitID(id); banner->setRootViewController(this);
//     banner->loadRequest(AdRequest::request());                     // see BannerView
//     AdService::sharedInstance().loadInterstitial(id, AdRequest::request(),
//         [](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) { ... });
//     ad->presentFromRootViewController(*this);                      // see InterstitialAd
//
// A load's completion always runs later, on the main run loop, never inside the call.
// The shared instance is the stand-alone house-ad service unless the program (or a test)
// installs another.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/ads/AdError.h"
#include "ui/ads/AdRequest.h"

namespace lexivo {

class BannerView;
class InterstitialAd;

class AdService {
public:
    using InterstitialCompletion = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;

    virtual ~AdService() = default;

    static AdService& sharedInstance();
    // Installs the shared instance (nullptr: a new house-ad service); returns the previous one.
    static std::shared_ptr<AdService> setSharedInstance(std::shared_ptr<AdService> service);

    // Starts the service; no completion handler, the program goes on at once.
    virtual void start() = 0;
    // Fills the banner with an ad of the banner's ad unit. Failures are the service's own
    // business: the banner then stays empty.
    virtual void loadBanner(BannerView& banner, const AdRequest& request) = 0;
    // Loads a full-screen ad; the completion runs once, later, with the ad or an error.
    virtual void loadInterstitial(const std::string& adUnitID, const AdRequest& request,
                                  InterstitialCompletion completion) = 0;
};

}  // namespace lexivo
