// The window of one screen.
#include "qt/screen_window_qt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>

#include "qt/fonts_qt.h"
#include "qt/pictures_qt.h"
#include "qt/speaker_qt.h"
#include "qt/windowhints_qt.h"

namespace {
double scaleOfGame = 1.0;
}

double gameScale() {
  return scaleOfGame;
}
void setGameScale(double scale) {
  scaleOfGame = scale;
}

ScreenWindow::ScreenWindow(ScreenTable& screens, const Frame& frame)
    : QWidget(nullptr), screens_(screens), frame_(frame) {
  Qt::WindowFlags flags = (frame.taskbarButton ? Qt::Window : Qt::Tool) | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
  if (frame.closeButton) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  setWindowFlags(flags);
  setWindowTitle(frame.caption);
  setWindowIcon(QIcon(picture(Pic::TitleIcon)));
  setFont(gameFont(Face::Dialog, 9));

  client_ = new QWidget(this);
  client_->setGeometry(0, 0, px(frame.clientWidthTw), px(frame.clientHeightTw));
  if (frame.background.isValid()) {
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, frame.background);
    // Text drawn on the game's own colour is the layout's, black where it names none, in a
    // dark desktop theme too: the theme's light text would vanish on these backgrounds.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
      pal.setColor(group, QPalette::WindowText, Qt::black);
    }
    client_->setPalette(pal);
    client_->setAutoFillBackground(true);
  }
  setFixedSize(client_->size());
  move(px(frame.leftTw), px(frame.topTw));
  setWindowHints(this, frame.closeButton ? WindowKind::ScreenClosing
                       : frame.owner     ? WindowKind::Owned
                                         : WindowKind::Screen);
}

QWidget* ScreenWindow::statusBar() {
  if (!statusBar_) statusBar_ = makeStatusBar(client_);
  return statusBar_;
}

void ScreenWindow::setMenuBar(QMenuBar* bar) {
  menuBar_ = bar;
  bar->setParent(this);
  const int h = bar->sizeHint().height();
  bar->setGeometry(0, 0, client_->width(), h);
  client_->move(0, h);
  setFixedSize(client_->width(), client_->height() + h);
}

void ScreenWindow::closeEvent(QCloseEvent* event) {
  // A window without a close button ignores the window system's close request, so the game
  // is never left running with no screen open.
  event->ignore();
  if (frame_.closeButton) closeRequested();
}

void ScreenWindow::keyPressEvent(QKeyEvent* event) {
  // Keys reach the window when the focused control has no use for them: a button takes only
  // Space, a text box leaves Return and F10 alone.
  const int key = event->key();
  const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && held == Qt::NoModifier) {
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (button && button->window() == this && button->isEnabled() && button->isVisible()) {
      // A held key presses once, as a held Space does.
      if (!event->isAutoRepeat()) button->click();
      event->accept();
      return;
    }
  }
  if (key == Qt::Key_Escape && held == Qt::NoModifier && isEnabled() &&
      (event->isAutoRepeat() || escapePressed())) {
    event->accept();
    return;
  }
  if (key == Qt::Key_F10 && event->modifiers() == Qt::NoModifier && menuBar_ &&
      menuBar_->isEnabled()) {
    if (!event->isAutoRepeat()) toggleMenuBarKeyboard(menuBar_);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void toggleMenuBarKeyboard(QMenuBar* bar) {
  // The menu bar enters and leaves its keyboard mode on a lone tap of Alt, which it watches
  // for on its window and then on the whole application; hand it one.
  // (A key event of Alt itself reports Alt held whenever it was not held before it.)
  QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(bar->window(), &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(bar->window(), &release);
}

QPushButton* layoutButton(QWidget* parent, const layout::Control& c) {
  auto* b = new QPushButton(qText(c.text), parent);
  b->setObjectName(qText(c.name));
  b->setGeometry(twRect(c));
  b->setFont(gameFont(c.font));
  b->setAutoDefault(false);
  return b;
}

void setLayoutTabOrder(QWidget* window, const layout::Form& form) {
  QWidget* previous = nullptr;
  for (const layout::Control* c : form.tabOrder()) {
    QWidget* w = window->findChild<QWidget*>(qText(c->name));
    if (!w) continue;  // drawn, not a widget of its own
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

void setLayoutNames(QWidget* window, const layout::Form& form) {
  for (const layout::Control& c : form.controls) {
    if (c.spoken.empty()) continue;
    if (QWidget* w = window->findChild<QWidget*>(qText(c.name)))
      w->setAccessibleName(qText(c.spoken));
  }
}
