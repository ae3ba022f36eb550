// The game's spoken lines on the desktop, and the roles of its own widgets.
#include "qt/speaker_qt.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QtGlobal>

#include "qt/screen_window_qt.h"

namespace {
constexpr int kRetryMs = 50;
const char kRole[] = "perukinaRole";
const char kWhole[] = "perukinaReadWhole";
const char kWholeText[] = "perukinaReadTextWhole";
const char kEyeOnly[] = "perukinaForTheEyeOnly";

// A group a reader takes as one object: its name, and no children of its own in the tree, so
// flat review (which reads by screen rows) cannot pair its parts with a neighbour's.
class WholeGroup : public QAccessibleWidget {
 public:
  explicit WholeGroup(QWidget* w, QAccessible::Role role = QAccessible::Grouping)
      : QAccessibleWidget(w, role) {}
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};
// Shown, but not to a reader: not visible to it, and nothing inside.
class EyeOnly : public WholeGroup {
 public:
  explicit EyeOnly(QWidget* w) : WholeGroup(w, QAccessible::StaticText) {}
  QAccessible::State state() const override {
    QAccessible::State s = WholeGroup::state();
    s.invisible = true;
    return s;
  }
};

// A line edit as a reader sees it: its text, caret and selection straight from the box, and
// its text one run of plain characters. The box itself still sends every change as it would.
class WholeTextBox : public QAccessibleWidget,
                     public QAccessibleTextInterface,
                     public QAccessibleEditableTextInterface {
 public:
  explicit WholeTextBox(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
  }

  QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value && !box()->displayText().isEmpty()) return box()->displayText();
    return QAccessibleWidget::text(t);
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (t == QAccessible::Value) {
      box()->setText(text);
    } else {
      QAccessibleWidget::setText(t, text);
    }
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.readOnly = box()->isReadOnly();
    s.selectableText = true;
    return s;
  }

  // The text
  QString text(int start, int end) const override {
    return start > end ? QString() : box()->displayText().mid(start, end - start);
  }
  int characterCount() const override { return int(box()->displayText().size()); }
  QString attributes(int offset, int* start, int* end) const override {
    // No character differs from another: one run, from the first to past the last.
    const int count = characterCount();
    if (offset < 0 || offset > count) {
      *start = *end = -1;
    } else {
      *start = 0;
      *end = count;
    }
    return QString();
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                           int* end) const override {
    return QAccessibleTextInterface::textBeforeOffset(at(offset), type, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                          int* end) const override {
    return QAccessibleTextInterface::textAfterOffset(at(offset), type, start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                       int* end) const override {
    return QAccessibleTextInterface::textAtOffset(at(offset), type, start, end);
  }

  // Caret and selection
  int cursorPosition() const override { return box()->cursorPosition(); }
  void setCursorPosition(int position) override { box()->setCursorPosition(position); }
  int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    if (index != 0 || !box()->hasSelectedText()) return;
    *start = box()->selectionStart();
    *end = *start + int(box()->selectedText().size());
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) box()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    if (index == 0) box()->setSelection(start, end - start);
  }

  // Where the characters are: measured from the caret, which the box places itself, so a
  // scrolled text is placed right too.
  QRect characterRect(int offset) const override {
    const QString shown = box()->displayText();
    if (offset < 0 || offset >= shown.size()) return QRect();
    const QFontMetrics fm(box()->font());
    const int caret = box()->cursorPosition();
    const QRect caretRect = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int x = caretRect.center().x() + fm.horizontalAdvance(shown.left(offset)) -
                  fm.horizontalAdvance(shown.left(caret));
    QRect r(x, caretRect.top(), fm.horizontalAdvance(shown.mid(offset, 1)), caretRect.height());
    r.moveTo(box()->mapToGlobal(r.topLeft()));
    return r;
  }
  int offsetAtPoint(const QPoint& point) const override {
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
  }
  void scrollToSubstring(int start, int end) override {
    box()->setCursorPosition(end);
    box()->setCursorPosition(start);
  }

  // Editing through the reader counts as typing: the box's own text changes.
  void deleteText(int start, int end) override {
    box()->setText(box()->text().remove(start, end - start));
  }
  void insertText(int offset, const QString& text) override {
    box()->setText(box()->text().insert(offset, text));
  }
  void replaceText(int start, int end, const QString& text) override {
    box()->setText(box()->text().replace(start, end - start, text));
  }

 private:
  // -2 asks at the caret.
  int at(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};
}  // namespace

void readAsOne(QWidget* group) {
  group->setProperty(kWhole, true);
}

void forTheEyeOnly(QWidget* w) {
  w->setProperty(kEyeOnly, true);
}

void readTextWhole(QLineEdit* box) {
  box->setProperty(kWholeText, true);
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
  // At the window's foot, as a status bar is: flat review, which reads by screen rows, comes to
  // the last lines said after what the window shows, not before it.
  bar->setGeometry(0, parent->height() - 1, 1, 1);
  bar->show();
  return bar;
}

namespace {
QAccessibleInterface* gameAccessible(const QString& key, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  auto* w = static_cast<QWidget*>(object);
  // Asked first by the widget's own class, before Qt's interface for it.
  if (w->property(kWhole).toBool()) return new WholeGroup(w);
  if (w->property(kEyeOnly).toBool()) return new EyeOnly(w);
  if (w->property(kWholeText).toBool()) {
    if (auto* box = qobject_cast<QLineEdit*>(w)) return new WholeTextBox(box);
  }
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
