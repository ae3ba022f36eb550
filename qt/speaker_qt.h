// The game's spoken lines on the desktop, handed to the screen reader without ever moving the
// focus: a player's keys always land where the player put them.
//
// Qt 6.8 and newer send each line as an announcement, which Orca 48 speaks as it comes. Qt 6.4
// has no announcement; what Orca 43 speaks with no focus change is a notification that
// becomes showing, and inside a status bar it says the line alone, without a role. So each
// window has a status bar, and each line is a new notification in it: a new object each time,
// whose name the reader has never seen before, so two equal lines in a row are both spoken and
// no earlier name comes with it. The reader queues the lines and paces them by its own voice;
// a key the player presses silences what is queued, as the reader does for any application.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

class QLineEdit;

class Speaker : public QObject {
 public:
  // The status bar of the window that speaks now (made on first use), or null. A line said by
  // a window that closes in the same moment (the race's last finish) goes to the next one.
  using Bar = std::function<QWidget*()>;
  explicit Speaker(Bar bar);
  void say(const QString& text);
  // Lines said but not yet handed to the reader: no window could take them yet.
  size_t waiting() const { return queue_.size(); }
  // Every line handed to the reader, in order.
  const QStringList& given() const { return given_; }
  // For screen tests, which have no reader to switch the accessibility bridge on.
  void setAlwaysSpeak(bool on) { alwaysSpeak_ = on; }
  // Whether `window` got a line in the last `ms` milliseconds: the reader may not have read it
  // yet, and reads it from the object, which must still be there when it asks.
  bool gaveLately(const QWidget* window, int ms) const {
    return lastBar_ && lastBar_->window() == window && lastLine_.elapsed() < ms;
  }

  // How many of a window's last lines stay in its status bar for the reader's review.
  static constexpr int kKeptLines = 8;

 private:
  void next();

  Bar bar_;
  std::deque<QString> queue_;
  QStringList given_;
  QPointer<QWidget> lastBar_;
  QElapsedTimer lastLine_;
  QTimer timer_;
  bool alwaysSpeak_ = false;
};

// A window's status bar for its spoken lines: no picture, no Tab stop.
QWidget* makeStatusBar(QWidget* parent);

// A group a reader hears as its name alone, its parts kept out of the accessibility tree.
void readAsOne(QWidget* group);

// A widget for the eye alone, out of the reader's view: what it shows a reader hears from
// another object of its own (the purse's Tab stop), so flat review does not read it twice.
void forTheEyeOnly(QWidget* w);

// A typed box a reader hears whole when it comes back to it. Qt's own interface for a line
// edit answers every attribute run as empty (it starts and ends at the offset asked), and Orca
// 43 ends the focused box's line where the last run ends: one character short, "100" for
// 1000. Ours answers the whole text as one run, the rest as Qt's does.
void readTextWhole(QLineEdit* box);

// Roles and names for the game's own widgets: windows as frames and dialogs named by their
// captions, the race as a canvas. Installed once, before any window.
void installAccessibility();

// Qt 6.4 asks the accessibility bus once, at start, whether a screen reader runs, and never
// again: a reader started after the game would find nothing. So the bridge stays connected
// whenever the desktop runs an accessibility bus; with no reader listening it sends next to
// nothing. Called before the application is made.
void keepAccessibilityBridge();
