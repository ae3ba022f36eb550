// The window of one screen: a fixed client area laid out in twips, a caption, a colour.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "shell/screens.h"

class QMenuBar;

inline constexpr int kTwipsPerPixel = 15;

// Twips to logical pixels; every layout value of the game is a multiple of 15.
inline int px(double twips) {
  return static_cast<int>(twips / kTwipsPerPixel + (twips < 0 ? -0.5 : 0.5));
}
inline QRect twRect(double left, double top, double width, double height) {
  return QRect(px(left), px(top), px(width), px(height));
}

class FormView : public QWidget {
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
    std::optional<Screen> owner =
        std::nullopt;  // stands in front of this screen, which it belongs to
  };

  FormView(ScreenTable& screens, const Frame& frame);

  std::optional<Screen> owner() const { return frame_.owner; }

  // Paint what the rules hold; called after every handler.
  virtual void refresh() {}

 protected:
  // The client area, below the menu bar if there is one; controls are its children.
  QWidget* client() const { return client_; }
  // Puts a menu bar above the client area; the client area keeps its size.
  void setMenuBar(QMenuBar* bar);
  // Runs a handler of the rules: never two at once.
  void dispatch(const std::function<void()>& handler) { screens_.dispatch(handler); }
  // The close button of a screen that has one.
  virtual void closeRequested() {}

  void closeEvent(QCloseEvent* event) override;

 private:
  ScreenTable& screens_;
  Frame frame_;
  QWidget* client_;
};
