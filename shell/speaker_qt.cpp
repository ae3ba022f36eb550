// The game's spoken lines on the desktop, and the roles of its own widgets.
#include "shell/speaker_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>

#include "shell/formview_qt.h"

namespace {
// A new focus is announced by the reader first; a line set at the same moment would be cut
// off by it.
constexpr int kSettleMs = 400;
// How soon next looks again while no active window holds the focus; the queue waits unchanged.
constexpr int kRetryMs = 50;
}  // namespace

Speaker::Speaker() {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { next(); });
  QObject::connect(qApp, &QApplication::focusChanged, this, [this] { focusMoved_.start(); });
}

// A line that is not kept replaces the waiting ones of its sort, while kept lines stay in order.
// The line being held has already left the queue and is not cut short.
void Speaker::say(const QString& line, bool kept) {
  if (line.isEmpty()) return;
  if (!kept) {
    for (auto it = queue_.begin(); it != queue_.end();) {
      it = it->kept ? it + 1 : queue_.erase(it);
    }
  }
  queue_.push_back({line, kept});
  if (!holding_ && !timer_.isActive()) timer_.start(0);
}

// Speaks by lending a line to the focused widget as its accessible description. The timer calls
// this again after each hold, to put up the next line or give the widget its own description back.
void Speaker::next() {
  holding_ = false;
  QWidget* w = QApplication::focusWidget();
  if (focus_ && focus_ != w) {
    focus_->setAccessibleDescription(restore_);
    focus_ = nullptr;
  }
  if (queue_.empty()) {
    if (focus_) focus_->setAccessibleDescription(restore_);
    focus_ = nullptr;
    return;
  }
  if (!w || !w->window()->isActiveWindow()) {
    timer_.start(kRetryMs);
    return;
  }
  // If the focus moved 150 ms ago, this waits the remaining 250.
  if (focusMoved_.isValid() && focusMoved_.elapsed() < kSettleMs) {
    timer_.start(static_cast<int>(kSettleMs - focusMoved_.elapsed()));
    return;
  }
  // Saved only on a change of widget; otherwise the previous spoken line would be taken for the
  // widget's own description.
  if (w != focus_) {
    restore_ = w->accessibleDescription();
    focus_ = w;
  }
  const Line line = queue_.front();
  queue_.pop_front();
  holding_ = true;
  w->setAccessibleDescription(line.text);
  timer_.start(holdMs(line.text));
}

namespace {
// Qt asks by class name and then by base class, so a null answer leaves the widget to Qt's own
// handling.
QAccessibleInterface* gameAccessible(const QString& key, QObject* object) {
  if (key != QLatin1String("QWidget") || !object || !object->isWidgetType()) return nullptr;
  auto* w = static_cast<QWidget*>(object);
  if (auto* view = dynamic_cast<FormView*>(w)) {
    return new QAccessibleWidget(view, view->owner() ? QAccessible::Dialog : QAccessible::Window);
  }
  const QVariant role = w->property("perukinaRole");
  if (role.isValid()) return new QAccessibleWidget(w, static_cast<QAccessible::Role>(role.toInt()));
  return nullptr;
}
}  // namespace

void installAccessibility() {
  QAccessible::installFactory(gameAccessible);
}
