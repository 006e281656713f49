#pragma once
// The screen a house interstitial is presented on: the ad over the whole window and a round
// close button in its top right corner, which dismisses it and returns to the screen below. A
// tap on an ad that opens something dismisses it too and has the presenting controller open it.

#include <memory>

#include "ui/ads/HouseAdCatalogue.h"
#include "ui/ads/HouseAdView.h"
#include "ui/kit/UIButton.h"
#include "ui/kit/UIViewController.h"

namespace lexivo {

class HouseAdViewController : public UIViewController {
public:
    static constexpr double closeButtonSize = 44;

    using UIViewController::init;
    void init(HouseAdCatalogue::Ad ad) { ad_ = std::move(ad); }

    void loadView() override;

    // The close control's action.
    void closeAd();
    // The ad's own action, when it opens something.
    void openAd();

    const std::shared_ptr<HouseAdView>& adView() const { return adView_; }
    const std::shared_ptr<UIButton>& closeButton() const { return closeButton_; }

private:
    HouseAdCatalogue::Ad ad_;
    std::shared_ptr<HouseAdView> adView_;
    std::shared_ptr<UIButton> closeButton_;
};

}  // namespace lexivo
