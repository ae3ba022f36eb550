// The pictures compiled into the program: their sizes, backgrounds, palettes and colours.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "qt/pictures_qt.h"

namespace {

struct PictureRow {
  const char* name;
  int width, height;
  QRgb background;
  std::vector<QRgb> others;     // every other colour it is drawn with, and no more
  bool groundAtBottom = false;  // the track's hills run along its whole bottom edge
};

constexpr QRgb kTransparent = 0x00000000;

const PictureRow kPictures[] = {
    {"picCheer", 75, 69, 0xFFFF00FF, {0xFFFFFF00, 0xFFFF8040, 0xFF000000, 0xFFFF0000}},
    {"picOnlooker",
     75,
     69,
     0xFFFF00FF,
     {0xFF808000, 0xFF004040, 0xFF000000, 0xFFFFFFFF, 0xFF00FFFF, 0xFFFF0000}},
    {"picStand", 75, 69, 0xFFFF00FF, {0xFFFFFF00, 0xFFFF8040, 0xFF000000}},
    {"picRunStep", 75, 69, 0xFFFF00FF, {0xFFFFFF00, 0xFFFF8040, 0xFF000000, 0xFF00FFFF}},
    {"picRunStride", 75, 69, 0xFFFF00FF, {0xFFFFFF00, 0xFFFF8040, 0xFF000000, 0xFF00FFFF}},
    {"picFallen", 75, 69, 0xFFFF00FF, {0xFFFFFF00, 0xFFFF8040, 0xFF000000, 0xFF0000FF}},
    {"picDeskBanner",
     222,
     165,
     0xFFFFFF00,
     {0xFF804000, 0xFF00FF80, 0xFFFFFF80, 0xFF800000, 0xFF000000, 0xFFFF0000, 0xFF000080,
      0xFFFF8040, 0xFFFFFFFF}},
    {"picTrack",
     1316,
     76,
     0xFF00FFFF,
     {0xFF008000, 0xFF00FF00, 0xFF00FF80, 0xFFC0C0FF, 0xFF808080, 0xFF000000, 0xFFFFFFFF,
      0xFFFFFF00},
     true},
    {"picTitleIcon", 32, 32, kTransparent, {0xFFFFFF00, 0xFF000000, 0xFF00FF00}},
};

QImage load(const QString& name) {
  return QImage(QStringLiteral(":/pictures/%1.png").arg(name));
}

// Fully transparent pixels count as one colour whatever their RGB.
QRgb colourAt(const QImage& image, int x, int y) {
  const QRgb c = image.pixel(x, y);
  return qAlpha(c) == 0 ? kTransparent : c;
}

std::set<QRgb> coloursOf(const QImage& image) {
  std::set<QRgb> used;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) used.insert(colourAt(image, x, y));
  return used;
}

QString hex(QRgb c) {
  return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

TEST(Pictures, EachHasItsSizePaletteBackgroundAndOnlyItsColours) {
  for (const PictureRow& row : kPictures) {
    SCOPED_TRACE(row.name);
    const QImage image = load(QString::fromLatin1(row.name));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(row.width, row.height));
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    // The corners show the background: nothing is drawn into them.
    const int r = row.width - 1, b = row.height - 1;
    std::vector<std::pair<int, int>> corners = {{0, 0}, {r, 0}};
    if (!row.groundAtBottom) corners.insert(corners.end(), {{0, b}, {r, b}});
    for (auto [x, y] : corners) EXPECT_EQ(colourAt(image, x, y), row.background) << x << "," << y;

    std::set<QRgb> expected(row.others.begin(), row.others.end());
    expected.insert(row.background);
    const std::set<QRgb> used = coloursOf(image);
    for (QRgb c : used) EXPECT_TRUE(expected.count(c)) << "stray colour " << qPrintable(hex(c));
    for (QRgb c : expected) EXPECT_TRUE(used.count(c)) << "unused colour " << qPrintable(hex(c));
  }
}

