// One whole race on the real race window at the real 64 Hz, timed in CPU: from opening the
// race screen to the step that closes it, with the pulse's intervals and the wakeups. Or, with
// --idle-title, the title screen left open for a while and the peak resident memory taken, with
// or without the sound engine. Or, with --idle-screen, one screen left at rest (the board once it
// has risen) and its wakeups counted.
//   race_screen_bench [--seed N] [--scroll N] [--sound off|desktop|file] [--soundfont PATH]
//                     [--idle-title SECONDS] [--idle-screen title|desk|board] [--idle-seconds S]
// Prints one line of key=value pairs.
#include <dirent.h>
#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app_qt.h"
#include "core/random.h"
#include "desk/roster.h"
#include "qt/screen_window_qt.h"
#include "sound/fluid_conductor.h"
#include "sound/sound_engine.h"

namespace {
double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);  // every thread: the synthesizer's and the audio output's too
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

long statusKiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(key);
  while (std::getline(status, line)) {
    if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':')
      return std::atol(line.c_str() + n + 1);
  }
  return -1;
}

// Voluntary context switches of every thread: each is a sleep that ended in a wakeup.
long long wakeups() {
  long long total = 0;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return -1;
  while (dirent* t = readdir(tasks)) {
    if (t->d_name[0] == '.') continue;
    std::ifstream status(std::string("/proc/self/task/") + t->d_name + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) total += std::atoll(line.c_str() + 24);
    }
  }
  closedir(tasks);
  return total;
}

int threads() {
  int n = 0;
  DIR* tasks = opendir("/proc/self/task");
  while (tasks && readdir(tasks)) ++n;
  if (tasks) closedir(tasks);
  return n - 2;
}

void runFor(double seconds) {
  QTimer::singleShot(static_cast<int>(seconds * 1000), [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

// Notes the moment the race window goes: the step that records the sixth finish hides it.
class HideWatch : public QObject {
 public:
  double cpuAtHide = -1;
  qint64 wallAtHide = -1;
  const QElapsedTimer* wall = nullptr;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide && cpuAtHide < 0) {
      cpuAtHide = cpuMs();
      wallAtHide = wall->nsecsElapsed();
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    }
    return false;
  }
};

struct Options {
  uint64_t seed = 8;  // a track of 29365 twips, near the middle of the range
  int scroll = 0;
  std::string sound = "off";
  std::string soundFont;
  double titleSeconds = -1;
  std::string idleScreen;
  double idleSeconds = 5;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const char* value = argv[i + 1];
    if (key == "--seed") {
      o.seed = std::strtoull(value, nullptr, 10);
    } else if (key == "--scroll") {
      o.scroll = std::atoi(value);
    } else if (key == "--sound") {
      o.sound = value;
    } else if (key == "--soundfont") {
      o.soundFont = value;
    } else if (key == "--idle-title") {
      o.titleSeconds = std::atof(value);
    } else if (key == "--idle-screen") {
      o.idleScreen = value;
    } else if (key == "--idle-seconds") {
      o.idleSeconds = std::atof(value);
    } else {
      std::fprintf(stderr, "unknown option %s\n", key.c_str());
      std::exit(2);
    }
  }
  return o;
}

// The engine as the game sees it, with the engine itself at hand for what the setup found.
class BenchSound : public GameSound {
 public:
  explicit BenchSound(SoundEngine& engine) : engine_(engine) {}
  MediaPlayer& player() override { return engine_.player(); }
  void beep() override { engine_.beep(); }

 private:
  SoundEngine& engine_;
};

const char* stateName(SynthConductor::State s) {
  switch (s) {
    case SynthConductor::State::Loading:
      return "loading";
    case SynthConductor::State::Sounding:
      return "sounding";
    case SynthConductor::State::Silent:
      return "silent";
  }
  return "?";
}

// A roster as the desk leaves it, odds across the whole range, a win bet on 1 and a quinella
// on 2-3 so that three lanes carry marks.
void fillRoster(GameState& s) {
  const float odds[] = {5000, 6500, 8000, 10000, 12500, 14999};
  for (int k = 0; k < 6; ++k) {
    s.racerNames[k] = fullName(k + 1, 2 * k + 1);
    s.racerOdds[k] = odds[k];
  }
  s.purse = 10000;
  s.betTicket[ticket::winStake] = 100;
  s.betTicket[ticket::winBracket] = 1;
  s.betTicket[ticket::quinellaStake] = 100;
  s.betTicket[ticket::quinellaBracketA] = 2;
  s.betTicket[ticket::quinellaBracketB] = 3;
}
}  // namespace

