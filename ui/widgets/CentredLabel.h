#pragma once
// A one-line label of centred text in one of the app's fonts: what the study panels' counts,
// cards and summaries are made of.

#include "ui/kit/UILabel.h"
#include "ui/widgets/AssetNames.h"

#include <memory>

namespace lexivo {

std::shared_ptr<UILabel> centredLabel(CGRect frame, double size, const UIColor& color,
                                      const char* font = assets::fontAvenirMedium);

}  // namespace lexivo
