// The desk's window, its menu bar and controls.
#include "desk/desk_layout.h"

#include <string>

using namespace layout;

namespace {
// Builds the description of the desk's window: menu, purse box, six bracket frames, bet buttons,
// banner and the two bet panels. The controls go into one flat list, where a child names its
// parent and is placed from the parent's corner. Names such as Text2(5) are the link to the rest
// of the desk: DeskRules binds its state and handlers to them and DeskWindow looks controls up by
// them, so a renamed control must change in all three.
std::string indexed(const char* name, int index) {
  return std::string(name) + "(" + std::to_string(index) + ")";
}

// Bracket frames 1-6: two columns, the right one above the bet buttons.
constexpr int kFrameLeft[6] = {120, 120, 120, 120, 3960, 3960};
// Frames in a column are 1200 apart and 1095 high, which leaves a gap of 105. The right column
// ends at 1320 + 1095 = 2415, just above the bet buttons at 2520.
constexpr int kFrameTop[6] = {840, 2040, 3240, 4440, 120, 1320};
const char* const kBracketCaption[6] = {"１枠", "２枠", "３枠", "４枠", "５枠", "６枠"};
constexpr Colour kLilac{0xC0C0FF};
}  // namespace

const Form& deskLayout() {
  // The lambda runs on the first call only; later calls return the same object, so references to
  // its controls stay valid for the rest of the run.
  static const Form form = [] {
    Form f;
    f.caption = "メインメニュー と 掛け金設定";
    f.clientWidth = 8190;
    f.clientHeight = 5700;
    f.left = 2295;
    f.top = 2130;
    f.background = {0x8080FF};
    f.menu = {{"m11", "やり直し"},
              {"m12", "やめる"},
              {"m13", "ヘルプ"},
              {"m14", "見送り"},
              {"op", "おぷしょん"}};

    std::vector<Control>& cs = f.controls;
    Control purse = control("Text1", Kind::TextBox, 0, 240, 3735, 420, "Text1");
    purse.font = {Face::PMincho, 14.25, Regular};
    purse.fore = {0x000000};
    purse.back = {0xFFFFFF};
    purse.enabled = false;
    purse.multiLine = true;
    purse.locked = true;
    purse.readerStop = true;
    purse.tabIndex = 0;
    purse.spoken = "持ち金";
    cs.push_back(purse);

    for (int k = 0; k < 6; ++k) {
      const std::string frameName = indexed("Frame1", k);
      Control frame = control(frameName, Kind::Frame, kFrameLeft[k], kFrameTop[k], 3615, 1095);
      frame.back = kLilac;
      // Each bracket takes four tab numbers: frame, odds, name, caption. Bracket k = 0 has 1 to 4
      // and k = 5 has 21 to 24, so the bet buttons can start at 25.
      frame.tabIndex = 1 + 4 * k;
      cs.push_back(frame);
      Control caption =
          control(indexed("Label1", k), Kind::Label, 120, 0, 735, 255, kBracketCaption[k]);
      caption.parent = frameName;
      caption.align = Align::Centre;
      caption.back = kLilac;
      caption.font = {Face::PGothic, 11.25, Italic};
      caption.tabIndex = 4 + 4 * k;
      cs.push_back(caption);
      Control figure = control(indexed("Image1", k), Kind::Picture, 120, 240, 735, 735);
      figure.parent = frameName;
      figure.picture = Pic::Cheer;
      figure.bordered = true;
      figure.spoken = "選手の絵";
      cs.push_back(figure);
      // Text2 element 3k + 2 is the name, 3k + 1 the odds.
      for (int element : {3 * k + 2, 3 * k + 1}) {
        // The name has the higher element number but sits on top: for k = 0, element 2 is the name
        // at 240 and element 1 the odds at 720. The tab numbers run the other way, odds before
        // name.
        const bool name = element == 3 * k + 2;
        Control box = control(indexed("Text2", element), Kind::TextBox, 960, name ? 240 : 720, 2535,
                              285, "Text2");
        box.parent = frameName;
        box.font = {Face::PGothic, 9.75, Bold};
        // The boxes only display what the rules hold in text2; the player types nothing here.
        box.enabled = false;
        box.tabIndex = (name ? 3 : 2) + 4 * k;
        box.spoken = std::to_string(k + 1) + (name ? "枠 名前" : "枠 オッズ");
        cs.push_back(box);
      }
    }

    const Font button11{Face::PGothic, 11.25, Regular};
    const Font bold11{Face::PGothic, 11.25, Bold};
    // The buttons stand 105 apart and end at 6360 + 1215 = 7575, level with the right edge of the
    // bracket frames above (3960 + 3615). A change of one width shifts that alignment.
    const struct {
      const char* name;
      const char* text;
      int left, width, tab;
    } buttons[] = {{"Com1", "単勝", 3960, 1095, 25},
                   {"Com2", "連勝", 5160, 1095, 26},
                   {"Com3", "観戦", 6360, 1215, 27}};
    for (const auto& b : buttons) {
      Control c = control(b.name, Kind::Button, b.left, 2520, b.width, 495, b.text);
      c.font = button11;
      c.tabIndex = b.tab;
      cs.push_back(c);
    }
    Control banner = control("Image2", Kind::Picture, 3960, 3000, 3615, 2655);
    banner.picture = Pic::DeskBanner;
    banner.bordered = true;
    banner.spoken = "ペルキナの絵";
    cs.push_back(banner);

    // The panels lie over the banner; they keep the dialog colours.
    Control win = control("Tan(0)", Kind::Frame, 3960, 3360, 3855, 975);
    win.font = bold11;
    // Both panels start hidden, in step with DeskRules::reset, which clears tanVisible; opening
    // one is left to the rules.
    win.visible = false;
    win.tabIndex = 28;
    win.spoken = "単勝";
    cs.push_back(win);
    // The panels do not overlap each other: the win panel ends at 3360 + 975 = 4335, above this
    // one's top, and this one ends at 5655, level with the bottom of the banner.
    Control quinella = control("Tan(1)", Kind::Frame, 3960, 4560, 3855, 1095);
    quinella.font = bold11;
    quinella.visible = false;
    quinella.tabIndex = 32;
    quinella.spoken = "連勝";
    cs.push_back(quinella);

    // A bet box is called after its panel's labels.
    auto inPanel = [&cs](Control c, const char* panel, Font font, Align align, int tab,
                         const char* spoken = "") {
      // The lambda works on its own copy of the control, so everything must be set before the
      // push. With a parent set, a left of 120 in Tan(0) lies at 3960 + 120 = 4080 in the window.
      c.parent = panel;
      c.spoken = spoken;
      c.font = font;
      c.align = align;
      c.tabIndex = tab;
      cs.push_back(c);
    };
    const Font dialog{Face::Dialog, 9, Regular};
    const Font bold12{Face::PGothic, 12, Bold};
    inPanel(control("Label4(0)", Kind::Label, 120, 0, 1695, 255, "掛け金-単勝"), "Tan(0)", dialog,
            Align::Centre, 31);
    inPanel(control("Label2(0)", Kind::Label, 1920, 0, 510, 225, "単勝"), "Tan(0)", bold11,
            Align::Centre, 29);
    // Tab numbers do not follow the order of creation: in this panel the stake box has 30, this
    // button 39 and the bracket box 40, while in the other panel the button, at 38, comes after
    // both bracket boxes.
    inPanel(control("Command1", Kind::Button, 2640, 0, 975, 375, "ＯＫ"), "Tan(0)", bold11,
            Align::Centre, 39);
    inPanel(control("Text3(0)", Kind::TextBox, 120, 240, 2295, 330), "Tan(0)", bold11, Align::Left,
            30, "掛け金-単勝");
    inPanel(control("Label3(0)", Kind::Label, 660, 600, 1755, 240, "賭けるの－－－"), "Tan(0)",
            bold12, Align::Right, 41);
    inPanel(control("Text5", Kind::TextBox, 2640, 480, 855, 420), "Tan(0)",
            {Face::PGothic, 14.25, Bold}, Align::Left, 40, "単勝 賭ける枠");

    inPanel(control("Label4(1)", Kind::Label, 120, 0, 1695, 255, "掛け金-連勝"), "Tan(1)", dialog,
            Align::Centre, 34);
    inPanel(control("Label2(1)", Kind::Label, 1920, 0, 510, 225, "連勝"), "Tan(1)", bold11,
            Align::Centre, 35);
    inPanel(control("Command2", Kind::Button, 2640, 0, 975, 375, "ＯＫ"), "Tan(1)", bold11,
            Align::Centre, 38);
    inPanel(control("Text3(1)", Kind::TextBox, 120, 240, 2295, 330), "Tan(1)", bold11, Align::Left,
            33, "掛け金-連勝");
    inPanel(control("Label3(1)", Kind::Label, 135, 720, 1245, 240, "賭けるの－"), "Tan(1)", bold12,
            Align::Right, 42);
    inPanel(control("Text4(0)", Kind::TextBox, 1440, 600, 735, 375), "Tan(1)", bold11, Align::Left,
            36, "連勝 賭ける枠 1");
    // The dash between the two bracket boxes: from (2280, 840) to (2760, 840).
    inPanel(control("Line1", Kind::Line, 2280, 840, 480, 0), "Tan(1)", dialog, Align::Left, -1);
    inPanel(control("Text4(1)", Kind::TextBox, 2880, 600, 735, 375), "Tan(1)", bold11, Align::Left,
            37, "連勝 賭ける枠 2");
    // The panels' captions are sized to their text, as the desktop fits them; the stake and
    // bracket boxes take numbers.
    for (Control& c : cs) {
      // A match at position 0 means the name starts with the prefix, so both elements of each
      // label array are caught. The Label4 captions do not match and keep their designed size.
      if (c.name.rfind("Label2(", 0) == 0 || c.name.rfind("Label3(", 0) == 0) c.fit = Fit::ToText;
      if (c.name.rfind("Text3(", 0) == 0 || c.name.rfind("Text4(", 0) == 0 || c.name == "Text5") {
        c.digits = true;
      }
    }
    // The pass above changes the controls in place, so it has to come after the last push; a box
    // added below it would miss its fit or digits setting.
    return f;
  }();
  return form;
}
