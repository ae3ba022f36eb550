// Draws the game's nine pictures and the desktop icons and writes them as palette PNGs.
//
// Regenerate everything after changing the drawing code with one command:
//   cmake --build <build folder> --target pictures
// which builds this tool and runs it as `make_pictures <source>/assets`; it writes
// assets/pic*.png and assets/icons/perukina-{32,64,128,256}.png.
#include <QDir>
#include <QImage>
#include <QString>
#include <QVector>
#include <cstdio>

#include "tools/pictures_kit.h"
#include "tools/pictures_set.h"

namespace {
using namespace pix;

// One palette for the eight bitmaps, the union of the colours they are drawn with.
const QVector<QRgb> kSharedPalette = {
    kMagenta, kYellow,      kOrange, kBlack,  kRed,  kOlive, kDarkTeal, kWhite,    kCyan, kBlue,
    kBrown,   kSpringGreen, kSkin,   kMaroon, kNavy, kGreen, kLime,     kLavender, kGrey};
// The icon's own small palette; index 0 is the transparent background.
const QVector<QRgb> kIconPalette = {kClear, kYellow, kBlack, kLime};

bool write(const QImage& image, const QString& path) {
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures <assets folder>\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  struct Entry {
    const char* name;
    QImage (*draw)();
  };
  const Entry bitmaps[] = {
      {"picCheer", drawCheer},           {"picOnlooker", drawOnlooker},   {"picStand", drawStand},
      {"picRunStep", drawRunStep},       {"picRunStride", drawRunStride}, {"picFallen", drawFallen},
      {"picDeskBanner", drawDeskBanner}, {"picTrack", drawTrack},
  };
  bool ok = true;
  for (const Entry& e : bitmaps) {
    const QString name = QString::fromLatin1(e.name);
    ok = write(indexed(e.draw(), kSharedPalette, name), out.filePath(name + ".png")) && ok;
  }

  const QImage icon = indexed(drawTitleIcon(), kIconPalette, QStringLiteral("picTitleIcon"));
  ok = write(icon, out.filePath(QStringLiteral("picTitleIcon.png"))) && ok;
  // The desktop's icon sizes, by whole factors so every pixel stays a sharp square.
  out.mkpath(QStringLiteral("icons"));
  for (int factor : {1, 2, 4, 8}) {
    const QString file = QStringLiteral("icons/perukina-%1.png").arg(32 * factor);
    ok = write(enlarged(icon, factor), out.filePath(file)) && ok;
  }
  return ok ? 0 : 1;
}
