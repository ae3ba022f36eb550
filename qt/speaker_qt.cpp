// The game's spoken lines on the desktop, and the roles of its own widgets.
#include "qt/speaker_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QtGlobal>

#include "qt/screen_window_qt.h"

namespace {
constexpr int kRetryMs = 50;
const char kRole[] = "perukinaRole";
const char kWhole[] = "perukinaReadWhole";

// A group a reader takes as one object: its name, and no children of its own in the tree, so
// flat review (which reads by screen rows) cannot pair its parts with a neighbour's.
class WholeGroup : public QAccessibleWidget {
 public:
  explicit WholeGroup(QWidget* w) : QAccessibleWidget(w, QAccessible::Grouping) {}
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};
}  // namespace

void readAsOne(QWidget* group) {
  group->setProperty(kWhole, true);
}

Speaker::Speaker(Bar bar) : bar_(std::move(bar)) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { next(); });
}

void Speaker::say(const QString& text) {
  // With no assistive technology listening nobody hears the line.
  if (text.isEmpty() || !(alwaysSpeak_ || QAccessible::isActive())) return;
  queue_.push_back(text);
  // Handed over from the event loop, not from inside the handler: a window the handler closes
  // is gone by then, and the line goes to the one it opened.
  if (!timer_.isActive()) timer_.start(0);
}

void Speaker::next() {
  QWidget* bar = queue_.empty() ? nullptr : bar_();
  QWidget* window = bar ? bar->window() : nullptr;
  if (!window || !window->isVisible()) {
    if (!queue_.empty()) timer_.start(kRetryMs);
    return;
  }
  while (!queue_.empty()) {
    const QString text = queue_.front();
    queue_.pop_front();
    given_ << text;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(window, text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
    // The last lines stay in the status bar as well, for the reader's review.
#endif
    // Older lines leave the bar; the newest stay to be read again.
    const QList<QWidget*> lines = bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i + kKeptLines <= lines.size(); ++i) delete lines[i];
    auto* line = new QWidget(bar);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    line->setProperty(kRole, static_cast<int>(QAccessible::StaticText));
#else
    // The role before anything else: the first accessibility event makes the interface.
    line->setProperty(kRole, static_cast<int>(QAccessible::Notification));
#endif
    line->setObjectName(QStringLiteral("SpokenLine"));
    line->setAccessibleName(text);
    line->setFocusPolicy(Qt::NoFocus);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setGeometry(0, 0, 1, 1);
    line->show();  // becoming showing is what Orca 43 speaks
    lastBar_ = bar;
    lastLine_.start();
  }
}

QWidget* makeStatusBar(QWidget* parent) {
  auto* bar = new QWidget(parent);
  bar->setProperty(kRole, static_cast<int>(QAccessible::StatusBar));
  bar->setObjectName(QStringLiteral("StatusBar"));
  bar->setFocusPolicy(Qt::NoFocus);
  bar->setAttribute(Qt::WA_TransparentForMouseEvents);
  bar->setGeometry(0, 0, 1, 1);
  bar->show();
  return bar;
}

namespace {
QAccessibleInterface* gameAccessible(const QString& key, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* w = static_cast<QWidget*>(object);
  // Asked first by the widget's own class, before Qt's interface for it.
  if (w->property(kWhole).toBool()) return new WholeGroup(w);
  if (key != QLatin1String("QWidget")) return nullptr;
  if (auto* view = dynamic_cast<ScreenWindow*>(w)) {
    return new QAccessibleWidget(view, view->owner() ? QAccessible::Dialog : QAccessible::Window);
  }
  const QVariant role = w->property(kRole);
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
