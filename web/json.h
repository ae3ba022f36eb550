// Just enough JSON for handing the screens' descriptions and state to the page.
#pragma once

#include <cstdio>
#include <string>

#include "extras/rtfreader.h"
#include "shell/layout.h"

namespace json {

// Walks the bytes as unsigned char: held as signed char, a byte of 0x80 or more would be negative,
// pass the test for control characters and be escaped. As it is, multi-byte text goes through
// unchanged.
inline std::string quote(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Seventeen significant digits bring back the same double when read: 12 gives 12, 10.5 gives 10.5,
// 0.1 gives 0.10000000000000001. The value must be finite, as JSON has no form for infinity or
// NaN.
inline std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Gathers members as text in the order they are added; str() puts the braces round them, and with
// none added gives {}. A repeated key is not noticed: both members are written.
class Object {
 public:
  // The value must already be JSON, such as another Object's str() or an array; only the key is
  // escaped here. An empty body means the first member, which takes no comma.
  void raw(const std::string& key, const std::string& value) {
    body_ += (body_.empty() ? "" : ",") + quote(key) + ":" + value;
  }
  void string(const std::string& key, const std::string& v) { raw(key, quote(v)); }
  void number(const std::string& key, double v) { raw(key, num(v)); }
  void boolean(const std::string& key, bool v) { raw(key, v ? "true" : "false"); }
  std::string str() const { return "{" + body_ + "}"; }

 private:
  std::string body_;
};

// Dialog leaves the switch for the last return, which also answers for a value outside the
// enumeration.
inline const char* faceName(Face f) {
  switch (f) {
    case Face::PGothic:
      return "PGothic";
    case Face::PMincho:
      return "PMincho";
    case Face::Gyosho:
      return "Gyosho";
    case Face::TokuGothic:
      return "TokuGothic";
    case Face::Dialog:
      break;
  }
  return "Dialog";
}

inline const char* kindName(layout::Kind k) {
  using layout::Kind;
  switch (k) {
    case Kind::Label:
      return "label";
    case Kind::Button:
      return "button";
    case Kind::TextBox:
      return "textbox";
    case Kind::Frame:
      return "frame";
    case Kind::Picture:
      return "picture";
    case Kind::Line:
      return "line";
    case Kind::ScrollBar:
      return "scrollbar";
    case Kind::RichText:
      return "richtext";
    case Kind::Canvas:
      break;
  }
  return "canvas";
}

inline const char* picName(Pic p) {
  // Indexed by the value of Pic, so the order here must match the enumeration's, and a new picture
  // needs its name at the same position. There is no range check.
  static const char* const names[] = {"picCheer",      "picOnlooker",  "picStand",
                                      "picRunStep",    "picRunStride", "picFallen",
                                      "picDeskBanner", "picTrack",     "picTitleIcon"};
  return names[static_cast<int>(p)];
}

// Gives a complete JSON value, its quotes included, or null for a colour that is not set, so it
// goes in through raw(); string() would quote it twice. An rgb of 0x0000FF gives "#0000FF", zeros
// kept.
inline std::string colour(layout::Colour c) {
  if (!c.valid()) return "null";
  char buf[16];
  std::snprintf(buf, sizeof buf, "\"#%06X\"", c.rgb);
  return buf;
}

inline std::string font(const layout::Font& f) {
  Object o;
  o.string("face", faceName(f.face));
  o.number("points", f.points);
  // The style is a set of bits; whatever the mask leaves turns into true or false.
  o.boolean("bold", f.style & Bold);
  o.boolean("italic", f.style & Italic);
  o.boolean("underline", f.style & Underline);
  return o.str();
}

// The arrays are joined by hand, since Object makes only braces. Controls keep the form's own
// order; tabOrder is a separate list of their names.
inline std::string form(const layout::Form& f) {
  Object o;
  o.string("caption", f.caption);
  o.number("clientWidth", f.clientWidth);
  o.number("clientHeight", f.clientHeight);
  o.number("left", f.left);
  o.number("top", f.top);
  o.raw("background", colour(f.background));
  o.boolean("closeButton", f.closeButton);
  std::string menu = "[";
  for (size_t i = 0; i < f.menu.size(); ++i) {
    Object m;
    m.string("name", f.menu[i].name);
    m.string("caption", f.menu[i].caption);
    menu += (i ? "," : "") + m.str();
  }
  o.raw("menu", menu + "]");
  std::string controls = "[";
  bool first = true;
  for (const layout::Control& c : f.controls) {
    Object m;
    m.string("name", c.name);
    m.string("kind", kindName(c.kind));
    m.string("parent", c.parent);
    m.number("left", c.left);
    m.number("top", c.top);
    m.number("width", c.width);
    m.number("height", c.height);
    m.string("text", c.text);
    m.raw("font", font(c.font));
    m.raw("fore", colour(c.fore));
    m.raw("back", colour(c.back));
    m.string("align", c.align == layout::Align::Centre  ? "center"
                      : c.align == layout::Align::Right ? "right"
                                                        : "left");
    m.number("tabIndex", c.tabIndex);
    // Written for every kind of control, so even a label's picture must be a value picName can
    // index.
    m.string("picture", picName(c.picture));
    m.boolean("bordered", c.bordered);
    m.boolean("visible", c.visible);
    m.boolean("enabled", c.enabled);
    controls += (first ? "" : ",") + m.str();
    first = false;
  }
  o.raw("controls", controls + "]");
  std::string order = "[";
  first = true;
  for (const layout::Control* c : f.tabOrder()) {
    order += (first ? "" : ",") + quote(c->name);
    first = false;
  }
  o.raw("tabOrder", order + "]");
  return o.str();
}

// The help document as the reader gives it: paragraphs of runs, each with its face, size,
// style and colour.
inline std::string document(const rtf::Document& doc) {
  // Faces and colours are looked up in the document's own tables, hence the capture.
  auto format = [&doc](const rtf::Format& f) {
    Object o;
    o.string("face", doc.faceName(f));
    // Dividing by 2.0 keeps the half: 21 half-points are 10.5 points.
    o.number("points", f.halfPoints / 2.0);
    o.boolean("bold", f.bold);
    o.boolean("italic", f.italic);
    std::string colour = "null";
    // An index outside the table, or an entry marked automatic, leaves the colour null.
    if (f.colour >= 0 && f.colour < static_cast<int>(doc.colours.size()) &&
        !doc.colours[f.colour].automatic) {
      const rtf::Colour& c = doc.colours[f.colour];
      // The local string hides the function of the same name, so the call needs its namespace. Red
      // 0x12, green 0x34 and blue 0x56 pack to 0x123456.
      colour = json::colour({c.red << 16 | c.green << 8 | c.blue});
    }
    o.raw("colour", colour);
    return o.str();
  };
  std::string out = "[";
  for (size_t p = 0; p < doc.paragraphs.size(); ++p) {
    const rtf::Paragraph& para = doc.paragraphs[p];
    Object po;
    // The mark's format is written even when the paragraph has no runs, so an empty line still
    // carries a face and size.
    po.raw("mark", format(para.mark));
    std::string runs = "[";
    for (size_t r = 0; r < para.runs.size(); ++r) {
      Object ro;
      ro.string("text", para.runs[r].text);
      ro.raw("format", format(para.runs[r].format));
      runs += (r ? "," : "") + ro.str();
    }
    po.raw("runs", runs + "]");
    out += (p ? "," : "") + po.str();
  }
  return out + "]";
}

}  // namespace json
