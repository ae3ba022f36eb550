// The nine pictures, compiled into the program.
#include "qt/pictures_qt.h"

#include <QPainter>
#include <array>

namespace {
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
  static std::array<QPixmap, 9> cache;
  QPixmap& p = cache[static_cast<size_t>(pic)];
  if (p.isNull()) p.load(fileName(pic));
  return p;
}

PictureBox::PictureBox(QWidget* parent, Pic pic, bool bordered)
    : QWidget(parent), pic_(pic), bordered_(bordered) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(Pic pic) {
  if (pic == pic_) return;
  pic_ = pic;
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QRect area = rect();
  if (bordered_) {
    painter.setPen(Qt::black);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    area = area.adjusted(1, 1, -1, -1);
  }
  painter.drawPixmap(area, picture(pic_));
}
