// The desk's window.
#include "desk/form2.h"

Form2::Form2(DeskRules& rules, ScreenTable& screens)
    : FormView(screens, {QStringLiteral("メインメニュー と 掛け金設定"), 8190, 5700, 2295, 2130,
                         QColor(0x80, 0x80, 0xFF)}) {
  (void)rules;
}
