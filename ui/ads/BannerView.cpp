/*
 * Holds the single ad view a banner shows and keeps it the size of the banner, while loading is
 * handed to the shared service.
 */
#include "ui/ads/BannerView.h"

#include "ui/ads/AdService.h"

namespace lexivo {

void BannerView::setRootViewController(UIViewController* controller) {
    rootViewController_ = controller ? controller->sharedThis<UIViewController>() : nullptr;
}

void BannerView::loadRequest(const AdRequest& request) {
    ++loadCount_;
    AdService::sharedInstance().loadBanner(*this, request);
}

void BannerView::showAdContent(std::shared_ptr<UIView> content) {
    // The old ad leaves first, so null content ends with an empty banner.
    if (content_) content_->removeFromSuperview();
    content_ = std::move(content);
    if (!content_) return;
    content_->setFrame(bounds());
    addSubview(content_);
}

void BannerView::boundsSizeDidChange() {
    if (content_) content_->setFrame(bounds());
}

}  // namespace lexivo
