// The time from a click to the next screen's first paint, for the moves a player makes most,
// against a floor that builds the same window with the same controls from plain Qt widgets.
//   screen_change_bench [--runs N] [--only NAME] [--shots FOLDER]
// The floor copies the game's own window once: every control's kind, place, font, colours, text
// and visibility; a control the game paints itself becomes a picture of what it showed. Each
// move is timed from just before the click to the moment the new window's first paint has
// reached the X server. Prints one line of key=value pairs per move: medians of N runs after
// one run of each that is not counted.
#include <QtGui/qguiapplication_platform.h>
#include <time.h>
#include <xcb/xcb.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/app_qt.h"
#include "core/random.h"
#include "qt/screen_window_qt.h"

namespace {
QElapsedTimer clock_;
QString shots;  // --shots: a folder for a picture of each window, game and floor
double nowMs() {
  return clock_.nsecsElapsed() / 1e6;
}
// CPU of the user-interface thread: steadier than the wall clock on a busy machine, though it
// leaves out the X server's share.
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A round trip to the X server: everything sent before it has been handled.
void syncX() {
  if (auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
    xcb_connection_t* c = x->connection();
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  }
}

void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QTimer wake;  // sleeps between events rather than spinning
    wake.start(1);
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Waits for the first paint of a window (of any control in it) to go out.
class PaintWatch : public QObject {
 public:
  PaintWatch() { qApp->installEventFilter(this); }
  ~PaintWatch() override { qApp->removeEventFilter(this); }
  // Milliseconds on the bench's clock when it was out, or -1 after 10 s without.
  double waitFor(QWidget* window) {
    target_ = window;
    done_ = -1;
    queued_ = false;
    QElapsedTimer t;
    t.start();
    while (done_ < 0 && t.elapsed() < 10000)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    target_ = nullptr;
    return done_;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && target_ && !queued_ && o->isWidgetType() &&
        static_cast<QWidget*>(o)->window() == target_) {
      queued_ = true;
      QTimer::singleShot(0, this, [this] {  // after the paint and its flush
        syncX();
        done_ = nowMs();
        doneCpu_ = cpuMs();
      });
    }
    return false;
  }

 private:
  QPointer<QWidget> target_;
  bool queued_ = false;
  double done_ = -1;

 public:
  double doneCpu_ = -1;
};

// One control of a window, as the floor rebuilds it.
struct Node {
  enum Kind {
    Window,
    Plain,
    MenuBar,
    Button,
    Label,
    Line,
    PlainText,
    Text,
    Group,
    Scroll,
    Picture
  };
  Kind kind = Plain;
  QRect geometry;
  bool hidden = false, enabled = true, autoFill = false;
  QFont font;
  QPalette palette;
  QString text;
  Qt::Alignment align;
  QPixmap image;
  QStringList actions;
  Qt::WindowFlags flags;
  QIcon icon;
  QSize size;
  int minimum = 0, maximum = 0, value = 0;
  Qt::Orientation orientation = Qt::Horizontal;
  Qt::ScrollBarPolicy across = Qt::ScrollBarAsNeeded, down = Qt::ScrollBarAsNeeded;
  bool readOnly = false;
  std::vector<Node> children;
};

Node describe(QWidget* w, bool top) {
  Node n;
  n.geometry = w->geometry();
  n.hidden = w->isHidden();
  n.enabled = w->isEnabled();
  n.autoFill = w->autoFillBackground();
  n.font = w->font();
  n.palette = w->palette();
  bool descend = false;
  if (top) {
    n.kind = Node::Window;
    n.flags = w->windowFlags();
    n.text = w->windowTitle();
    n.icon = w->windowIcon();
    n.size = w->size();
    descend = true;
  } else if (auto* m = qobject_cast<QMenuBar*>(w)) {
    n.kind = Node::MenuBar;
    for (QAction* a : m->actions()) n.actions << a->text();
  } else if (auto* b = qobject_cast<QPushButton*>(w)) {
    n.kind = Node::Button;
    n.text = b->text();
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    n.kind = Node::Label;
    n.text = l->text();
    n.align = l->alignment();
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    n.kind = Node::Line;
    n.text = e->text();
  } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
    n.kind = Node::PlainText;
    n.text = p->toPlainText();
    n.readOnly = p->isReadOnly();
    n.across = p->horizontalScrollBarPolicy();
    n.down = p->verticalScrollBarPolicy();
  } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
    n.kind = Node::Text;
    n.text = t->toHtml();
    n.readOnly = t->isReadOnly();
    n.across = t->horizontalScrollBarPolicy();
    n.down = t->verticalScrollBarPolicy();
  } else if (auto* s = qobject_cast<QScrollBar*>(w)) {
    n.kind = Node::Scroll;
    n.minimum = s->minimum();
    n.maximum = s->maximum();
    n.value = s->value();
    n.orientation = s->orientation();
  } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
    n.kind = Node::Group;
    n.text = g->title();
    descend = true;
  } else if (typeid(*w) == typeid(QWidget)) {  // the game's own kinds have no meta-object
    n.kind = Node::Plain;
    descend = true;
  } else {
    n.kind = Node::Picture;  // painted by the game itself: the floor shows what it showed
    n.image = w->grab();
  }
  if (descend) {
    for (QObject* o : w->children()) {
      auto* c = qobject_cast<QWidget*>(o);
      if (c && !c->isWindow()) n.children.push_back(describe(c, false));
    }
  }
  return n;
}

