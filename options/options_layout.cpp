// The options screen's window and controls.
#include "options/options_layout.h"

#include "options/options.h"

using namespace layout;

const Form& optionsLayout() {
  static const Form form = [] {
    Form f;
    f.caption = "おぷしょん";
    f.clientWidth = 4935;
    f.clientHeight = 2250;
    f.left = 2520;
    f.top = 3120;
    f.taskbarButton = false;  // it stands over the disabled desk
    Control done = control("Command1", Kind::Button, 3480, 1680, 1215, 495, "もういいよ");
    done.tabIndex = 0;
    done.cancel = true;
    Control label =
        control("Label1", Kind::Label, 120, 120, 3855, 255, "ウインドウをスクロールさせる回数。");
    label.font = {Face::PMincho, 11.25, Bold};
    label.align = Align::Centre;
    label.tabIndex = 1;
    Control bar = control("HS", Kind::ScrollBar, 120, 720, 4455, 495);
    bar.tabIndex = 2;
    bar.min = 0;
    bar.max = 50;
    // Read with what it counts and in what unit, as the labels beside it say.
    bar.spoken = "ウインドウをスクロールさせる回数 0〜50回";
    Control count = control("Label2", Kind::Label, 1890, 1440, 315, 285, "回");
    count.font = {Face::PGothic, 14.25, Bold};
    count.align = Align::Right;
    count.tabIndex = 3;
    count.fit = Fit::KeepRoom;
    f.controls = {done, label, bar, count};
    return f;
  }();
  return form;
}
