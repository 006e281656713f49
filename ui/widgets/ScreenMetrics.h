#pragma once
// The screen metrics that the main screen measures once while its view loads and that panels
// and cells read. They hold these defaults until then.

namespace lexivo {

// The main view's width in points.
extern double mainViewWidth;  // 370 until set
// 10 on screens taller than 700 points: lifts the panels' Done buttons.
extern int tallScreenExtra;  // 0 until set
// -20 on the 812- and 896-point tall screens: lifts the typing quiz keyboard.
extern int notchOffset;  // 0 until set

// Puts the three back to their defaults (tests).
void resetScreenMetrics();

}  // namespace lexivo
