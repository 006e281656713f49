#include "ui/widgets/AnswerField.h"

#include "ui/kit/Create.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/ColorS.h"

namespace lexivo {
namespace {

constexpr double kPadding = 12;  // the typed letters stand this far in from the left edge

}  // namespace

void AnswerField::initWithFrame(CGRect frame) {
    UITextField::initWithFrame(frame);
    setFont(UIFont::fontWithName(assets::fontAvenirMedium, 22));
    setBackgroundColor(UIColor::whiteColor());
    layer().setCornerRadius(10);
    layer().setBorderColor(ColorS::tone8().CGColor());
    layer().setBorderWidth(1);
    setLeftView(create<UIView>(CGRectMake(0, 0, kPadding, frame.height)));
    setLeftViewMode(UITextFieldViewMode::Always);
    setUserInteractionEnabled(false);
}

}  // namespace lexivo
