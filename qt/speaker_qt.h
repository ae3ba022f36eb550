// The game's spoken lines on the desktop. Qt 6.4 has no announcement call; it sends no event
// when a description changes, and its name-changed event carries the object where Orca 43
// expects the new name, so Orca says nothing. What Orca always says is the object that takes
// the focus. So each window has two status lines: the line becomes the name of the one without
// the focus, and the focus moves to it. Lines are paced so the reader has time to say each one;
// a kept line waits its turn, a passing line gives way to a newer passing one.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <deque>
#include <functional>

class Speaker : public QObject {
 public:
  // Where lines go when their turn comes: the two status lines of the window that speaks now.
  // A line said by a window that has closed since (the race's last finish) goes to the next.
  using Lines = std::function<std::array<QWidget*, 2>()>;
  explicit Speaker(Lines lines);
  // The line goes to one of the two, whichever has not the focus: it takes the line as its
  // name, and the focus.
  void say(const QString& text, bool kept);
  // The window that said them has closed: its passing lines go with it, its kept ones stay.
  void dropPassing() {
    for (auto it = queue_.begin(); it != queue_.end();) it = it->kept ? it + 1 : queue_.erase(it);
  }
  // The lines not yet given to the reader.
  size_t waiting() const { return queue_.size(); }

  // How long a line holds the reader before the next one may take its place: about as long as
  // a voice takes to say it.
  int holdMs(const QString& line) const {
    return static_cast<int>(holdScale_ * (200 + 100 * static_cast<int>(line.size())));
  }
  // For screen tests, which need no real voice's time and have no reader to switch it on.
  void setHoldScale(double scale) { holdScale_ = scale; }
  void setAlwaysSpeak(bool on) { alwaysSpeak_ = on; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void next();

  struct Line {
    QString text;
    bool kept;
  };
  Lines lines_;
  std::deque<Line> queue_;
  QTimer timer_;
  bool holding_ = false;
  double holdScale_ = 1.0;
  bool alwaysSpeak_ = false;
  QElapsedTimer focusMoved_;
  QElapsedTimer keyPressed_;
  QPointer<QWidget> returnTo_;  // the player's focus before the lines took it
};

// A window's status line: no picture, no Tab stop, a label to a screen reader.
QWidget* makeStatusLine(QWidget* parent);

// Roles and names for the game's own widgets: windows as frames and dialogs named by their
// captions, the race as a canvas. Installed once, before any window.
void installAccessibility();

// Qt 6.4 asks the accessibility bus once, at start, whether a screen reader runs, and never
// again: a reader started after the game would find nothing. So the bridge stays connected
// whenever the desktop runs an accessibility bus; with no reader listening it sends next to
// nothing. Called before the application is made.
void keepAccessibilityBridge();
