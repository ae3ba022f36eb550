// The look of the keyboard on every screen: where the focus is, and which menu command is
// active, shown from the moment a window opens.
#pragma once

#include <QProxyStyle>

// The platform's own style with a focus mark that shows on any window colour, on buttons,
// the scroll bar and the text views alike, and the active menu-bar command highlighted while
// the bar is driven by the keyboard.
class GameStyle : public QProxyStyle {
 public:
  GameStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
  void polish(QWidget* widget) override;
  void unpolish(QWidget* widget) override;
  using QProxyStyle::polish;
  using QProxyStyle::unpolish;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Draws the focus mark around a rectangle: two pixels in the colour given, inside it.
void drawFocusMark(QPainter* painter, const QRect& rect, const QColor& colour);
