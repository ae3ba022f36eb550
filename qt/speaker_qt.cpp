// The game's spoken lines on the desktop, and the roles of its own widgets.
#include "qt/speaker_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>

#include "qt/screen_window_qt.h"

namespace {
// A new focus is announced by the reader first; a line set at the same moment would be cut
// off by it.
constexpr int kSettleMs = 400;
constexpr int kRetryMs = 50;
constexpr int kKeyQuietMs = 700;
}  // namespace

Speaker::Speaker(Lines lines) : lines_(std::move(lines)) {
  qApp->installEventFilter(this);
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { next(); });
  QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!now || now->objectName() != QLatin1String("StatusLine")) focusMoved_.start();
  });
}

void Speaker::say(const QString& text, bool kept) {
  // With no assistive technology listening nobody hears the line, and moving the focus would
  // only get in the player's way.
  if (text.isEmpty() || !(alwaysSpeak_ || QAccessible::isActive())) return;
  if (!kept) dropPassing();
  queue_.push_back({text, kept});
  if (!holding_ && !timer_.isActive()) timer_.start(0);
}

void Speaker::next() {
  holding_ = false;
  if (queue_.empty()) {
    // All said: the player's focus goes back where it was, if that is still there to use.
    QWidget* now = QApplication::focusWidget();
    if (returnTo_ && now && now->objectName() == QLatin1String("StatusLine") &&
        returnTo_->window() == now->window() && returnTo_->isVisible() && returnTo_->isEnabled()) {
      returnTo_->setFocus(Qt::OtherFocusReason);
    }
    returnTo_ = nullptr;
    return;
  }
  const std::array<QWidget*, 2> targets = lines_();
  QWidget* window = targets[0] ? targets[0]->window() : nullptr;
  if (!window || !window->isVisible() || !window->isActiveWindow()) {
    timer_.start(kRetryMs);
    return;
  }
  // The reader first says whatever the player moved to or typed; the line comes after it, and
  // never takes the focus from under a player's fingers.
  if (focusMoved_.isValid() && focusMoved_.elapsed() < kSettleMs) {
    timer_.start(static_cast<int>(kSettleMs - focusMoved_.elapsed()));
    return;
  }
  if (keyPressed_.isValid() && keyPressed_.elapsed() < kKeyQuietMs) {
    timer_.start(static_cast<int>(kKeyQuietMs - keyPressed_.elapsed()));
    return;
  }
  const Line line = queue_.front();
  queue_.pop_front();
  QWidget* before = QApplication::focusWidget();
  if (before && before->objectName() != QLatin1String("StatusLine")) returnTo_ = before;
  QWidget* target = targets[0]->hasFocus() ? targets[1] : targets[0];
  target->setAccessibleName(line.text);
  target->setFocus(Qt::OtherFocusReason);
  focusMoved_.invalidate();  // moved by the line itself: nothing to wait for
  holding_ = true;
  timer_.start(holdMs(line.text));
}

bool Speaker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) keyPressed_.start();
  return QObject::eventFilter(watched, event);
}

QWidget* makeStatusLine(QWidget* parent) {
  auto* w = new QWidget(parent);
  // The role first: the first accessibility event (a name set) makes the interface for good.
  w->setProperty("perukinaRole", static_cast<int>(QAccessible::StaticText));
  w->setObjectName(QStringLiteral("StatusLine"));
  w->setAccessibleName(QStringLiteral("お知らせ"));
  w->setFocusPolicy(Qt::ClickFocus);
  w->setGeometry(0, 0, 1, 1);
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  return w;
}

namespace {
QAccessibleInterface* gameAccessible(const QString& key, QObject* object) {
  if (key != QLatin1String("QWidget") || !object || !object->isWidgetType()) return nullptr;
  auto* w = static_cast<QWidget*>(object);
  if (auto* view = dynamic_cast<ScreenWindow*>(w)) {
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

void keepAccessibilityBridge() {
  if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  }
}
