/*
 * Keeps the shared service in one function-local static slot, filled on first use; nothing here
 * locks it.
 */
#include "ui/ads/AdService.h"

#include "ui/ads/HouseAdService.h"

namespace lexivo {
namespace {

std::shared_ptr<AdService>& installed() {
    static std::shared_ptr<AdService> service;
    return service;
}

}  // namespace

AdService& AdService::sharedInstance() {
    auto& service = installed();
    if (!service) service = std::make_shared<HouseAdService>();
    return *service;
}

std::shared_ptr<AdService> AdService::setSharedInstance(std::shared_ptr<AdService> service) {
    // The slot is left empty after nullptr, so the next sharedInstance() call builds the new
    // service.
    auto previous = std::move(installed());
    installed() = std::move(service);
    return previous;
}

}  // namespace lexivo
