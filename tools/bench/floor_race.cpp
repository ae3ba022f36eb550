// The toolkit's floor for a race on screen: the least a Qt program does to paint the race
// scene (track stretched, six racers, lane labels, lines, clock and distance) at 64 Hz for a
// given number of ticks. The benchmarks compare the game's race window against its CPU time.
//   floor_race STEPS [COUNTDOWN_TICKS, default 320] [TRACK_TWIPS, default 30000]
// Prints one line of key=value pairs: CPU ms from the window's creation to the last tick.
#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QStaticText>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {
// A 64 Hz tick lasts 1000 / 64 = 15.625 ms, a fraction that the millisecond timer cannot hold by
// itself.
constexpr double kTickMs = 15.625;
constexpr int kTw = 15;  // twips per pixel

// User plus system time of the whole process, so threads started by Qt count as well as this one.
double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

QFont gothic(int pixels, bool bold, bool italic = false) {
  QFont f;
  f.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

// Scales once, up front, so that a paint only has to copy pixels.
QPixmap stretched(const char* path, int w, int h) {
  return QPixmap(QString::fromLatin1(path))
      .scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Holds its layout between paints. The font must be in place before set() is called, because
// prepare() lays the text out for it; an unchanged string returns early and costs no new layout.
struct Text {
  QFont font;
  QPointF at;
  QColor colour;
  QStaticText text;
  void set(const QString& s) {
    if (s == text.text()) return;
    text.setText(s);
    text.prepare(QTransform(), font);
  }
};

// Positions are kept in twips and divided by kTw only when drawing. start() arms a single-shot
// timer; each tick() changes the state, asks for a repaint through update() and arms the timer
// again, until the last one leaves the event loop.
class Scene : public QWidget {
 public:
  Scene(int steps, int countdownTicks, int trackTw)
      : steps_(steps),
        countdownTicks_(countdownTicks),
        trackWidth_(trackTw),
        distanceLeft_(trackTw - 5040) {
    setWindowTitle(QStringLiteral("floor-race"));
    setFixedSize(4950 / kTw, 6270 / kTw);
    // Qt may skip erasing the background, which holds only as long as paintEvent() fills the whole
    // rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    track_ = stretched(":/pictures/picTrack.png", trackTw / kTw, 1455 / kTw);
    const char* poses[] = {":/pictures/picStand.png", ":/pictures/picRunStep.png",
                           ":/pictures/picRunStride.png", ":/pictures/picCheer.png"};
    for (int i = 0; i < 4; ++i) poses_[i] = stretched(poses[i], 765 / kTw, 735 / kTw);
    for (int k = 0; k < 6; ++k) {
      lanes_[k] = {gothic(16, true), QPointF(960 / kTw, (1920 + 720 * k) / kTw), Qt::black, {}};
      lanes_[k].set(QStringLiteral("%1枠  山田  太郎").arg(k + 1));
      left_[k] = 120;
    }
    countdown_ = {gothic(96, false), QPointF(2160 / kTw, 2760 / kTw), Qt::blue, {}};
    countdown_.set(QStringLiteral("4"));
    clock_ = {gothic(19, true), QPointF(120 / kTw, 5880 / kTw), Qt::black, {}};
    clock_.set(QStringLiteral("00.0"));
    distance_ = {gothic(19, true, true), QPointF(4080 / kTw, 5880 / kTw), Qt::black, {}};
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
  }

  void start() {
    clock0_.start();
    timer_.start(static_cast<int>(kTickMs));
  }
  int ticks() const { return ticks_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xFF, 0x00, 0xFF));
    p.drawPixmap(static_cast<int>(trackLeft_ / kTw), 0, track_);
    p.setPen(QPen(Qt::black, 0));
    for (int k = 0; k < 5; ++k)
      p.drawLine(5040 / kTw, (2160 + 720 * k) / kTw, 0, (2160 + 720 * k) / kTw);
    p.drawLine(4920 / kTw, 5760 / kTw, -120 / kTw, 5760 / kTw);
    for (int k = 0; k < 6; ++k)
      p.drawPixmap(static_cast<int>(left_[k] / kTw), (1440 + 720 * k) / kTw, poses_[pose_[k]]);
    for (const Text* t : {&lanes_[0], &lanes_[1], &lanes_[2], &lanes_[3], &lanes_[4], &lanes_[5],
                          &clock_, &distance_}) {
      p.setFont(t->font);
      p.setPen(t->colour);
      p.drawStaticText(t->at, t->text);
    }
    // By default the digit goes from 4 at the start to 0 at tick 256; the -1 set at tick 320 is
    // never drawn, as 320 < 320 fails.
    if (ticks_ < countdownTicks_) {
      p.setFont(countdown_.font);
      p.setPen(countdown_.colour);
      p.drawStaticText(countdown_.at, countdown_.text);
    }
  }

 private:
  // One tick: the countdown changes once a second, then every tick the racers move.
  void tick() {
    ++ticks_;
    if (ticks_ <= countdownTicks_) {
      if (ticks_ % 64 == 0) {
        countdown_.set(QString::number(4 - ticks_ / 64));
        update();
      }
    } else {
      step();
      update();
    }
    if (ticks_ >= countdownTicks_ + steps_) {
      // Read before the loop ends, so the repaint just requested is not in the figure.
      cpuAtEnd = cpuMs();
      QCoreApplication::exit(0);
      return;
    }
    const double now = clock0_.nsecsElapsed() / 1e6;
    // Slots are counted from the start, so rounding does not add up. A tick at 100 ms after slot 2
    // takes slot 6 (100 / 15.625 = 6.4) and skips the missed ones; the + 1 keeps an early tick
    // from using a slot twice.
    grid_ = std::max<long long>(grid_ + 1, static_cast<long long>(now / kTickMs));
    // After that tick slot 7 is due at 109.375 ms, so the wait is 9.375 ms, rounded up to 10.
    timer_.start(std::max(0, static_cast<int>(std::ceil((grid_ + 1) * kTickMs - now))));
  }

  void step() {
    std::uniform_int_distribution<int> move(50, 99), pose(1, 2);
    for (int k = 0; k < 6; ++k) {
      // The racer's right edge has reached the track's end: it cheers, stays put and draws no more
      // random numbers.
      if (left_[k] + 765 >= trackLeft_ + trackWidth_) {
        pose_[k] = 3;
        continue;
      }
      left_[k] += move(random_);
      pose_[k] = pose(random_);
      // Track and racers shift together, so nobody's distance to the finish changes. A racer going
      // from 4190 to 4250 is put back at 4160, and 24960 left becomes 24870. Several racers past
      // 4200 scroll several times in one step.
      if (left_[k] > 4200) {
        trackLeft_ -= 90;
        distanceLeft_ -= 90;
        for (double& l : left_) l -= 90;
      }
    }
    // Shows a tenth per step, not elapsed time: 64 steps read 6.4.
    clock_.set(QString::number((ticks_ - countdownTicks_) / 10.0));
    distance_.set(QString::number(distanceLeft_ / 100) + QStringLiteral("M"));
  }

 public:
  double cpuAtEnd = -1;

 private:
  const int steps_;
  const int countdownTicks_;
  const double trackWidth_;
  double trackLeft_ = 0;
  int distanceLeft_;
  std::array<double, 6> left_{};
  std::array<int, 6> pose_{};
  QPixmap track_;
  std::array<QPixmap, 4> poses_;
  std::array<Text, 6> lanes_;
  Text countdown_, clock_, distance_;
  // The fixed seed repeats the same race on every run, which keeps CPU figures comparable.
  std::mt19937 random_{7};
  QTimer timer_;
  QElapsedTimer clock0_;
  long long grid_ = 0;
  int ticks_ = 0;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s STEPS [COUNTDOWN_TICKS] [TRACK_TWIPS]\n", argv[0]);
    return 2;
  }
  const int steps = std::atoi(argv[1]);
  const int countdownTicks = argc > 2 ? std::atoi(argv[2]) : 320;
  const int trackTw = argc > 3 ? std::atoi(argv[3]) : 30000;

  QElapsedTimer wall;
  wall.start();
  // Taken after QApplication is built, so the toolkit's start-up is left out while scaling the
  // pictures in Scene's constructor is counted.
  const double cpuStart = cpuMs();
  Scene scene(steps, countdownTicks, trackTw);
  scene.show();
  scene.start();
  application.exec();
  std::printf("floor_race steps=%d ticks=%d wall_ms=%.1f cpu_ms=%.1f\n", steps, scene.ticks(),
              wall.nsecsElapsed() / 1e6, scene.cpuAtEnd - cpuStart);
  return 0;
}
