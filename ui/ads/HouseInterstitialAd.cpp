/*
 * Builds a fresh controller for each presentation from the ad it keeps.
 */
#include "ui/ads/HouseInterstitialAd.h"

#include "ui/ads/HouseAdViewController.h"

namespace lexivo {

void HouseInterstitialAd::presentFromRootViewController(UIViewController& root) {
    if (root.presentedViewController()) return;
    if (root.isViewLoaded()) root.view()->endEditing(true);
    // A call refused above leaves the count unchanged.
    ++presentations_;
    root.presentViewController(create<HouseAdViewController>(ad_), true);
}

}  // namespace lexivo
