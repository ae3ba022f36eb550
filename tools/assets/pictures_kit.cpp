// The pixel-art kit: shapes rasterised without antialiasing, outlines grown from masks.
#include "tools/assets/pictures_kit.h"

#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <cstdlib>

namespace pix {

// Here and in the two operators below, pixels are paired by their index in the bit array, so both
// masks must have the same width and height.
Mask Mask::operator|(const Mask& o) const {
  Mask r = *this;
  for (size_t i = 0; i < bits_.size(); ++i) r.bits_[i] = bits_[i] || o.bits_[i];
  return r;
}

Mask Mask::operator&(const Mask& o) const {
  Mask r = *this;
  for (size_t i = 0; i < bits_.size(); ++i) r.bits_[i] = bits_[i] && o.bits_[i];
  return r;
}

Mask Mask::operator-(const Mask& o) const {
  Mask r = *this;
  for (size_t i = 0; i < bits_.size(); ++i) r.bits_[i] = bits_[i] && !o.bits_[i];
  return r;
}

// Each target pixel looks back at its source, and `at` answers false beyond the border: pixels
// pushed off the picture are lost and the strip left behind is empty.
Mask Mask::shifted(int dx, int dy) const {
  Mask r(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) r.set(x, y, at(x - dx, y - dy));
  return r;
}

Mask Mask::grown(bool cross) const {
  Mask r(w_, h_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      // Reads come from this mask and writes go to `r`, so a pixel added in this pass can't spread
      // further in the same pass.
      bool on = at(x, y) || at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1);
      if (!cross)
        on = on || at(x - 1, y - 1) || at(x + 1, y - 1) || at(x - 1, y + 1) || at(x + 1, y + 1);
      r.set(x, y, on);
    }
  return r;
}

Mask Mask::ring(int width) const {
  // Alternating the two growths keeps the corners round instead of square or diamond.
  Mask g = *this;
  // The cross growth comes first. From a single pixel, width 1 gives the 4 side neighbours; width
  // 2 then grows that plus shape to a 5 × 5 square without its corners, 20 pixels once the middle
  // is taken out.
  for (int i = 0; i < width; ++i) g = g.grown(i % 2 == 0);
  return g - *this;
}

// The shifted copy holds at (x, y) what this mask has at (x + dx, y + dy), so the offset also sets
// the thickness: for a row covering 5..10, edge(-3, 0) keeps 5, 6 and 7. Beyond the picture counts
// as outside.
Mask Mask::edge(int dx, int dy) const {
  return *this - shifted(-dx, -dy);
}

Mask Mask::rows(int top, int bottom) const {
  Mask r = *this;
  for (int y = 0; y < h_; ++y)
    if (y < top || y > bottom)
      for (int x = 0; x < w_; ++x) r.set(x, y, false);
  return r;
}

Mask Mask::columns(int left, int right) const {
  Mask r = *this;
  for (int x = 0; x < w_; ++x)
    if (x < left || x > right)
      for (int y = 0; y < h_; ++y) r.set(x, y, false);
  return r;
}

namespace {
// Paints with `draw` in white on black, without antialiasing, and keeps the white pixels.
template <typename Draw>
Mask rasterise(int w, int h, Draw draw) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::black);
  {
    // The inner scope ends the painter, and with it the painting, before the pixels are read back.
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(p);
  }
  Mask m(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m.set(x, y, img.pixel(x, y) == 0xFFFFFFFF);
  return m;
}
}  // namespace

Canvas::Canvas(int width, int height, QRgb background)
    : image_(width, height, QImage::Format_ARGB32) {
  image_.fill(background);
}

Mask Canvas::ellipse(double cx, double cy, double rx, double ry, double degrees) const {
  return rasterise(width(), height(), [&](QPainter& p) {
    // Moving the origin to the centre before rotating makes the ellipse turn about its own middle.
    p.translate(cx, cy);
    p.rotate(degrees);
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), rx, ry);
    p.fillPath(path, Qt::white);
  });
}

