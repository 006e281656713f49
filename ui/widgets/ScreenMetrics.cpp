/*
 * Defines the shared metrics; each default stands both here and in the reset, so change them
 * together.
 */
#include "ui/widgets/ScreenMetrics.h"

namespace lexivo {

double mainViewWidth = 370;
int tallScreenExtra = 0;
int notchOffset = 0;

void resetScreenMetrics() {
    mainViewWidth = 370;
    tallScreenExtra = 0;
    notchOffset = 0;
}

}  // namespace lexivo
