#pragma once
// What a controller offers the interface description: outlets the description may connect to
// its views and actions (selectors) its controls may send. The description loader asks these
// before anything is shown, so a fault in the description is found at start.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/kit/UIControl.h"
#include "ui/kit/UIView.h"

namespace lexivo {

class InterfaceConnectable {
public:
    virtual ~InterfaceConnectable() = default;

    // The outlets that must be connected for the controller to load its view.
    virtual std::vector<std::string> requiredOutlets() const = 0;
    // Whether `name` is an outlet that can hold `view`.
    virtual bool acceptsOutlet(std::string_view name, const UIView& view) const = 0;
    // Connects the outlet (after acceptsOutlet said yes).
    virtual void setOutlet(std::string_view name, const std::shared_ptr<UIView>& view) = 0;
    // Whether `selector` (such as "flashexit:") is an action of the controller.
    virtual bool respondsToAction(std::string_view selector) const = 0;
    // Makes `control` send the action to this controller on touch-up-inside.
    virtual void connectAction(UIControl& control, std::string_view selector) = 0;
    // The main view the description built, holding its views: the controller loads it as its
    // own view (and then runs viewDidLoad) when its view is first asked for.
    virtual void adoptInterfaceView(std::shared_ptr<UIView> view) = 0;
};

}  // namespace lexivo
