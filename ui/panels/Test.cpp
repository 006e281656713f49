#include "ui/panels/Test.h"

namespace lexivo {

void Test::initWithFrame(CGRect frame) {
    BaseC::initWithFrame(frame);
    setTag(kTag);
    setBackgroundColor(UIColor::whiteColor());
}

}  // namespace lexivo
