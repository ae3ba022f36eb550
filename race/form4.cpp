// The race screen's window.
#include "race/form4.h"

// Hands FormView the race window's caption, size, position and magenta background colour.
Form4::Form4(RaceRules& rules, ScreenTable& screens)
    : FormView(screens, {QStringLiteral("観戦中-------観戦中はお静かに"), 4950, 6270, 2700, 1605,
                         QColor(0xFF, 0x00, 0xFF)}) {
  (void)rules;
}
