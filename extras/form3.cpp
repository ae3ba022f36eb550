// The help screen's window.
#include "extras/form3.h"

// Hands FormView the title, numbers and cyan colour; adds no widgets itself.
Form3::Form3(HelpRules& rules, ScreenTable& screens)
    : FormView(screens, {QStringLiteral("ヘルプ！！"), 6765, 5865, 2340, 1905, QColor(0x00, 0xFF, 0xFF), true}) {
  (void)rules;
}
