// The look of the keyboard on every screen.
#include "qt/style_qt.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>

namespace {
// The box's own text colour: it stands out against the box's white and against its frame,
// which the platform draws in a shade of the window's colour (grey, pink, cyan).
QColor textFocusColour(const QPalette& palette) {
  return palette.color(QPalette::Text);
}
}  // namespace

GameStyle::GameStyle() : QProxyStyle() {}

void drawFocusMark(QPainter* painter, const QRect& rect, const QColor& colour) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(Qt::NoPen);
  painter->setBrush(colour);
  const QRect r = rect.normalized();
  painter->drawRect(r.left(), r.top(), r.width(), 2);
  painter->drawRect(r.left(), r.bottom() - 1, r.width(), 2);
  painter->drawRect(r.left(), r.top(), 2, r.height());
  painter->drawRect(r.right() - 1, r.top(), 2, r.height());
  painter->restore();
}

void GameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const {
  switch (element) {
    case PE_FrameFocusRect:
      // Where the platform asks for one, the same mark as a button's.
      drawFocusMark(painter, option->rect, option->palette.color(QPalette::ButtonText));
      return;
    case PE_PanelLineEdit:
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      // A text box with the focus: a ring in its text colour, beside its caret.
      if (option->state & State_HasFocus) {
        drawFocusMark(painter, option->rect, textFocusColour(option->palette));
      }
      return;
    default:
      QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
}

void GameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  if (element == CE_MenuBarItem && (option->state & State_Selected) &&
      (option->state & State_Enabled)) {
    // The desk's commands open no drop-down, so the platform never draws them pressed and
    // the active one looks like all the others; draw it as an open menu's title.
    if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
      QStyleOptionMenuItem active = *item;
      active.state |= State_Sunken;
      QProxyStyle::drawControl(element, &active, painter, widget);
      return;
    }
  }
  QProxyStyle::drawControl(element, option, painter, widget);
  if (element == CE_ShapedFrame && (option->state & State_HasFocus) &&
      qobject_cast<const QAbstractScrollArea*>(widget)) {
    // A text view with the focus: the same ring round the whole box (a caret alone blinks
    // out of sight half the time).
    drawFocusMark(painter, option->rect, textFocusColour(option->palette));
  }
  if (element == CE_PushButton && (option->state & State_HasFocus)) {
    // The platform marks a focused button only after the first Tab, in a shade of the
    // window's colour that vanishes on some of the game's own; this mark is in the button's
    // text colour, on the button's face, from the moment the window opens.
    drawFocusMark(painter, subElementRect(SE_PushButtonFocusRect, option, widget),
                  option->palette.color(QPalette::ButtonText));
  }
}

void GameStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                   QPainter* painter, const QWidget* widget) const {
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  if (control == CC_GroupBox && (option->state & State_HasFocus)) {
    // A frame that takes the focus (a bracket on the desk, read as one line) is marked round
    // its whole box, so a player on the keyboard sees where Tab has gone.
    drawFocusMark(painter, option->rect, option->palette.color(QPalette::WindowText));
  }
  if (control == CC_ScrollBar && (option->state & State_HasFocus)) {
    // The platform shows no focus on a scroll bar at all; mark its thumb, which the keys move.
    const QRect thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
    drawFocusMark(painter, thumb.adjusted(2, 2, -2, -2),
                  option->palette.color(QPalette::ButtonText));
  }
}

int GameStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                           const QWidget* widget) const {
  // A text view's frame two pixels wide, so the whole of its focus ring shows beside the
  // contents rather than one pixel of it.
  if (metric == PM_DefaultFrameWidth && qobject_cast<const QAbstractScrollArea*>(widget)) {
    return std::max(2, QProxyStyle::pixelMetric(metric, option, widget));
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

void GameStyle::polish(QWidget* widget) {
  QProxyStyle::polish(widget);
  // A text view repaints only its contents when the focus comes or goes; its frame, which
  // carries the mark, must repaint too.
  if (qobject_cast<QAbstractScrollArea*>(widget)) widget->installEventFilter(this);
}

void GameStyle::unpolish(QWidget* widget) {
  if (qobject_cast<QAbstractScrollArea*>(widget)) widget->removeEventFilter(this);
  QProxyStyle::unpolish(widget);
}

bool GameStyle::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    if (auto* w = qobject_cast<QWidget*>(watched)) w->update();
  }
  return QProxyStyle::eventFilter(watched, event);
}
