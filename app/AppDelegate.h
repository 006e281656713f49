#pragma once
// The application delegate: it answers the application's life-cycle events and, through the
// stores it is (storage/AppStores), owns the program's stores for the whole run.

#include <functional>

#include "storage/AppStores.h"
#include "ui/kit/UIApplicationDelegate.h"

namespace lexivo {

class AppDelegate : public UIApplicationDelegate, public AppStores {
public:
    // The name the application creates the delegate by (the program registers the class).
    static constexpr const char* kClassName = "AppDelegate";

    using AppStores::AppStores;

    // Starts the advertising service (when one is installed) and answers true; the launch
    // options are not looked at. From now until its termination its stores are current().
    bool applicationDidFinishLaunchingWithOptions(UIApplication& application, const LaunchOptions& options) override;
    // Writes what a failed save of the best time left pending, then commits the container.
    void applicationWillTerminate(UIApplication& application) override;

    // Called when launching has finished; the program installs it to start its advertising
    // service. Without one, launching starts nothing.
    static void setAdvertisingServiceStarter(std::function<void()> starter);
};

}  // namespace lexivo
