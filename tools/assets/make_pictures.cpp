// Draws the game's nine pictures and the desktop icons and writes them as palette PNGs.
//
// Regenerate everything after changing the drawing code with one command:
//   cmake --build <build folder> --target pictures
// which builds this tool and runs it as `make_pictures <source>/assets`; it writes
// assets/pic*.png and assets/icons/perukina-{32,64,128,256}.png.
// `make_pictures --check <assets folder>` writes nothing and fails when a committed picture
// differs from what the code draws (the test suite runs it, so nobody forgets to regenerate).
// tools/assets/pictures_sheet makes contact sheets to look at the result.
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>
#include <QVector>
#include <cstdio>

#include "tools/assets/pictures_kit.h"
#include "tools/assets/pictures_set.h"

namespace {
using namespace pix;

// One palette for the eight bitmaps, the union of the colours they are drawn with.
const QVector<QRgb> kSharedPalette = {
    kMagenta, kYellow,      kOrange, kBlack,  kRed,  kOlive, kDarkTeal, kWhite,    kCyan, kBlue,
    kBrown,   kSpringGreen, kSkin,   kMaroon, kNavy, kGreen, kLime,     kLavender, kGrey};
// The icon's own small palette; index 0 is the transparent background.
const QVector<QRgb> kIconPalette = {kClear, kYellow, kBlack, kLime};

// Fully transparent pixels are one colour, whatever their RGB.
QRgb colourAt(const QImage& image, int x, int y) {
  const QRgb c = image.pixel(x, y);
  return qAlpha(c) == 0 ? kClear : c;
}

bool same(const QImage& drawn, const QString& path) {
  const QImage stored(path);
  if (stored.isNull() || stored.size() != drawn.size()) {
    std::fprintf(stderr, "%s: missing or of another size\n", qPrintable(path));
    return false;
  }
  int differing = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (colourAt(drawn, x, y) != colourAt(stored, x, y)) ++differing;
  if (differing > 0) {
    std::fprintf(stderr, "%s: %d pixels differ from the drawing code; run the pictures target\n",
                 qPrintable(path), differing);
    return false;
  }
  return true;
}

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
  const bool check = argc == 3 && QByteArray(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: make_pictures [--check] <assets folder>\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[argc - 1]));
  auto put = [check](const QImage& image, const QString& path) {
    return check ? same(image, path) : write(image, path);
  };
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
    ok = put(indexed(e.draw(), kSharedPalette, name), out.filePath(name + ".png")) && ok;
  }

  const QImage icon = indexed(drawTitleIcon(), kIconPalette, QStringLiteral("picTitleIcon"));
  ok = put(icon, out.filePath(QStringLiteral("picTitleIcon.png"))) && ok;
  // The desktop's icon sizes, by whole factors so every pixel stays a sharp square.
  if (!check) out.mkpath(QStringLiteral("icons"));
  for (int factor : {1, 2, 4, 8}) {
    const QString file = QStringLiteral("icons/perukina-%1.png").arg(32 * factor);
    ok = put(enlarged(icon, factor), out.filePath(file)) && ok;
  }
  if (check && ok) std::printf("the pictures in %s are up to date\n", argv[argc - 1]);
  return ok ? 0 : 1;
}
