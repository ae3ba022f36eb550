// What each screen looks like, apart from any toolkit: the window and every control with its
// place, size, text, font, colours and tab index, in twips. The Qt windows and the browser
// page both build their screens from these descriptions.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The game's designed faces; each front end picks its stand-ins.
enum class Face {
  PGothic,     // ＭＳ Ｐゴシック
  PMincho,     // ＭＳ Ｐ明朝
  Gyosho,      // ＤＨＰ行書体, a brush face
  TokuGothic,  // ＤＦ特太ゴシック体, an extra-bold Gothic
  Dialog,      // the platform's default dialog font
};

enum FontStyle : unsigned { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };

// The nine pictures (assets/picNAME.png).
enum class Pic { Cheer, Onlooker, Stand, RunStep, RunStride, Fallen, DeskBanner, Track, TitleIcon };

namespace layout {

// #RRGGBB, or none: the platform's own colour.
struct Colour {
  int rgb = -1;
  bool valid() const { return rgb >= 0; }
  int red() const { return (rgb >> 16) & 0xFF; }
  int green() const { return (rgb >> 8) & 0xFF; }
  int blue() const { return rgb & 0xFF; }
};
inline constexpr Colour kDefault{};

struct Font {
  Face face = Face::Dialog;
  double points = 9;
  unsigned style = Regular;
};

enum class Kind { Label, Button, TextBox, Frame, Picture, Line, ScrollBar, RichText, Canvas };
enum class Align { Left, Centre, Right };
// How a label's size follows its caption. ToText: it takes the caption's size, keeping its top
// and the edge its alignment leans on. KeepRoom: it keeps its height, and the room its designed
// caption leaves beside the letters, growing from the edge its alignment leans on.
enum class Fit { None, ToText, KeepRoom };

struct Control {
  std::string name;  // as the screen's table names it: "Label2(0)", "Text2(5)"
  Kind kind = Kind::Label;
  std::string parent;                            // the frame it sits in; empty for the client area
  int left = 0, top = 0, width = 0, height = 0;  // a line: from (left, top) by (width, height)
  std::string text;
  Font font;
  Colour fore, back;
  Align align = Align::Left;
  int tabIndex = -1;  // -1: never takes the focus
  Pic picture = Pic::Cheer;
  bool bordered = false;  // pictures: a single-line border
  bool visible = true;    // at load
  bool enabled = true;
  // A locked text box a reader still tabs to: read-only, drawn and clicked as the locked box.
  bool readerStop = false;
  bool cancel = false;  // buttons: Escape presses it, as it leaves any dialog
  // What a screen reader calls it, in both front ends; empty: its own text, or nothing.
  std::string spoken;
  Fit fit = Fit::None;     // labels
  bool surface = false;    // labels painted on the window itself, below every other control
  bool multiLine = false;  // text boxes
  bool locked = false;     // text boxes: shown, never typed into
  bool digits = false;     // text boxes for a number: a phone offers its number pad
  int lineHeight = 0;      // text boxes: the designed line pitch; 0: the face's own
  // Scroll bars: the range and its steps (arrow keys, page keys).
  int min = 0, max = 0, smallChange = 1, largeChange = 1;
};

// A control with its kind, place and size; the rest is set field by field.
inline Control control(std::string name, Kind kind, int left, int top, int width, int height,
                       std::string text = {}) {
  Control c;
  c.name = std::move(name);
  c.kind = kind;
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  c.text = std::move(text);
  return c;
}

struct MenuCommand {
  std::string name;
  std::string caption;
};

struct Form {
  std::string caption;
  int clientWidth = 0, clientHeight = 0;  // twips
  int left = 0, top = 0;                  // designed position
  Colour background;                      // none: the dialog colour
  bool closeButton = false;
  bool taskbarButton = true;
  std::vector<MenuCommand> menu;
  std::vector<Control> controls;
  // What a screen reader calls the window's painted canvas, for a window that has one.
  std::string canvasSpoken;

  // The control of that name; every name a front end asks for is in the table.
  const Control& control(std::string_view name) const;
  // The controls that can take the focus, by tab index.
  std::vector<const Control*> tabOrder() const;
};

}  // namespace layout
