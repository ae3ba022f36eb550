// A small pixel-art kit for drawing the game's pictures: masks, outlined parts, palettes.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QVector>
#include <initializer_list>
#include <vector>

namespace pix {

// The colours the pictures are drawn with.
constexpr QRgb kMagenta = 0xFFFF00FF;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kOrange = 0xFFFF8040;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kOlive = 0xFF808000;
constexpr QRgb kDarkTeal = 0xFF004040;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kCyan = 0xFF00FFFF;
constexpr QRgb kBlue = 0xFF0000FF;
constexpr QRgb kBrown = 0xFF804000;
constexpr QRgb kSpringGreen = 0xFF00FF80;
constexpr QRgb kSkin = 0xFFFFFF80;
constexpr QRgb kMaroon = 0xFF800000;
constexpr QRgb kNavy = 0xFF000080;
constexpr QRgb kGreen = 0xFF008000;
constexpr QRgb kLime = 0xFF00FF00;
constexpr QRgb kLavender = 0xFFC0C0FF;
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kClear = 0x00000000;

// Which pixels of a picture a shape covers.
class Mask {
 public:
  Mask(int width, int height) : w_(width), h_(height), bits_(size_t(width) * height, 0) {}
  int width() const { return w_; }
  int height() const { return h_; }
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < w_ && y < h_ && bits_[size_t(y) * w_ + x];
  }
  void set(int x, int y, bool on = true) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) bits_[size_t(y) * w_ + x] = on;
  }

  Mask operator|(const Mask& o) const;
  Mask operator&(const Mask& o) const;
  Mask operator-(const Mask& o) const;
  Mask shifted(int dx, int dy) const;
  // Grows by one pixel to the four sides (cross = true) or to all eight neighbours.
  Mask grown(bool cross) const;
  // The pixels just outside the mask, `width` pixels wide, with rounded corners.
  Mask ring(int width) const;
  // The pixels of the mask whose neighbour at (dx, dy) lies outside: the edge facing that way.
  Mask edge(int dx, int dy) const;
  Mask rows(int top, int bottom) const;     // only rows top..bottom
  Mask columns(int left, int right) const;  // only columns left..right

 private:
  int w_, h_;
  std::vector<unsigned char> bits_;
};

// A picture being drawn: full-colour pixels without antialiasing.
class Canvas {
 public:
  Canvas(int width, int height, QRgb background);
  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  const QImage& image() const { return image_; }
  QRgb at(int x, int y) const { return image_.pixel(x, y); }

  // Mask makers, in picture pixels; (x, y) of a pixel's centre is (x + 0.5, y + 0.5).
  Mask ellipse(double cx, double cy, double rx, double ry, double degrees = 0) const;
  Mask polygon(std::initializer_list<QPointF> points) const;
  Mask polygon(const QVector<QPointF>& points) const;
  // A thick line through the points with round ends and joints: limbs, poles, strokes.
  Mask stroke(std::initializer_list<QPointF> points, double width) const;
  Mask stroke(const QVector<QPointF>& points, double width) const;
  Mask rect(int x, int y, int w, int h) const;
  Mask none() const { return Mask(width(), height()); }

  void fill(const Mask& m, QRgb colour);
  // A part of a figure: its outline ring in black, then its fill on top.
  void part(const Mask& m, QRgb colour, int outline = 1);
  // Everything that is not `background` gets one more pixel of black around it, so a
  // figure's silhouette is drawn heavier than the lines inside it.
  void outlineAll(QRgb background);
  Mask colour(QRgb c) const;  // the pixels of one colour
  void dot(int x, int y, QRgb colour);
  void line(int x0, int y0, int x1, int y1, QRgb colour);
  // Stamps a small pixel map: each character of `rows` picks a colour from `legend`
  // (pairs of character and colour); characters not in it leave the pixel alone.
  void stamp(int x, int y, std::initializer_list<const char*> rows,
             std::initializer_list<std::pair<char, QRgb>> legend);

 private:
  QImage image_;
};

// The picture as an 8-bit palette image over exactly `palette`; every pixel's colour
// must be one of its entries, or the program stops with the stray colour named.
QImage indexed(const QImage& picture, const QVector<QRgb>& palette, const QString& name);
// Enlarges by a whole factor, each pixel becoming a factor × factor block.
QImage enlarged(const QImage& picture, int factor);

}  // namespace pix
