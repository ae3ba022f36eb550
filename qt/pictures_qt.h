// The nine pictures, compiled into the program, and a picture control that shows one.
#pragma once

#include <QPixmap>
#include <QWidget>

#include "core/layout.h"

const QPixmap& picture(Pic pic);

// A picture made ready to draw at `size` logical pixels on a screen of `ratio` device pixels
// to one. Where the game is drawn at a whole multiple, each pixel of the picture is a square
// of whole pixels, pixel-exact. At a fraction (1.25, 1.5) a plain stretch would draw its
// outlines alternately one and two pixels wide; it is stretched to the whole multiple above
// and then reduced smoothly, so every outline keeps one width.
QPixmap drawnPicture(const QPixmap& picture, QSize size, qreal ratio);

// A picture stretched to the control, without smoothing so the pixel art stays crisp.
class PictureBox : public QWidget {
 public:
  PictureBox(QWidget* parent, Pic pic, bool bordered);
  void setPicture(Pic pic);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Pic pic_;
  bool bordered_;
  QPixmap drawn_;
};
