#include "ui/panels/Learn.h"

namespace lexivo {

void Learn::initWithFrame(CGRect frame) {
    BaseC::initWithFrame(frame);
    setTag(kTag);
    setBackgroundColor(UIColor::whiteColor());
}

}  // namespace lexivo
