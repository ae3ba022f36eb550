// The result screen's window and controls.
#include "results/results_layout.h"

#include <string>

using namespace layout;

// Built on the first call and kept until the program ends, so callers may hold the reference.
// Sizes are twips, 15 to a pixel: a width of 6840 is 456 pixels.
const Form& resultsLayout() {
  static const Form form = [] {
    Form f;
    f.caption = "レース終了---結果はいかに！？";
    f.clientWidth = 6840;
    f.clientHeight = 5925;
    f.left = 1605;
    f.top = 1935;
    f.background = {0xFF8080};
    std::vector<Control>& cs = f.controls;
    Control title = control("Label1", Kind::Label, 0, 0, 6855, 960, "レース結果");
    title.font = {Face::PGothic, 48, Italic};
    title.align = Align::Centre;
    title.tabIndex = 0;
    title.fit = Fit::ToText;
    cs.push_back(title);
    for (int k = 0; k < 6; ++k) {
      // Left 360 and top 5520 repeat ResultBoard's kLeft and kStartTop. The window paints the
      // lines from the board, so a change made here alone would not move them.
      Control line =
          control("nam(" + std::to_string(k) + ")", Kind::Label, 360, 5520, 345, 315, "文");
      line.font = {Face::PMincho, 15.75, Bold};
      line.tabIndex = 1 + k;
      line.surface = true;  // the window's own painted board
      cs.push_back(line);
    }
    Control ok = control("com", Kind::Button, 4920, 5040, 1695, 735, "ＯＫ");
    ok.font = {Face::PGothic, 24, Regular};
    // Agrees with comVisible after a reset; raiseLines shows the button once the board is at rest.
    ok.visible = false;
    ok.tabIndex = 7;
    cs.push_back(ok);
    Control text = control("Text1", Kind::TextBox, 0, 3720, 6855, 1215);
    text.font = {Face::TokuGothic, 12, Italic};
    text.align = Align::Centre;
    text.tabIndex = 8;
    text.spoken = "結果";
    text.multiLine = true;
    text.lineHeight = 270;  // each line of the result text as designed
    cs.push_back(text);
    return f;
  }();
  return form;
}