QWidget* build(const Node& n, QWidget* parent) {
  QWidget* w = nullptr;
  switch (n.kind) {
    case Node::Window:
      w = new QWidget(nullptr, n.flags);
      w->setWindowTitle(n.text);
      w->setWindowIcon(n.icon);
      w->setFixedSize(n.size);
      w->move(n.geometry.topLeft());
      break;
    case Node::Plain:
      w = new QWidget(parent);
      break;
    case Node::MenuBar: {
      auto* m = new QMenuBar(parent);
      m->setNativeMenuBar(false);
      for (const QString& a : n.actions) m->addAction(a);
      w = m;
      break;
    }
    case Node::Button:
      w = new QPushButton(n.text, parent);
      break;
    case Node::Label: {
      auto* l = new QLabel(n.text, parent);
      l->setAlignment(n.align);
      w = l;
      break;
    }
    case Node::Line:
      w = new QLineEdit(n.text, parent);
      break;
    case Node::PlainText: {
      auto* p = new QPlainTextEdit(n.text, parent);
      p->setReadOnly(n.readOnly);
      p->setHorizontalScrollBarPolicy(n.across);
      p->setVerticalScrollBarPolicy(n.down);
      w = p;
      break;
    }
    case Node::Text: {
      auto* t = new QTextEdit(parent);
      t->setHtml(n.text);
      t->setReadOnly(n.readOnly);
      t->setHorizontalScrollBarPolicy(n.across);
      t->setVerticalScrollBarPolicy(n.down);
      w = t;
      break;
    }
    case Node::Scroll: {
      auto* s = new QScrollBar(n.orientation, parent);
      s->setRange(n.minimum, n.maximum);
      s->setValue(n.value);
      w = s;
      break;
    }
    case Node::Group:
      w = new QGroupBox(n.text, parent);
      break;
    case Node::Picture: {
      auto* l = new QLabel(parent);
      l->setPixmap(n.image);
      w = l;
      break;
    }
  }
  if (n.kind != Node::Window) w->setGeometry(n.geometry);
  w->setFont(n.font);
  w->setPalette(n.palette);
  w->setAutoFillBackground(n.autoFill);
  if (!n.enabled) w->setEnabled(false);
  if (n.hidden && n.kind != Node::Window) w->hide();
  for (const Node& c : n.children) build(c, w);
  return w;
}

QPushButton* button(QWidget* window, const char* name) {
  return window ? window->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
}

// One move: how to bring the game to the screen it starts from, and the click.
struct Move {
  const char* name;
  Screen from;
  Screen to;
  std::function<void(App&)> prepare;
  std::function<void(App&)> click;
};

void toDesk(App& app) {
  app.platform().screens().dispatch([&] { app.game().title.startGame(); });
}

std::vector<Move> moves() {
  std::vector<Move> m;
  m.push_back({"title-desk", Screen::Title, Screen::Desk, [](App&) {},
               [](App& app) { button(app.platform().view(Screen::Title), "Command1")->click(); }});
  m.push_back({"desk-race", Screen::Desk, Screen::Race,
               [](App& app) {
                 toDesk(app);
                 DeskRules& desk = app.game().desk;
                 app.platform().screens().dispatch([&] {
                   desk.openWinPanel();
                   desk.text3[0] = "100";
                   desk.text5 = "1";
                 });
                 app.platform().screens().dispatch([&] { desk.acceptWinBet(); });
               },
               [](App& app) { button(app.platform().view(Screen::Desk), "Com3")->click(); }});
  m.push_back({"board-desk", Screen::Results, Screen::Desk,
               [](App& app) {
                 GameState& s = app.game().state;
                 const int places[] = {3, 1, 2, 6, 4, 5};
                 for (int k = 0; k < 6; ++k) {
                   s.finishPlaces[k] = places[k];
                   s.finishTicks[k] = 600 + 7 * places[k];
                 }
                 s.purse = 10000;
                 app.platform().screens().dispatch([&] {
                   app.platform().showScreen(Screen::Results);
                   app.platform().unloadScreen(Screen::Title);
                 });
                 for (int i = 0; i < 200 && app.platform().pulsing(); ++i) settle(10);
               },
               [](App& app) { button(app.platform().view(Screen::Results), "com")->click(); }});
  m.push_back({"pass-desk", Screen::Desk, Screen::Desk, toDesk, [](App& app) {
                 app.platform().view(Screen::Desk)->findChild<QAction*>("m14")->trigger();
               }});
  return m;
}

