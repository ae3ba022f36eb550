// The stand-ins for the game's designed faces.
#include "shell/fonts_qt.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>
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

void registerGameFonts() {
  static const char* const files[] = {
      "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
      "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
      "/usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf",
      "/usr/share/fonts/truetype/aoyagi-kouzan-t/AoyagiKouzanT.ttf",
      "/usr/share/fonts/opentype/mplus/Mplus2-Black.otf",
  };
  for (const char* f : files) {
    if (QFile::exists(f)) QFontDatabase::addApplicationFont(f);
  }
}

QFont gameFont(Face face, double points, unsigned style) {
  QFont font;
  font.setFamilies(families(face));
  font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
  font.setBold(style & Bold);
  if (face == Face::TokuGothic) font.setWeight(QFont::Black);
  font.setItalic(style & Italic);
  font.setUnderline(style & Underline);
  return font;
}
