// The game's spoken lines on the desktop. Qt 6.4 has no announcement call, so a line goes
// where Orca reads it unasked: the accessible description of the focused control, whose change
// Orca speaks at once. Lines are paced so the reader has time to say each one; a kept line
// waits its turn, a passing line gives way to a newer passing one.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>

class Speaker : public QObject {
 public:
  Speaker();
  void say(const QString& line, bool kept);
  // The lines not yet given to the reader.
  size_t waiting() const { return queue_.size(); }

  // How long a line holds the reader before the next one may take its place.
  static int holdMs(const QString& line) { return 250 + 140 * static_cast<int>(line.size()); }

 private:
  void next();

  struct Line {
    QString text;
    bool kept;
  };
  std::deque<Line> queue_;
  QTimer timer_;
  bool holding_ = false;
  QPointer<QWidget> focus_;  // the control that carries the line being said
  QString restore_;          // its own description, given back once the reader is done
  QElapsedTimer focusMoved_;
};

// Roles and names for the game's own widgets: windows as frames and dialogs named by their
// captions, the race as a canvas. Installed once, before any window.
void installAccessibility();
