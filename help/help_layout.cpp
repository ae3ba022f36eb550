// The help screen's window and controls.
#include "help/help_layout.h"

using namespace layout;

// Builds the help form once, on the first call, and returns that same object from then on, so
// references to its controls stay valid. The button comes first in tab order, the rich-text box
// second.
const Form& helpLayout() {
  static const Form form = [] {
    Form f;
    f.caption = "ヘルプ！！";
    f.clientWidth = 6765;
    f.clientHeight = 5865;
    f.left = 2340;
    f.top = 1905;
    f.background = {0x00FFFF};
    f.closeButton = true;
    Control back = control("Command1", Kind::Button, 3240, 5160, 3375, 495, "戻ります");
    back.font = {Face::PGothic, 14.25, Bold | Italic};
    back.tabIndex = 0;
    back.cancel = true;
    Control doc = control("RichTextBox1", Kind::RichText, 360, 120, 6375, 4815);
    doc.font = {Face::TokuGothic, 12, Regular};
    doc.tabIndex = 1;
    doc.spoken = "遊び方";
    f.controls = {back, doc};
    return f;
  }();
  return form;
}
