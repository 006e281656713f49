#include "ui/panels/flash.h"

namespace lexivo {

void flash::initWithFrame(CGRect frame) {
    BaseC::initWithFrame(frame);
    setTag(kTag);
    setBackgroundColor(UIColor::whiteColor());
}

}  // namespace lexivo
