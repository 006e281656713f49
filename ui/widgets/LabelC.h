#pragma once
// A label of the matching game's result card: white, centred text.

#include "ui/kit/UILabel.h"

namespace lexivo {

class LabelC : public UILabel {
public:
    void initWithFrame(CGRect frame) override;
};

}  // namespace lexivo
