#include "ui/panels/Match.h"

namespace lexivo {

void Match::initWithFrame(CGRect frame) {
    BaseC::initWithFrame(frame);
    setTag(kTag);
    setBackgroundColor(UIColor::whiteColor());
}

}  // namespace lexivo
