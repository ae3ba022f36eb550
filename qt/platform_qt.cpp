// The platform on Qt.
#include "qt/platform_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/placement.h"
#include "qt/screen_window_qt.h"
#include "qt/windowhints_qt.h"
#include "qt/workarea_qt.h"

QtPlatform::QtPlatform(ViewFactory factory, std::function<void()> beep)
    : factory_(std::move(factory)),
      beep_(std::move(beep)),
      // Lines go to the screen in front, where the player is.
      speaker_([this] {
        auto* v = static_cast<ScreenWindow*>(boxOwner());
        return v ? v->statusBar() : nullptr;
      }) {
  screens_.setViews(this);
  random_.seedFromClock();
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

QtPlatform::~QtPlatform() {
  timer_.stop();
  for (ScreenWindow*& v : views_) {
    delete v;
    v = nullptr;
  }
  for (const QPointer<ScreenWindow>& v : closing_) delete v.data();
}

void QtPlatform::startTimers() {
  timersStarted_ = true;
  updatePulse();
}

// A pulse that starts afresh gives its first tick one whole pulse after the handler that switched
// a timer on; a pulse already running counts a new timer from its next tick, as it always did.
void QtPlatform::updatePulse() {
  const bool needed = timersStarted_ && screens_.anyTimerEnabled();
  if (needed == pulsing_) return;
  pulsing_ = needed;
  if (!needed) {
    timer_.stop();
    return;
  }
  clock_.start();
  ticks_ = 0;
  timer_.start(static_cast<int>(kTickMs));
}

// Ticks stay on a 15.625 ms grid; a late tick is not repeated to catch up.
void QtPlatform::tick() {
  if (screens_.ended()) return;
  if (pulseWatch_) pulseWatch_();
  screens_.pulse();
  if (!pulsing_) return;  // the tick's handlers switched the last timer off
  const double now = clock_.nsecsElapsed() / 1e6;
  ticks_ = std::max<long long>(ticks_ + 1, static_cast<long long>(now / kTickMs));
  // The timer counts whole milliseconds: the nearest one keeps each tick within half a
  // millisecond of its grid point, where rounding up would make every tick late.
  const double next = (ticks_ + 1) * kTickMs;
  timer_.start(std::max(0, static_cast<int>(std::lround(next - now))));
}

void QtPlatform::say(const std::string& line, Speech kind) {
  (void)kind;  // the reader queues every line; none is dropped here
  // The moment each line is said, for a test that times the reader against it.
  static const QByteArray trace = qgetenv("PERUKINA_SPEECH_TRACE");
  if (!trace.isEmpty() && !line.empty()) {
    if (FILE* f = std::fopen(trace.constData(), "a")) {
      std::fprintf(f, "%.6f\t%s\n", QDateTime::currentMSecsSinceEpoch() / 1000.0, line.c_str());
      std::fclose(f);
    }
  }
  speaker_.say(QString::fromStdString(line));
}

BoxAnswer QtPlatform::messageBox(const std::string& text, BoxStyle style,
                                 const std::optional<std::string>& title) {
  if (boxHandler_) return boxHandler_(text, style, title.value_or(kProgramTitle));
  // The box belongs to the screen that shows it: transient for it, centred on it, above it.
  QPointer<QMessageBox> box = new QMessageBox(boxOwner());
  box->setAttribute(Qt::WA_DeleteOnClose, false);
  box->setWindowTitle(QString::fromStdString(title.value_or(kProgramTitle)));
  box->setText(QString::fromStdString(text));
  box->setWindowIcon(QApplication::windowIcon());
  // Ctrl+C copies the box's words, so a player can quote them.
  auto* copy = new QShortcut(QKeySequence::Copy, box);
  QObject::connect(copy, &QShortcut::activated, box, [b = box.data()] {
    QGuiApplication::clipboard()->setText(b->windowTitle() + "\n" + b->text());
  });
  QPushButton* no = nullptr;
  switch (style) {
    case BoxStyle::Ok:
      box->setIcon(QMessageBox::NoIcon);
      box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
      break;
    case BoxStyle::OkWarning:
      box->setIcon(QMessageBox::Warning);
      box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
      break;
    case BoxStyle::YesNoQuestion: {
      box->setIcon(QMessageBox::Question);
      QPushButton* yes = box->addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
      no = box->addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
      box->setDefaultButton(yes);
      box->setEscapeButton(no);
      break;
    }
  }
  setWindowHints(box, WindowKind::Box);
  box->exec();
  // A box whose screen went away while it was open is gone with it: that counts as No.
  const bool answeredNo = !box || box->clickedButton() == no;
  delete box;
  if (style != BoxStyle::YesNoQuestion) return BoxAnswer::Ok;
  return answeredNo ? BoxAnswer::No : BoxAnswer::Yes;
}

// The screen in front that takes input: the active one, else the one shown last.
QWidget* QtPlatform::boxOwner() const {
  auto usable = [](const ScreenWindow* v) { return v && v->isVisible() && v->isEnabled(); };
  for (ScreenWindow* v : views_) {
    if (usable(v) && v->isActiveWindow()) return v;
  }
  for (auto it = shownOrder_.rbegin(); it != shownOrder_.rend(); ++it) {
    if (ScreenWindow* v = views_[screenIndex(*it)]; usable(v)) return v;
  }
  return nullptr;
}

void QtPlatform::endProgram() {
  timer_.stop();
  pulsing_ = false;
  screens_.end();
  QCoreApplication::exit(0);
}

std::string QtPlatform::programFolder() {
  return QCoreApplication::applicationDirPath().toStdString();
}

void QtPlatform::created(Screen s) {
  ScreenWindow*& v = views_[screenIndex(s)];
  if (v) v->deleteLater();
  v = factory_ ? factory_(s) : nullptr;
}

void QtPlatform::shown(Screen s) {
  if (ScreenWindow* v = views_[screenIndex(s)]) {
    shownOrder_.erase(std::remove(shownOrder_.begin(), shownOrder_.end(), s), shownOrder_.end());
    shownOrder_.push_back(s);
    // An owned screen stays in front of its owner: the window manager keeps a transient
    // window above the one it is transient for, and minimises and restores them together.
    // The offscreen platform (tests) has no window manager to keep it there, and there an owned
    // window could not become active.
    if (!v->placed) place(v, followedMonitor(s));
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (const auto owner = v->owner(); owner && !offscreen) {
      if (ScreenWindow* o = views_[screenIndex(*owner)]) {
        v->winId();
        v->windowHandle()->setTransientParent(o->windowHandle());
      }
    }
    // Showing a screen that the player minimised brings it back, as well as to the front.
    if (v->isMinimized()) v->setWindowState(v->windowState() & ~Qt::WindowMinimized);
    v->show();
    // The offscreen platform (tests) has no stacking; it only complains about it.
    if (offscreen) return;
    v->raise();
    v->activateWindow();
  }
}

void QtPlatform::destroyed(Screen s) {
  ScreenWindow*& v = views_[screenIndex(s)];
  if (!v) return;
  if (v->isVisible()) closedOn_ = v->screen();
  v->hide();
  // Orca 43 reads a line from its object some tens of milliseconds after it shows; the race's
  // next-to-last finish shows just before the race closes, and went unheard with its window.
  if (speaker_.gaveLately(v, kLineReadMs)) {
    closing_.erase(std::remove_if(closing_.begin(), closing_.end(),
                                  [](const QPointer<ScreenWindow>& w) { return w.isNull(); }),
                   closing_.end());
    closing_.push_back(v);
    QTimer::singleShot(kLineReadMs, v, &QObject::deleteLater);
  } else {
    v->deleteLater();  // it may be the window whose button is being handled
  }
  v = nullptr;
}

void QtPlatform::enabled(Screen s, bool on) {
  if (ScreenWindow* v = views_[screenIndex(s)]) v->setEnabled(on);
}

void QtPlatform::refresh() {
  for (ScreenWindow* v : views_) {
    if (v) v->refresh();
  }
  updatePulse();  // every handler ends here, so a timer switched on or off is seen at once
}

namespace {
placement::Rect rectOf(const QRect& r) {
  return {r.x(), r.y(), r.width(), r.height()};
}

// The monitor's free area in logical pixels. At a fractional scale the window manager's frame,
// drawn in whole screen pixels, rounds to logical ones either way: a pixel is kept spare.
placement::Rect freeArea(const QScreen* monitor) {
  QRect r = freeAreaOf(monitor);
  const double dpr = monitor->devicePixelRatio();
  if (std::abs(dpr - std::round(dpr)) > 1e-6) r.adjust(0, 0, -1, -1);
  return rectOf(r);
}

// The window manager's frame round a window of ours in logical pixels, once one has been
// shown; before that, a frame as large as the common ones (a title bar of up to 40 pixels of
// the screen's, borders of up to 8).
placement::Frame frameOf(const QWidget* w, const QScreen* monitor) {
  if (w) {
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    if (outer != inner) {
      return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
              outer.bottom() - inner.bottom()};
    }
  }
  const double dpr = monitor ? monitor->devicePixelRatio() : 1.0;
  const int side = static_cast<int>(std::ceil(8 / dpr));
  return {side, static_cast<int>(std::ceil(40 / dpr)), side, side};
}
}  // namespace

