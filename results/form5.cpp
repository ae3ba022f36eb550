// The result screen's window.
#include "results/form5.h"

Form5::Form5(ResultRules& rules, ScreenTable& screens)
    : FormView(screens, {QStringLiteral("レース終了---結果はいかに！？"), 6840, 5925, 1605, 1935,
                         QColor(0xFF, 0x80, 0x80)}) {
  (void)rules;
}
