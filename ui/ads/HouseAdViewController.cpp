/*
 * Builds the interstitial's view and turns the close button, the Escape key and a tap on the ad
 * into a dismissal by the presenting controller. A tap on the ad then also passes its destination
 * to that controller.
 */
#include "ui/ads/HouseAdViewController.h"

#include "ui/kit/UIScreen.h"
#include "ui/widgets/AssetNames.h"

namespace lexivo {

void HouseAdViewController::loadView() {
    const CGRect screen = UIScreen::mainScreen().bounds();
    adView_ =
        create<HouseAdView>(CGRectMake(0, 0, screen.width, screen.height), ad_, HouseAdCatalogue::Format::Interstitial);

    closeButton_ = create<UIButton>(CGRectMake(0, 0, closeButtonSize, closeButtonSize));
    closeButton_->setTitle("×", UIControlStateNormal);
    closeButton_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    closeButton_->titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 28));
    closeButton_->setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0.55));
    closeButton_->layer().setCornerRadius(closeButtonSize / 2);
    closeButton_->setClipsToBounds(true);
    closeButton_->addTarget(this, &HouseAdViewController::closeAd, UIControlEventTouchUpInside);
    // The ad view places the button in its corner, so only the size of the frame given above
    // matters.
    adView_->setCornerControl(closeButton_);
    if (ad_.opens) adView_->addTarget(this, &HouseAdViewController::openAd, UIControlEventTouchUpInside);
    // This controller holds the view, so a strong reference in the view's action would keep both
    // alive in a cycle.
    std::weak_ptr<HouseAdViewController> weak = sharedThis<HouseAdViewController>();
    adView_->setEscapeAction([weak] {
        if (auto controller = weak.lock()) controller->closeAd();
    });

    setView(adView_);
}

void HouseAdViewController::closeAd() {
    if (auto* presenting = presentingViewController()) presenting->dismissViewControllerAnimated(true);
}

void HouseAdViewController::openAd() {
    auto* presenting = presentingViewController();
    if (!presenting || !ad_.opens) return;
    // Taken before the dismissal, which may let go of this controller.
    const AdDestination destination = *ad_.opens;
    // Holds the presenting controller through the dismissal, so it can still be asked to open the
    // destination. No member of this object may be used after the dismissal.
    auto keep = presenting->sharedThis<UIViewController>();
    presenting->dismissViewControllerAnimated(true);
    if (auto* opener = dynamic_cast<AdDestinationOpener*>(keep.get())) opener->openAdDestination(destination);
}

}  // namespace lexivo
