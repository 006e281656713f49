#pragma once
// The base of every study panel: a view with its Done button, doneb, along the bottom edge,
// and the close that slides the panel down by its own height over 0.3 seconds and then
// removes it. A panel class gives its fields their initial values in its declaration, then
// in initWithFrame calls BaseC::initWithFrame (which builds doneb) and adds its content.

#include "ui/kit/DoneButton.h"
#include "ui/kit/UIView.h"

#include <memory>

namespace lexivo {

class BaseC : public UIView {
public:
    static constexpr double closeDuration = 0.3;

    std::shared_ptr<DoneButton> doneb;

    void initWithFrame(CGRect frame) override;

    // The action of doneb: starts the slide; the panel leaves its parent when it ends.
    void close();
};

}  // namespace lexivo