void QtPlatform::fitGame(const std::vector<QSize>& windows) {
  const QScreen* monitor = QGuiApplication::primaryScreen();
  if (!monitor) return;
  std::vector<placement::Size> sizes;
  for (const QSize& s : windows) sizes.push_back({s.width(), s.height()});
  setGameScale(placement::fitScale(sizes, freeArea(monitor), frameOf(nullptr, monitor)));
}

// The monitor of the screen this one follows: the one the player works in (the active
// screen), else the one shown last that is still open, else the one that closed for it.
QScreen* QtPlatform::followedMonitor(Screen s) const {
  for (ScreenWindow* v : views_) {
    if (v && v != views_[screenIndex(s)] && v->isVisible() && v->isActiveWindow())
      return v->screen();
  }
  for (auto it = shownOrder_.rbegin(); it != shownOrder_.rend(); ++it) {
    ScreenWindow* v = views_[screenIndex(*it)];
    if (*it != s && v && v->isVisible()) return v->screen();
  }
  if (closedOn_) return closedOn_;
  return QGuiApplication::primaryScreen();
}

// The designed place on that monitor, moved the least into the area its panels leave free.
void QtPlatform::place(ScreenWindow* v, QScreen* monitor) {
  v->placed = true;
  if (!monitor || QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  v->setScreen(monitor);
  const QPoint designed = v->designedPlace();
  placement::Frame frame = frameOf(nullptr, monitor);
  if (knownFrame_) {
    // The frame seen round a window before, in screen pixels, in this monitor's logical ones.
    const double dpr = monitor->devicePixelRatio();
    auto logical = [dpr](int device) { return static_cast<int>(std::ceil(device / dpr)); };
    frame = {logical(knownFrame_->left), logical(knownFrame_->top), logical(knownFrame_->right),
             logical(knownFrame_->bottom)};
  }
  const placement::Point at =
      placement::place({designed.x(), designed.y()}, v->width(), v->height(),
                       rectOf(monitor->geometry()), freeArea(monitor), frame);
  v->move(at.x, at.y);
  // The estimate of the frame may be short of the one the window manager draws: once the
  // window is up with its real frame, it is moved in again if it must be, unless the player
  // has moved it meanwhile.
  QPointer<ScreenWindow> window = v;
  const QPoint asked(at.x, at.y);
  QTimer::singleShot(400, v, [this, window, asked] {
    if (!window || !window->isVisible() || window->pos() != asked) return;
    QScreen* on = window->screen();
    const placement::Rect area = freeArea(on);
    const placement::Frame real = frameOf(window, on);
    if (window->frameGeometry() != window->geometry()) {
      const double dpr = on->devicePixelRatio();
      auto device = [dpr](int logical) { return static_cast<int>(std::lround(logical * dpr)); };
      knownFrame_ = placement::Frame{device(real.left), device(real.top), device(real.right),
                                     device(real.bottom)};
    }
    if (area.contains(rectOf(window->frameGeometry()))) return;
    const QPoint designed = window->designedPlace();
    const placement::Point at =
        placement::place({designed.x(), designed.y()}, window->width(), window->height(),
                         rectOf(on->geometry()), area, real);
    window->move(at.x, at.y);
  });
}
