// The nine pictures, compiled into the program, and a picture control that shows one.
#pragma once

#include <QPixmap>
#include <QWidget>

#include "core/layout.h"

const QPixmap& picture(Pic pic);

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
};