Mask Canvas::polygon(std::initializer_list<QPointF> points) const {
  return polygon(QVector<QPointF>(points));
}

Mask Canvas::polygon(const QVector<QPointF>& points) const {
  return rasterise(width(), height(), [&](QPainter& p) {
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    p.fillPath(path, Qt::white);
  });
}

Mask Canvas::stroke(std::initializer_list<QPointF> points, double width) const {
  return stroke(QVector<QPointF>(points), width);
}

Mask Canvas::stroke(const QVector<QPointF>& points, double width) const {
  // The parameter `width` hides the method of that name, hence `this->`.
  return rasterise(this->width(), height(), [&](QPainter& p) {
    // Needs at least one point, as the path starts at the first.
    QPainterPath path(points.front());
    for (int i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    if (points.size() == 1) path.lineTo(points.front());
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    p.fillPath(stroker.createStroke(path), Qt::white);
  });
}

Mask Canvas::rect(int x, int y, int w, int h) const {
  Mask m(width(), height());
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) m.set(i, j);
  return m;
}

void Canvas::fill(const Mask& m, QRgb colour) {
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x)
      if (m.at(x, y)) image_.setPixel(x, y, colour);
}

// The ring paints over whatever is already there, so figures must be built back to front.
void Canvas::part(const Mask& m, QRgb colour, int outline) {
  if (outline > 0) fill(m.ring(outline), kBlack);
  fill(m, colour);
}

void Canvas::outlineAll(QRgb background) {
  // The figure is collected in full before any black is painted. Whatever is drawn after this call
  // gets no extra line.
  Mask figure = none();
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) figure.set(x, y, at(x, y) != background);
  fill(figure.ring(1), kBlack);
}

Mask Canvas::colour(QRgb c) const {
  Mask m = none();
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) m.set(x, y, at(x, y) == c);
  return m;
}

void Canvas::dot(int x, int y, QRgb colour) {
  if (x >= 0 && y >= 0 && x < width() && y < height()) image_.setPixel(x, y, colour);
}

void Canvas::line(int x0, int y0, int x1, int y1, QRgb colour) {
  // Bresenham: one pixel per step along the longer axis.
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  // Keeping dy negative lets one error term serve both axes. From (0, 0) to (3, 1), err starts at
  // 2 and the dots fall on (0, 0), (1, 0), (2, 1), (3, 1).
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    dot(x0, y0, colour);
    // Tested after the dot, so the end point is drawn too and a line with equal ends is one pixel.
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Canvas::stamp(int x, int y, std::initializer_list<const char*> rows,
                   std::initializer_list<std::pair<char, QRgb>> legend) {
  int j = 0;
  for (const char* row : rows) {
    for (int i = 0; row[i]; ++i)
      for (const auto& [c, colour] : legend)
        if (row[i] == c) dot(x + i, y + j, colour);
    ++j;
  }
}

QImage indexed(const QImage& picture, const QVector<QRgb>& palette, const QString& name) {
  QImage out(picture.size(), QImage::Format_Indexed8);
  out.setColorTable(palette);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      QRgb c = picture.pixel(x, y);
      // Fully transparent pixels may carry differing colour bits; folding them into kClear lets
      // one palette entry match them all.
      if (qAlpha(c) == 0) c = kClear;
      const int i = palette.indexOf(c);
      if (i < 0) {
        std::fprintf(stderr, "%s: colour #%08X at %d,%d is not in its palette\n", qPrintable(name),
                     c, x, y);
        std::exit(1);
      }
      out.setPixel(x, y, uint(i));
    }
  return out;
}

// Copies palette indexes, not colours, so the picture must be an indexed one and the colour table
// has to go along. With factor 3, output columns 3..5 all read source column 1.
QImage enlarged(const QImage& picture, int factor) {
  QImage out(picture.width() * factor, picture.height() * factor, picture.format());
  out.setColorTable(picture.colorTable());
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      out.setPixel(x, y, uint(picture.pixelIndex(x / factor, y / factor)));
  return out;
}

}  // namespace pix
