// The stand-ins for the game's designed faces, on Debian's free Japanese fonts.
#pragma once

#include <QFont>

#include "core/layout.h"

// The face's name in the game's own layouts ("ＭＳ Ｐゴシック" ...); none for Dialog.
const char* designedName(Face face);

// Registers the stand-ins under the designed names; call once after the application exists.
void registerGameFonts();

// A face at a size in points as the layouts give it (drawn at 96 dots per inch, so 12 pt is
// 16 logical pixels whatever the display claims).
QFont gameFont(Face face, double points, unsigned style = Regular);
inline QFont gameFont(const layout::Font& f) {
  return gameFont(f.face, f.points, f.style);
}
