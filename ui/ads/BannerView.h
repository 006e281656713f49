#pragma once
// The advertising service's banner: a view that shows the ads of one ad unit by itself once a
// request has been loaded into it. The interface description places it; the main screen gives
// it its ad unit identifier and root view controller and loads it.

#include <memory>
#include <string>

#include "ui/ads/AdRequest.h"
#include "ui/kit/UIView.h"
#include "ui/kit/UIViewController.h"

namespace lexivo {

class BannerView : public UIView {
public:
    const std::string& adUnitID() const { return adUnitID_; }
    void setAdUnitID(std::string adUnitID) { adUnitID_ = std::move(adUnitID); }

    // The controller the service presents from when the banner opens something; held weakly.
    UIViewController* rootViewController() const { return rootViewController_.lock().get(); }
    void setRootViewController(UIViewController* controller);

    // Asks the shared advertising service to fill the banner.
    void loadRequest(const AdRequest& request);

    // The service's side: what the banner shows now (nullptr: nothing). Replaces any earlier
    // ad, sized to the banner.
    void showAdContent(std::shared_ptr<UIView> content);
    const std::shared_ptr<UIView>& adContent() const { return content_; }

    // How many times a request was loaded (the service refreshes without counting).
    int loadCount() const { return loadCount_; }

protected:
    void boundsSizeDidChange() override;

private:
    std::string adUnitID_;
    std::weak_ptr<UIViewController> rootViewController_;
    std::shared_ptr<UIView> content_;
    int loadCount_ = 0;
};

}  // namespace lexivo
