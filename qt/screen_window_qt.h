// The window of one screen: a fixed client area laid out in twips, a caption, a colour.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "core/layout.h"
#include "core/screens.h"

class QMenuBar;
class QPushButton;

inline constexpr int kTwipsPerPixel = 15;

// The factor the whole game is drawn at, on top of the desktop's own scale: 1 unless the
// largest screen would not fit the monitor, and then the largest that fits. Set before the
// first window is made; every window, font and picture is laid out at it.
double gameScale();
void setGameScale(double scale);

// Twips to logical pixels; every layout value of the game is a multiple of 15.
inline int px(double twips) {
  const double v = twips * gameScale() / kTwipsPerPixel;
  return static_cast<int>(v + (v < 0 ? -0.5 : 0.5));
}
inline QRect twRect(double left, double top, double width, double height) {
  return QRect(px(left), px(top), px(width), px(height));
}
inline QRect twRect(const layout::Control& c) {
  return twRect(c.left, c.top, c.width, c.height);
}
inline QColor qColour(layout::Colour c) {
  return c.valid() ? QColor(c.red(), c.green(), c.blue()) : QColor();
}
inline QString qText(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A push button as the description has it: name, place, text, font. It is no dialog default:
// Return presses whichever button has the focus.
QPushButton* layoutButton(QWidget* parent, const layout::Control& c);

// Chains the focus through the window's controls in the description's tab-index order; each
// control is found by its object name, which is its name in the description.
void setLayoutTabOrder(QWidget* window, const layout::Form& form);
// Names each control for a screen reader as the description says it is spoken, found the same
// way; a control the description leaves unspoken keeps what Qt gives it.
void setLayoutNames(QWidget* window, const layout::Form& form);

class ScreenWindow : public QWidget {
 public:
  struct Frame {
    QString caption;
    int clientWidthTw = 0;
    int clientHeightTw = 0;
    int leftTw = 0;  // designed position
    int topTw = 0;
    QColor background;  // invalid: the platform's dialog colour
    bool closeButton = false;
    bool taskbarButton = true;
    // The screen it belongs to and stands in front of.
    std::optional<Screen> owner = std::nullopt;
  };

  ScreenWindow(ScreenTable& screens, const Frame& frame);

  std::optional<Screen> owner() const { return frame_.owner; }
  // Where the frame's corner is designed to be, from the monitor's corner.
  QPoint designedPlace() const { return QPoint(px(frame_.leftTw), px(frame_.topTw)); }
  // The platform placed the window once; from then on it stays where the player puts it.
  bool placed = false;

  // The window's part of a screen's description.
  static Frame frameOf(const layout::Form& form) {
    return {qText(form.caption),      form.clientWidth, form.clientHeight, form.left, form.top,
            qColour(form.background), form.closeButton, form.taskbarButton};
  }

  // Paint what the rules hold; called after every handler.
  virtual void refresh() {}
  // Where the window's spoken lines go: a status bar of its own, made when first needed.
  QWidget* statusBar();

 protected:
  // The client area, below the menu bar if there is one; controls are its children.
  QWidget* client() const { return client_; }
  // Puts a menu bar above the client area; the client area keeps its size.
  void setMenuBar(QMenuBar* bar);
  // Runs a handler of the rules: never two at once.
  void dispatch(const std::function<void()>& handler) { screens_.dispatch(handler); }
  // The close button of a screen that has one.
  virtual void closeRequested() {}
  // Escape, as in any dialog: a screen that closes on it does so and says true.
  virtual bool escapePressed() { return false; }

  void closeEvent(QCloseEvent* event) override;
  // Return and Enter press the focused button; F10 opens and leaves the menu bar.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ScreenTable& screens_;
  Frame frame_;
  QWidget* client_;
  QMenuBar* menuBar_ = nullptr;
  QWidget* statusBar_ = nullptr;
};

// Opens the menu bar as a tap of Alt does, its first command active, or leaves it again.
void toggleMenuBarKeyboard(QMenuBar* bar);