int main(int argc, char** argv) {
  const Options opt = parse(argc, argv);
  QApplication application(argc, argv);
  setUpApplication();

  // The sound engine, as the game starts it; a race begins long after the SoundFont has
  // loaded, so the measurement waits for that too.
  std::unique_ptr<SoundEngine> sound;
  std::string soundState = "off";
  if (opt.sound != "off") {
    SoundSetup setup = SoundSetup::desktop();
    if (opt.sound == "file") setup.drivers = {"file"};  // renders in real time to /dev/null
    if (!opt.soundFont.empty()) setup.soundFonts = {opt.soundFont};
    sound = std::make_unique<SoundEngine>(setup);
    sound->startLoading();
    soundState = stateName(sound->synth().waitReady(std::chrono::seconds(60)));
  }
  const std::string soundFont = sound ? sound->synth().soundFont() : "";

  std::unique_ptr<BenchSound> gameSound;
  if (sound) gameSound = std::make_unique<BenchSound>(*sound);
  App app(gameSound.get());
  QtPlatform& platform = app.platform();
  platform.setBoxHandler(
      [](const std::string&, BoxStyle, const std::string&) { return BoxAnswer::Ok; });
  auto random = std::make_shared<RandomSource>(opt.seed);
  platform.setRandomSource([random] { return random->next(); });

  if (opt.titleSeconds >= 0) {
    app.start();
    QTimer::singleShot(static_cast<int>(opt.titleSeconds * 1000),
                       [] { QCoreApplication::exit(0); });
    application.exec();
    std::printf("title sound=%s synth=%s soundfont=%s vmhwm_kib=%ld vmrss_kib=%ld\n",
                opt.sound.c_str(), soundState.c_str(), soundFont.empty() ? "-" : soundFont.c_str(),
                statusKiB("VmHWM"), statusKiB("VmRSS"));
    return 0;
  }

  GameState& state = app.game().state;
  fillRoster(state);
  state.scrollRepeat = opt.scroll;

  if (!opt.idleScreen.empty()) {
    app.start();
    ScreenTable& screens = platform.screens();
    if (opt.idleScreen == "desk") {
      screens.dispatch([&] { app.game().title.startGame(); });
    } else if (opt.idleScreen == "board") {
      const int places[] = {3, 1, 2, 6, 4, 5};
      for (int k = 0; k < 6; ++k) {
        state.finishPlaces[k] = places[k];
        state.finishTicks[k] = 600 + 7 * places[k];
      }
      screens.dispatch([&] {
        platform.showScreen(Screen::Results);
        platform.unloadScreen(Screen::Title);
      });
      for (int i = 0; i < 100 && platform.pulsing(); ++i) runFor(0.05);  // the board rises
    } else if (opt.idleScreen != "title") {
      std::fprintf(stderr, "unknown screen %s\n", opt.idleScreen.c_str());
      return 2;
    }
    runFor(1.0);  // settle: first paints, the SoundFont's thread
    const long long w0 = wakeups();
    const double c0 = cpuMs();
    runFor(opt.idleSeconds);
    const double perSecond = (wakeups() - w0) / opt.idleSeconds;
    const double cpuPer10s = (cpuMs() - c0) * 10 / opt.idleSeconds;
    std::printf(
        "idle screen=%s sound=%s synth=%s pulsing=%d threads=%d wakeups_per_s=%.1f "
        "cpu_ms_per_10s=%.1f\n",
        opt.idleScreen.c_str(), opt.sound.c_str(), soundState.c_str(), platform.pulsing() ? 1 : 0,
        threads(), perSecond, cpuPer10s);
    return 0;
  }

  HideWatch watch;
  QElapsedTimer wall;
  wall.start();
  watch.wall = &wall;
  std::vector<double> pulses;  // ms on `wall`
  pulses.reserve(4096);
  platform.setPulseWatch([&] {
    if (platform.screens().loaded(Screen::Race)) pulses.push_back(wall.nsecsElapsed() / 1e6);
  });
  const long long wakeStart = wakeups();
  const double cpuStart = cpuMs();
  platform.showScreen(Screen::Race);
  platform.view(Screen::Race)->installEventFilter(&watch);
  const int trackTw = static_cast<int>(app.game().race.controls.image2Width);
  platform.startTimers();
  application.exec();
  if (watch.cpuAtHide < 0 || !platform.screens().loaded(Screen::Results)) {
    std::fprintf(stderr, "the race did not end\n");
    return 1;
  }

  const double cpu = watch.cpuAtHide - cpuStart;
  const double wallMs = watch.wallAtHide / 1e6;
  const double wakesPerSecond = (wakeups() - wakeStart) / (wallMs / 1000);
  std::vector<double> gaps;
  for (size_t i = 1; i < pulses.size(); ++i) gaps.push_back(pulses[i] - pulses[i - 1]);
  double p99Off = 0;  // how far from the grid's interval the worst 1 % lie, either way
  {
    std::vector<double> off;
    for (double g : gaps) off.push_back(std::abs(g - kTickMs));
    p99Off = percentile(off, 0.99);
  }
  // The clock counts every step and one more per finish.
  const int steps = state.raceClock - 6;
  std::printf(
      "race sound=%s synth=%s soundfont=%s seed=%llu scroll=%d track_tw=%d steps=%d "
      "ticks=%.0f wall_ms=%.1f cpu_ms=%.1f vmhwm_kib=%ld pulses=%zu tick_p50_ms=%.3f "
      "tick_p99_ms=%.3f tick_p99_off_ms=%.3f tick_min_ms=%.3f tick_max_ms=%.3f "
      "tick_max_at=%zu wakeups_per_s=%.1f\n",
      opt.sound.c_str(), soundState.c_str(), soundFont.empty() ? "-" : soundFont.c_str(),
      static_cast<unsigned long long>(opt.seed), opt.scroll, trackTw, steps, wallMs / kTickMs,
      wallMs, cpu, statusKiB("VmHWM"), pulses.size(), percentile(gaps, 0.5), percentile(gaps, 0.99),
      p99Off, gaps.empty() ? 0 : *std::min_element(gaps.begin(), gaps.end()),
      gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end()),
      gaps.empty()
          ? 0
          : static_cast<size_t>(std::max_element(gaps.begin(), gaps.end()) - gaps.begin()) + 1,
      wakesPerSecond);
  return 0;
}
