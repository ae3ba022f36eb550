// The options screen's window.
#include "extras/form6.h"

Form6::Form6(OptionsRules& rules, ScreenTable& screens)
    : FormView(screens, {QStringLiteral("おぷしょん"), 4935, 2250, 2520, 3120, QColor(), false, false}) {
  (void)rules;
}
