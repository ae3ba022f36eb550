// The screens' descriptions in JSON: what the page builds its windows from.
#include "web/layout_json.h"

#include <cstdio>

using nlohmann::json;

// The macro writes a value missing from its list as the first pair, so a new Face left out here
// would silently reach the page as "PGothic". It must stand in the enum's own namespace for the
// library to find the conversion, which is why Kind and Align have theirs inside layout.
NLOHMANN_JSON_SERIALIZE_ENUM(Face, {{Face::PGothic, "PGothic"},
                                    {Face::PMincho, "PMincho"},
                                    {Face::Gyosho, "Gyosho"},
                                    {Face::TokuGothic, "TokuGothic"},
                                    {Face::Dialog, "Dialog"}})
NLOHMANN_JSON_SERIALIZE_ENUM(Pic, {{Pic::Cheer, "picCheer"},
                                   {Pic::Onlooker, "picOnlooker"},
                                   {Pic::Stand, "picStand"},
                                   {Pic::RunStep, "picRunStep"},
                                   {Pic::RunStride, "picRunStride"},
                                   {Pic::Fallen, "picFallen"},
                                   {Pic::DeskBanner, "picDeskBanner"},
                                   {Pic::Track, "picTrack"},
                                   {Pic::TitleIcon, "picTitleIcon"}})

namespace layout {

NLOHMANN_JSON_SERIALIZE_ENUM(Kind, {{Kind::Label, "label"},
                                    {Kind::Button, "button"},
                                    {Kind::TextBox, "textbox"},
                                    {Kind::Frame, "frame"},
                                    {Kind::Picture, "picture"},
                                    {Kind::Line, "line"},
                                    {Kind::ScrollBar, "scrollbar"},
                                    {Kind::RichText, "richtext"},
                                    {Kind::Canvas, "canvas"}})
NLOHMANN_JSON_SERIALIZE_ENUM(Align, {{Align::Left, "left"},
                                     {Align::Centre, "center"},
                                     {Align::Right, "right"}})

// "#RRGGBB", or null for the platform's own colour.
void to_json(json& j, const Colour& c) {
  if (!c.valid()) {
    j = nullptr;
    return;
  }
  // Room for exactly '#', six hex digits and the ending NUL. The zero padding keeps the length
  // fixed: an rgb of 0xFF gives "#0000FF".
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", c.rgb);
  j = buf;
}

void to_json(json& j, const Font& f) {
  // The style is a set of bits, tested one by one: Bold | Italic gives true, true, false. A braced
  // list whose entries are all pairs starting with a string becomes a JSON object, not an array.
  j = {{"face", f.face},
       {"points", f.points},
       {"bold", (f.style & Bold) != 0},
       {"italic", (f.style & Italic) != 0},
       {"underline", (f.style & Underline) != 0}};
}

void to_json(json& j, const MenuCommand& m) {
  j = {{"name", m.name}, {"caption", m.caption}};
}

void to_json(json& j, const Control& c) {
  // These keys are written for every control, so the page can read them without checking. Kind,
  // font, colours and the like go through the conversions above.
  j = {{"name", c.name},         {"kind", c.kind},       {"parent", c.parent},
       {"left", c.left},         {"top", c.top},         {"width", c.width},
       {"height", c.height},     {"text", c.text},       {"font", c.font},
       {"fore", c.fore},         {"back", c.back},       {"align", c.align},
       {"tabIndex", c.tabIndex}, {"picture", c.picture}, {"bordered", c.bordered},
       {"visible", c.visible},   {"enabled", c.enabled}, {"spoken", c.spoken}};
  // What only some controls have, given only where it is set.
  if (c.fit != Fit::None) j["fit"] = c.fit == Fit::ToText ? "text" : "room";
  // A flag that is off, or a line height of 0, leaves its key out altogether, so a reader has to
  // take a missing key as false or unset.
  if (c.surface) j["surface"] = true;
  if (c.multiLine) j["multiLine"] = true;
  if (c.locked) j["locked"] = true;
  if (c.digits) j["digits"] = true;
  if (c.lineHeight) j["lineHeight"] = c.lineHeight;
  if (c.readerStop) j["readerStop"] = true;
  if (c.cancel) j["cancel"] = true;
  // Decided by kind and not by value, since 0 is a real bound and must still be sent.
  if (c.kind == Kind::ScrollBar) {
    j["min"] = c.min;
    j["max"] = c.max;
  }
}

void to_json(json& j, const Form& f) {
  // A stop kept for a reader (the desk's purse) follows the player's own controls, as the
  // desktop's window places it, so it never takes a window's first focus.
  json order = json::array();
  // Two passes keep the form's order within each group: stops A, purse, B with only purse a
  // readerStop come out as A, B, purse.
  for (const bool readers : {false, true}) {
    for (const Control* c : f.tabOrder())
      if (c->readerStop == readers) order.push_back(c->name);
  }
  j = {{"caption", f.caption},
       {"clientWidth", f.clientWidth},
       {"clientHeight", f.clientHeight},
       {"left", f.left},
       {"top", f.top},
       {"background", f.background},
       {"closeButton", f.closeButton},
       {"menu", f.menu},
       {"canvasSpoken", f.canvasSpoken},
       {"controls", f.controls},
       {"tabOrder", order}};
}

}  // namespace layout

std::string pageText(const json& j) {
  // Indent -1 gives compact text on one line, and false leaves non-ASCII characters as UTF-8. The
  // library's default error handler would throw on invalid UTF-8.
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}