TEST(Pictures, TheIconIsSixteenColoursAtMostWithAClearSurroundAndAnOpaqueFace) {
  const QImage icon = load(QStringLiteral("picTitleIcon"));
  ASSERT_FALSE(icon.isNull());
  EXPECT_TRUE(icon.hasAlphaChannel());
  EXPECT_LE(icon.colorCount(), 16);
  EXPECT_EQ(qAlpha(icon.pixel(16, 20)), 255);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      EXPECT_TRUE(qAlpha(icon.pixel(x, y)) == 0 || qAlpha(icon.pixel(x, y)) == 255)
          << "half-transparent at " << x << "," << y;
}

TEST(Pictures, DesktopIconsAreTheTitleIconEnlargedByWholeFactors) {
  const QImage icon = load(QStringLiteral("picTitleIcon")).convertToFormat(QImage::Format_ARGB32);
  const QDir icons(QFileInfo(QStringLiteral(__FILE__))
                       .absoluteDir()
                       .filePath(QStringLiteral("../../assets/icons")));
  for (int factor : {1, 2, 4, 8}) {
    const int size = 32 * factor;
    SCOPED_TRACE(size);
    const QImage big(icons.filePath(QStringLiteral("perukina-%1.png").arg(size)));
    ASSERT_FALSE(big.isNull());
    ASSERT_EQ(big.size(), QSize(size, size));
    EXPECT_TRUE(big.hasAlphaChannel());
    int differing = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        if (colourAt(big, x, y) != colourAt(icon, x / factor, y / factor)) ++differing;
    EXPECT_EQ(differing, 0);
  }
}

// A picture drawn for a screen of `ratio` device pixels to one: at whole ratios every picture
// pixel a square of whole pixels; at 1.25 and 1.5 every one-pixel outline as heavy as every
// other, where a plain stretch makes them alternately one and two pixels wide.
TEST(Pictures, DrawnPixelExactAtWholeRatiosAndWithEvenOutlinesBetween) {
  // One-pixel black lines three pixels apart on white, as a picture's outlines are.
  QImage lines(30, 4, QImage::Format_Indexed8);
  lines.setColorTable({0xFFFFFFFF, 0xFF000000});
  for (int y = 0; y < lines.height(); ++y)
    for (int x = 0; x < lines.width(); ++x) lines.setPixel(x, y, x % 3 == 0 ? 1 : 0);
  const QPixmap source = QPixmap::fromImage(lines);
  for (double ratio : {1.0, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    const QImage drawn = drawnPicture(source, lines.size(), ratio).toImage();
    const int k = static_cast<int>(ratio);
    ASSERT_EQ(drawn.size(), lines.size() * k);
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x)
        if ((drawn.pixel(x, y) | 0xFF000000) != lines.color(lines.pixelIndex(x / k, y / k)))
          ++differing;
    EXPECT_EQ(differing, 0);
  }
  for (double ratio : {1.25, 1.5}) {
    SCOPED_TRACE(ratio);
    const QImage drawn = drawnPicture(source, lines.size(), ratio).toImage();
    ASSERT_EQ(drawn.width(), static_cast<int>(std::lround(30 * ratio)));
    const double scale = drawn.width() / 30.0;  // the whole pixels the width came to
    // Each line's ink, summed over the pixels it touches (the next line is two picture pixels
    // away): the same for every line, the line's width at this scale.
    const int y = drawn.height() / 2;
    for (int line = 0; line < 10; ++line) {
      double ink = 0;
      for (int x = static_cast<int>(std::floor(line * 3 * scale));
           x < static_cast<int>(std::ceil((line * 3 + 1) * scale)); ++x)
        ink += 1.0 - qGray(drawn.pixel(x, y)) / 255.0;
      EXPECT_NEAR(ink, scale, 0.02) << "line " << line;
    }
  }
}
