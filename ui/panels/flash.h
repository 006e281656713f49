#pragma once
// The flash cards panel, laid over the main screen by its menu button. For now it is the bare
// panel: a white page with its Done button, tagged 100 so that flashexit: finds it.

#include "ui/kit/BaseC.h"

namespace lexivo {

class flash : public BaseC {
public:
    static constexpr long kTag = 100;

    void initWithFrame(CGRect frame) override;
};

}  // namespace lexivo
