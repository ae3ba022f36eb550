// The race music and the beep through the desktop's sound set-up, without a window: the race's
// music check at 64 Hz on a piece, a beep every second, for a number of seconds.
//   sound_bench SECONDS MUSIC_FILE
// Prints one line of key=value pairs: the output found, the server stream's underruns and
// streams and the margin it grew to, the beeps' latency to the speaker (median and worst, and
// where the worst one's time went), CPU of the whole process while playing, and how long the
// sound engine takes to end.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sound/fluid_conductor.h"
#include "sound/sound_engine.h"

namespace {
double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sound_bench SECONDS MUSIC_FILE\n");
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  const auto length = std::chrono::milliseconds(static_cast<int>(std::atof(argv[1]) * 1000));
  const std::string music = argv[2];
  auto engine = std::make_unique<SoundEngine>();
  engine->startLoading();
  engine->synth().waitReady(std::chrono::seconds(30));

  std::vector<double> latencies;
  std::optional<PulseOutput::Report> worst;  // the slowest beep's report
  const double cpu0 = cpuMs();
  const auto begun = Clock::now();
  auto nextBeep = begun;
  auto nextStep = begun;
  bool measureBeep = false;
  auto beepAt = begun;
  MediaPlayer& player = engine->player();
  while (Clock::now() - begun < length) {
    if (player.mode() != MediaPlayer::kPlaying) {
      player.setFileName(music);
      player.command("Open");
      player.command("Prev");
      player.command("Play");
    }
    const auto now = Clock::now();
    if (measureBeep && now - beepAt > std::chrono::milliseconds(200)) {
      const PulseOutput::Report rep = engine->synth().outputReport();
      if (rep.beepLatencyUs >= 0) {
        latencies.push_back(rep.beepLatencyUs / 1000.0);
        if (!worst || rep.beepLatencyUs > worst->beepLatencyUs) worst = rep;
      }
      measureBeep = false;
    }
    if (now >= nextBeep) {
      engine->beep();
      beepAt = now;
      measureBeep = true;
      nextBeep += std::chrono::seconds(1);
    }
    nextStep += std::chrono::microseconds(15625);
    std::this_thread::sleep_until(nextStep);
  }
  const double cpu = cpuMs() - cpu0;
  const PulseOutput::Report r = engine->synth().outputReport();
  const std::string driver = engine->synth().driver();
  std::sort(latencies.begin(), latencies.end());
  const double median = latencies.empty() ? -1 : latencies[latencies.size() / 2];
  const double longest = latencies.empty() ? -1 : latencies.back();
  using Field = int64_t PulseOutput::Report::*;  // an alias both clang-format 14 and 19 agree on
  auto ms = [&](Field field) { return worst ? (*worst).*field / 1000.0 : -1.0; };
  const auto ending = Clock::now();
  engine.reset();
  const double endMs = std::chrono::duration<double, std::milli>(Clock::now() - ending).count();
  std::printf(
      "sound driver=%s underruns=%d streams=%d beeps=%zu beep_latency_median_ms=%.1f "
      "beep_latency_max_ms=%.1f worst_to_synth_ms=%.1f worst_to_write_ms=%.1f "
      "worst_queued_ms=%.1f cpu_ms=%.0f seconds=%.1f end_ms=%.1f ahead_ms=%d\n",
      driver.empty() ? "none" : driver.c_str(), r.underruns, r.streams, latencies.size(), median,
      longest, ms(&PulseOutput::Report::beepToSynthUs), ms(&PulseOutput::Report::beepToWriteUs),
      ms(&PulseOutput::Report::beepQueuedUs), cpu,
      std::chrono::duration<double>(ending - begun).count(), endMs, PulseOutput::kAheadMs);
  return 0;
}
