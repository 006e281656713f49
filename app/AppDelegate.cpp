/*
 * Runs the installed starter once launching finishes, after startRunning(), so a starter has to be
 * installed before that event to take effect.
 */
#include "app/AppDelegate.h"

#include <utility>

namespace lexivo {
namespace {

// Built on first use, so it exists however early a starter is installed.
std::function<void()>& advertisingServiceStarter() {
    static std::function<void()> starter;
    return starter;
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) {
    startRunning();
    if (const auto& start = advertisingServiceStarter()) start();
    return true;
}

void AppDelegate::applicationWillTerminate(UIApplication&) { stopRunning(); }

void AppDelegate::setAdvertisingServiceStarter(std::function<void()> starter) {
    advertisingServiceStarter() = std::move(starter);
}

}  // namespace lexivo
