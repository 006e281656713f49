#pragma once
// A loaded full-screen ad.

namespace lexivo {

class UIViewController;

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    // Covers the screen with the ad, presented from `root`; the learner's dismissal returns
    // to root's screen.
    virtual void presentFromRootViewController(UIViewController& root) = 0;
};

}  // namespace lexivo
