/*
 * Prepares everything the application needs to build its first screen, then leaves the building
 * itself to a launch handler. The interface description is loaded and validated first, and a
 * failure in either step returns before a handler is set. The builder is held by a shared pointer
 * because the handler keeps using it after install() has returned.
 */
#include "app/MainInterface.h"

#include <memory>
#include <ostream>
#include <utility>

#include "app/AppDelegate.h"
#include "app/InterfaceBuilder.h"
#include "support/Resources.h"
#include "ui/ads/AdService.h"
#include "ui/ads/BannerView.h"
#include "ui/kit/ClassRegistry.h"
#include "ui/kit/FirstFrame.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/UIButton.h"
#include "ui/main/ViewController.h"

namespace lexivo {

void MainInterface::registerClasses() {
    ClassRegistry::registerClass<UIViewController, ViewController>("ViewController");
    ClassRegistry::registerClass<UIView, UIButton>("UIButton");
    ClassRegistry::registerClass<UIView, BannerView>("BannerView");
}

bool MainInterface::install(std::ostream& errors, std::function<ProgressRecorder*()> storeOwner) {
    registerClasses();
    std::shared_ptr<InterfaceBuilder> builder;
    try {
        builder = std::make_shared<InterfaceBuilder>(InterfaceDescription::load());
    } catch (const InterfaceError& fault) {  // the message names the file
        errors << "lexivo: " << fault.what() << '\n';
        return false;
    }
    try {
        builder->validate();
    } catch (const InterfaceError& fault) {
        // The path lookup may find nothing; the bare file name then stands in the message.
        const auto file = resourcePath(InterfaceDescription::kFileName);
        errors << "lexivo: interface description " << (file ? file->string() : InterfaceDescription::kFileName) << ": "
               << fault.what() << '\n';
        return false;
    }
    UIApplication::setLaunchHandler([builder, storeOwner = std::move(storeOwner)](UIApplication&, UIWindow& window) {
        auto controller = builder->instantiateInitialViewController(window.bounds().size());
        // A first screen of another class is still shown, only without a recorder. The test of
        // storeOwner is needed because calling an empty std::function throws. The cast comes
        // before the move below, which empties `controller`.
        if (auto screen = std::dynamic_pointer_cast<ViewController>(controller); screen && storeOwner)
            screen->useProgressRecorder(storeOwner());
        window.setRootViewController(std::move(controller));
    });
    ClassRegistry::registerClass<UIApplicationDelegate, AppDelegate>(AppDelegate::kClassName);
    // The ad service starts once the first frame is on screen: that frame has no ad in it.
    AppDelegate::setAdvertisingServiceStarter(
        [] { FirstFrame::afterwards([] { AdService::sharedInstance().start(); }); });
    return true;
}

}  // namespace lexivo
