// The title screen's window and controls.
#include "title/title_layout.h"

using namespace layout;

// Describes the title window as plain data, built on the first call and returned by reference from
// then on. The names "Command1" and "Command2" are the ones TitleRules binds its handlers to, so
// renaming a button here means changing the binding too.
const Form& titleLayout() {
  static const Form form = [] {
    Form f;
    f.caption = "オープニング";
    // At 15 units to a pixel, 6915 by 4110 is the 461 by 274 window the title test expects.
    f.clientWidth = 6915;
    f.clientHeight = 4110;
    f.left = 2055;
    f.top = 2550;
    f.background = {0xFF00FF};

    Control title = control("Label1", Kind::Label, 480, 120, 5415, 495, "ペルキナ");
    title.align = Align::Centre;
    title.font = {Face::Gyosho, 24, Bold};
    title.back = {0xFF00FF};
    title.tabIndex = 0;
    Control series =
        control("Label2(0)", Kind::Label, 1680, 960, 4815, 375, "ゾルベキアシリーズ　NO.2");
    series.align = Align::Right;
    series.font = {Face::TokuGothic, 18, Underline};
    series.fore = {0xFFFF00};
    series.back = {0xFF00FF};
    series.tabIndex = 1;
    Control credit =
        control("Label2(1)", Kind::Label, 960, 3360, 4815, 375, "Ｂｅｌｍｏｔｔｏ　１９９８");
    credit.align = Align::Right;
    credit.font = {Face::TokuGothic, 18, Italic | Underline};
    credit.fore = {0x0000FF};
    credit.back = {0xFF00FF};
    credit.tabIndex = 2;
    Control play = control("Command1", Kind::Button, 2280, 1680, 2055, 495, "Ｐｌａｙ　Ｇａｍｅ");
    play.font = {Face::PGothic, 12, Regular};
    play.tabIndex = 3;
    // Shares the left edge and size of the button above, which ends at 1680 + 495 = 2175, leaving
    // a gap of 225 units, or 15 pixels.
    Control quit = control("Command2", Kind::Button, 2280, 2400, 2055, 495, "したくない");
    quit.font = play.font;
    quit.tabIndex = 4;
    Control left = control("Image1(0)", Kind::Picture, 360, 1680, 1095, 1095);
    left.picture = Pic::Cheer;
    Control right = control("Image1(1)", Kind::Picture, 5160, 1680, 1095, 1095);
    right.picture = Pic::Onlooker;
    f.controls = {title, series, credit, play, quit, left, right};
    return f;
  }();
  return form;
}
