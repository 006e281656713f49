/*
 * Turns a parsed description into a controller with a filled main view; the first fault found ends
 * the build with an InterfaceError. The controller is made first and its required outlets are
 * checked before any view exists. Each described view is then created and framed, connected to its
 * outlet and action, and added to the main view. Class names are resolved through ClassRegistry
 * alone, so the registrations must come before a build.
 */
#include "app/InterfaceBuilder.h"

#include "ui/kit/ClassRegistry.h"
#include "ui/kit/UIButton.h"
#include "ui/kit/UIControl.h"
#include "ui/main/InterfaceConnectable.h"

namespace lexivo {
namespace {

// Positions count from 0 in the code and from 1 in messages, as in the parser's messages: views[0]
// is "view 1".
std::string describe(const InterfaceDescription::View& view, std::size_t position) {
    std::string name = "view " + std::to_string(position + 1);
    if (!view.outlet.empty()) name += " (outlet " + view.outlet + ")";
    return name;
}

std::shared_ptr<UIView> makeView(const InterfaceDescription::View& described, std::size_t position, CGSize screen) {
    auto view = ClassRegistry::make<UIView>(described.className);
    if (!view)
        throw InterfaceError(describe(described, position) + ": unknown view class \"" + described.className + "\"");
    const auto frame = described.frameIn(screen.width, screen.height);
    view->setFrame(CGRectMake(frame.x, frame.y, frame.width, frame.height));
    view->setHidden(described.hidden);
    if (!described.title.empty()) {
        // The cast tests the object that was made, not the class name in the description, so a
        // class derived from UIButton may have a title too.
        auto* button = dynamic_cast<UIButton*>(view.get());
        if (!button) throw InterfaceError(describe(described, position) + ": only a button has a \"title\"");
        button->setTitle(described.title, UIControlStateNormal);
    }
    return view;
}

void connectAction(InterfaceConnectable& controller, UIView& view, const InterfaceDescription::View& described,
                   std::size_t position) {
    auto* control = dynamic_cast<UIControl*>(&view);
    if (!control) throw InterfaceError(describe(described, position) + ": only a control sends an \"action\"");
    // Asked before connecting, so connectAction on the controller gets only selectors it has said
    // it responds to.
    if (!controller.respondsToAction(described.action))
        throw InterfaceError(describe(described, position) + ": the controller has no action \"" + described.action +
                             "\"");
    controller.connectAction(*control, described.action);
}

}  // namespace

// The size affects only the frames, and no check in the build depends on a frame, so one size is
// enough. The controller returned is dropped at once.
void InterfaceBuilder::validate() const { instantiateInitialViewController(CGSizeMake(375, 667)); }

std::shared_ptr<UIViewController> InterfaceBuilder::instantiateInitialViewController(CGSize screen) const {
    const std::string& className = description_.initialViewController();
    auto controller = ClassRegistry::make<UIViewController>(className);
    if (!controller) throw InterfaceError("unknown view controller class \"" + className + "\"");
    auto* connectable = dynamic_cast<InterfaceConnectable*>(controller.get());
    if (!connectable) throw InterfaceError("view controller class \"" + className + "\" has no outlets or actions");
    description_.requireOutlets(connectable->requiredOutlets());

    auto mainView = create<UIView>(CGRectMake(0, 0, screen.width, screen.height));
    mainView->setBackgroundColor(UIColor::whiteColor());
    const auto& views = description_.views();
    for (std::size_t i = 0; i < views.size(); ++i) {
        const auto& described = views[i];
        auto view = makeView(described, i, screen);
        if (!described.outlet.empty()) {
            // The controller judges the name together with the actual view, so a known outlet with
            // a view of the wrong class is refused here, before setOutlet is called.
            if (!connectable->acceptsOutlet(described.outlet, *view))
                throw InterfaceError(describe(described, i) + ": " + className + " has no outlet " + described.outlet +
                                     " that takes a " + described.className);
            connectable->setOutlet(described.outlet, view);
        }
        if (!described.action.empty()) connectAction(*connectable, *view, described, i);
        mainView->addSubview(view);
    }
    // Handed over last, so the controller adopts a view that already has its subviews and
    // connections; a fault above leaves nothing adopted.
    connectable->adoptInterfaceView(mainView);
    return controller;
}

}  // namespace lexivo
