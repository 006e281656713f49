#pragma once
// Turns the interface description into the first screen: creates the initial controller and
// its main view (white, the size of the screen), creates the described views on it in order,
// connects outlets and actions. The controller loads that view as its own when the window
// takes it, and its viewDidLoad then runs with the outlets already connected.
//
// Classes are found by name in the ClassRegistry: the controller under UIViewController, the
// views under UIView. Every fault (an unknown class, outlet or action, an outlet the
// controller needs left unconnected) throws InterfaceError with a one-line message.

#include <memory>

#include "app/InterfaceDescription.h"
#include "ui/kit/CGGeometry.h"
#include "ui/kit/UIViewController.h"

namespace lexivo {

class InterfaceBuilder {
public:
    explicit InterfaceBuilder(InterfaceDescription description) : description_(std::move(description)) {}

    // Builds once at a nominal size and throws away the result: finds every fault the real
    // build would find, before anything is on screen.
    void validate() const;

    std::shared_ptr<UIViewController> instantiateInitialViewController(CGSize screen) const;

    const InterfaceDescription& description() const { return description_; }

private:
    InterfaceDescription description_;
};

}  // namespace lexivo
