#pragma once
// A full-screen house ad, loaded and ready: presenting it puts a HouseAdViewController over
// the root controller's screen. It may be presented again after it was dismissed.

#include "ui/ads/HouseAdCatalogue.h"
#include "ui/ads/InterstitialAd.h"

namespace lexivo {

class HouseInterstitialAd : public InterstitialAd {
public:
    explicit HouseInterstitialAd(HouseAdCatalogue::Ad ad) : ad_(std::move(ad)) {}

    // Ends any editing on the root screen (the keyboard would otherwise type into a field the
    // ad hides), then presents. Does nothing while root already presents something.
    void presentFromRootViewController(UIViewController& root) override;

    const HouseAdCatalogue::Ad& ad() const { return ad_; }
    int presentationCount() const { return presentations_; }

private:
    HouseAdCatalogue::Ad ad_;
    int presentations_ = 0;
};

}  // namespace lexivo
