// The nine pictures, compiled into the program.
#include "qt/pictures_qt.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "qt/screen_window_qt.h"

namespace {
// Loads each built-in picture on first use and scales it for the screen. A PictureBox paints from
// its own scaled copy, which it remakes through drawnPicture when the size or pixel ratio changes
// or setPicture has emptied it. drawnPicture stretches by nearest neighbour, and follows that with
// an averaging reduction when the total scale is not whole.
const char* fileName(Pic pic) {
  switch (pic) {
    case Pic::Cheer:
      return ":/pictures/picCheer.png";
    case Pic::Onlooker:
      return ":/pictures/picOnlooker.png";
    case Pic::Stand:
      return ":/pictures/picStand.png";
    case Pic::RunStep:
      return ":/pictures/picRunStep.png";
    case Pic::RunStride:
      return ":/pictures/picRunStride.png";
    case Pic::Fallen:
      return ":/pictures/picFallen.png";
    case Pic::DeskBanner:
      return ":/pictures/picDeskBanner.png";
    case Pic::Track:
      return ":/pictures/picTrack.png";
    case Pic::TitleIcon:
      return ":/pictures/picTitleIcon.png";
  }
  return "";
}
}  // namespace

const QPixmap& picture(Pic pic) {
  // The enum value is the index, so values must stay within 0 to 8 and the array must grow with
  // another picture. Being static, it keeps returned references valid.
  static std::array<QPixmap, 9> cache;
  QPixmap& p = cache[static_cast<size_t>(pic)];
  if (p.isNull()) p.load(fileName(pic));
  return p;
}

namespace {
// Nearest-neighbour stretch, sampling each target pixel's centre.
QImage stretchedImage(const QImage& picture, QSize size) {
  // Both formats hold 32 bits a pixel, which the QRgb row pointers rely on. Premultiplied alpha
  // also lets reducedImage average channels separately without transparent pixels tinting the
  // edges.
  const QImage::Format format =
      picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  const QImage src = picture.convertToFormat(format);
  QImage out(size, format);
  const int sw = src.width(), sh = src.height(), dw = size.width(), dh = size.height();
  std::vector<int> column(dw);
  // Doubling keeps the half-pixel centre in integers: 2 source pixels over 3 targets give columns
  // 0, 1, 1. The result stays below sw.
  for (int x = 0; x < dw; ++x) column[x] = static_cast<int>((2LL * x + 1) * sw / (2LL * dw));
  for (int y = 0; y < dh; ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(
        src.constScanLine(static_cast<int>((2LL * y + 1) * sh / (2LL * dh))));
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < dw; ++x) to[x] = from[column[x]];
  }
  return out;
}

// Each target pixel the average of the source area it covers, each source pixel weighted by
// how much of it lies inside: every line keeps all its ink, spread over the pixels it covers.
QImage reducedImage(const QImage& src, QSize size) {
  const int sw = src.width(), sh = src.height(), dw = size.width(), dh = size.height();
  // The weights of the source pixels in each target pixel, along one axis.
  struct Share {
    int from;
    double weight;
  };
  auto shares = [](int from, int to) {
    std::vector<std::vector<Share>> out(to);
    const double step = static_cast<double>(from) / to;
    for (int t = 0; t < to; ++t) {
      // Going from 3 pixels to 2, step is 1.5: target 0 takes pixel 0 at 2/3 and pixel 1 at 1/3.
      // Dividing by step makes the weights add up to 1, so brightness is kept.
      const double a = t * step, b = (t + 1) * step;
      for (int f = static_cast<int>(a); f < from && f < b; ++f) {
        const double w = std::min<double>(f + 1, b) - std::max<double>(f, a);
        if (w > 1e-9) out[t].push_back({f, w / step});
      }
    }
    return out;
  };
  const auto columns = shares(sw, dw), rows = shares(sh, dh);
  QImage out(size, src.format());
  // Source rows are blended into this one line first, then its columns, so each axis needs only
  // its own weights.
  std::vector<double> line(static_cast<size_t>(sw) * 4);
  for (int y = 0; y < dh; ++y) {
    std::fill(line.begin(), line.end(), 0.0);
    for (const Share& r : rows[y]) {
      const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(r.from));
      for (int x = 0; x < sw; ++x) {
        line[x * 4 + 0] += qRed(from[x]) * r.weight;
        line[x * 4 + 1] += qGreen(from[x]) * r.weight;
        line[x * 4 + 2] += qBlue(from[x]) * r.weight;
        line[x * 4 + 3] += qAlpha(from[x]) * r.weight;
      }
    }
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < dw; ++x) {
      double c[4] = {0, 0, 0, 0};
      for (const Share& s : columns[x])
        for (int i = 0; i < 4; ++i) c[i] += line[s.from * 4 + i] * s.weight;
      auto byte = [](double v) { return static_cast<int>(std::clamp(v + 0.5, 0.0, 255.0)); };
      to[x] = qRgba(byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3]));
    }
  }
  return out;
}

bool whole(double factor) {
  return std::abs(factor - std::round(factor)) < 1e-6;
}
}  // namespace

QPixmap drawnPicture(const QPixmap& picture, QSize size, qreal ratio) {
  if (picture.isNull() || size.isEmpty()) return {};
  const QSize device(static_cast<int>(std::lround(size.width() * ratio)),
                     static_cast<int>(std::lround(size.height() * ratio)));
  QImage out;
  if (whole(ratio * gameScale())) {
    out = stretchedImage(picture.toImage(), device);
  } else {
    // The smallest whole multiple of the picture that covers the target: 32 pixels drawn on 50 are
    // stretched to 64, then reduced to 50.
    const auto above = [](int to, int from) {
      return from * std::max(1, static_cast<int>(std::ceil(static_cast<double>(to) / from)));
    };
    const QSize big(above(device.width(), picture.width()),
                    above(device.height(), picture.height()));
    out = reducedImage(stretchedImage(picture.toImage(), big), device);
  }
  QPixmap p = QPixmap::fromImage(std::move(out));
  p.setDevicePixelRatio(ratio);
  return p;
}

PictureBox::PictureBox(QWidget* parent, Pic pic, bool bordered)
    : QWidget(parent), pic_(pic), bordered_(bordered) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(Pic pic) {
  if (pic == pic_) return;
  pic_ = pic;
  // The size and ratio checks in paintEvent cannot notice a different picture; an empty copy fails
  // them.
  drawn_ = QPixmap();
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect area = rect();
  if (bordered_) {
    painter.setPen(Qt::black);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the trim.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    area = area.adjusted(1, 1, -1, -1);
  }
  const qreal ratio = devicePixelRatioF();
  // Rounding absorbs fractional ratios: 33 logical pixels at 1.25 become 41 device pixels, which
  // read back as 32.8 and still match 33.
  if (drawn_.deviceIndependentSize().toSize() != area.size() || drawn_.devicePixelRatio() != ratio)
    drawn_ = drawnPicture(picture(pic_), area.size(), ratio);
  if (!drawn_.isNull()) painter.drawPixmap(area.topLeft(), drawn_);
}
