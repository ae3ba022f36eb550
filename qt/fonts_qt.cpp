// The stand-ins for the game's designed faces.
#include "qt/fonts_qt.h"

#include "qt/screen_window_qt.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
// Each face is a list: later families cover what the first lacks (M PLUS 2 has no full-width
// Latin letters or digits, IPA P Gothic has them all).
QStringList families(Face face) {
  switch (face) {
    case Face::PGothic:
    case Face::Dialog:
      return {"IPAPGothic", "IPAGothic"};
    case Face::PMincho:
      return {"IPAPMincho", "IPAMincho", "IPAPGothic"};
    case Face::Gyosho:
      return {"AoyagiKouzanFontT", "IPAPMincho", "IPAPGothic"};
    case Face::TokuGothic:
      return {"M PLUS 2 Black", "M PLUS 2", "IPAPGothic"};
  }
  return {};
}
}  // namespace

const char* designedName(Face face) {
  switch (face) {
    case Face::PGothic:
      return "ＭＳ Ｐゴシック";
    case Face::PMincho:
      return "ＭＳ Ｐ明朝";
    case Face::Gyosho:
      return "ＤＨＰ行書体";
    case Face::TokuGothic:
      return "ＤＦ特太ゴシック体";
    case Face::Dialog:
      return nullptr;
  }
  return nullptr;
}

void registerGameFonts() {
  // fontconfig knows none of the designed names: this table is the only mapping. Registering
  // it lets rich text that names a face (the help document) find its stand-in too.
  for (Face face : {Face::PGothic, Face::PMincho, Face::Gyosho, Face::TokuGothic}) {
    QFont::insertSubstitutions(QString::fromUtf8(designedName(face)), families(face));
  }
}

QFont gameFont(Face face, double points, unsigned style) {
  QFont font;
  font.setFamilies(families(face));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0 * gameScale()))));
  font.setBold(style & Bold);
  if (face == Face::TokuGothic) font.setWeight(QFont::Black);
  font.setItalic(style & Italic);
  font.setUnderline(style & Underline);
  return font;
}
