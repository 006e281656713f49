#pragma once
// The application's delegate: told of the life-cycle events. The application sets `window`.

#include <map>
#include <memory>
#include <string>

namespace lexivo {

class UIApplication;
class UIWindow;

// Launch options as names and values; the program's delegate ignores them.
using LaunchOptions = std::map<std::string, std::string>;

class UIApplicationDelegate {
public:
    virtual ~UIApplicationDelegate() = default;
    std::shared_ptr<UIWindow> window;  // set by the application, never by the delegate
    virtual bool applicationDidFinishLaunchingWithOptions(UIApplication&, const LaunchOptions&) { return true; }
    virtual void applicationWillResignActive(UIApplication&) {}
    virtual void applicationDidEnterBackground(UIApplication&) {}
    virtual void applicationWillEnterForeground(UIApplication&) {}
    virtual void applicationDidBecomeActive(UIApplication&) {}
    virtual void applicationWillTerminate(UIApplication&) {}
};

}  // namespace lexivo