struct Trial {
  double total = -1, handler = -1, cpu = -1;
};

// The game: a fresh game brought to the move's first screen, then the click.
Trial gameTrial(const Move& move, PaintWatch& watch, Node* from, Node* to) {
  App app(nullptr);
  QtPlatform& platform = app.platform();
  platform.setBoxHandler(
      [](const std::string&, BoxStyle, const std::string&) { return BoxAnswer::Ok; });
  auto random = std::make_shared<RandomSource>(8);
  platform.setRandomSource([random] { return random->next(); });
  app.start();
  watch.waitFor(platform.view(Screen::Title));
  move.prepare(app);
  settle(150);  // its first paint, a few ticks
  if (from) *from = describe(platform.view(move.from), true);
  ScreenWindow* before = platform.view(move.to);
  Trial t;
  const double c0 = cpuMs();
  const double t0 = nowMs();
  move.click(app);
  t.handler = nowMs() - t0;
  ScreenWindow* next = platform.view(move.to);
  if (!next || next == before) return t;
  t.total = watch.waitFor(next) - t0;
  t.cpu = watch.doneCpu_ - c0;
  if (to) *to = describe(next, true);
  if (to && !shots.isEmpty()) next->grab().save(shots + "/" + move.name + "-game.png");
  settle(50);
  return t;
}

// The floor: the same first window, then at the click it goes and the same next window comes.
Trial floorTrial(const Node& from, const Node& to, PaintWatch& watch, const char* shot) {
  QWidget* first = build(from, nullptr);
  first->show();
  watch.waitFor(first);
  settle(100);
  Trial t;
  const double c0 = cpuMs();
  const double t0 = nowMs();
  first->hide();
  first->deleteLater();
  QWidget* next = build(to, nullptr);
  next->show();
  t.handler = nowMs() - t0;
  t.total = watch.waitFor(next) - t0;
  t.cpu = watch.doneCpu_ - c0;
  settle(50);
  if (shot && !shots.isEmpty()) next->grab().save(shots + "/" + shot + "-floor.png");
  delete next;
  return t;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--runs")) {
      runs = std::atoi(argv[i + 1]);
    } else if (!std::strcmp(argv[i], "--shots")) {
      shots = QString::fromLocal8Bit(argv[i + 1]);
    } else if (!std::strcmp(argv[i], "--only")) {
      only = argv[i + 1];
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  QApplication application(argc, argv);
  setUpApplication();
  clock_.start();
  PaintWatch watch;
  for (const Move& move : moves()) {
    if (!only.empty() && only != move.name) continue;
    Node from, to;
    gameTrial(move, watch, &from, &to);  // warms the caches and copies the windows
    floorTrial(from, to, watch, move.name);
    std::vector<double> game, gameHandler, floor, floorHandler, gameCpu, floorCpu;
    for (int r = 0; r < runs; ++r) {
      const Trial g = gameTrial(move, watch, nullptr, nullptr);
      const Trial f = floorTrial(from, to, watch, nullptr);
      if (g.total < 0 || f.total < 0) {
        std::fprintf(stderr, "%s: no paint\n", move.name);
        return 1;
      }
      game.push_back(g.total);
      gameHandler.push_back(g.handler);
      floor.push_back(f.total);
      floorHandler.push_back(f.handler);
      gameCpu.push_back(g.cpu);
      floorCpu.push_back(f.cpu);
    }
    const double gm = median(game), fm = median(floor);
    const double gc = median(gameCpu), fc = median(floorCpu);
    const double gb = *std::min_element(game.begin(), game.end());
    const double fb = *std::min_element(floor.begin(), floor.end());
    std::printf(
        "change name=%s game_ms=%.2f game_handler_ms=%.2f floor_ms=%.2f floor_handler_ms=%.2f "
        "ratio=%.2f game_cpu_ms=%.2f floor_cpu_ms=%.2f cpu_ratio=%.2f game_best_ms=%.2f "
        "floor_best_ms=%.2f best_ratio=%.2f\n",
        move.name, gm, median(gameHandler), fm, median(floorHandler), gm / fm, gc, fc, gc / fc, gb,
        fb, gb / fb);
    std::fflush(stdout);
  }
  return 0;
}
