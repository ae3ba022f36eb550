// The synthesizer side of the game's sound: finds a SoundFont, opens an audio output, and
// plays the race music and the beep, all on a thread of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sound/fluid_pulse.h"
#include "sound/music_player.h"

struct SoundSetup {
  // Tried in order; the first file that is a SoundFont and loads is used.
  std::vector<std::string> soundFonts;
  // FluidSynth audio drivers, tried in order. Without one that opens, the game is silent.
  std::vector<std::string> drivers;
  // Where the "file" driver writes, as raw 16-bit stereo (tests hear through it).
  std::string fileOutput = "/dev/null";
  // FluidSynth's own default (0.2) is too quiet beside other programs.
  double gain = 0.7;

  // The usual places of a General MIDI SoundFont and the desktop's sound system.
  static SoundSetup desktop();
};

class SynthConductor : public MusicOutput {
 public:
  enum class State { Loading, Sounding, Silent };
  // Channels 0-15 are the music's; a MIDI file cannot address the beep's.
  static constexpr int kBeepChannel = 16;

  explicit SynthConductor(SoundSetup setup);
  ~SynthConductor() override;
  SynthConductor(const SynthConductor&) = delete;
  SynthConductor& operator=(const SynthConductor&) = delete;

  // Begins the setup on the conductor's thread; later calls do nothing.
  void start();

  void play(std::shared_ptr<const smf::Piece> piece, MusicClock::time_point origin) override;
  void stop() override;
  // One short note on the beep channel; returns at once, nothing when silent.
  void beep();

  State state() const { return state_.load(std::memory_order_acquire); }
  // Waits up to `limit` for the setup to end (for tests and diagnostics).
  State waitReady(std::chrono::milliseconds limit);
  // What the setup found; empty until it ends, and when it found nothing.
  std::string soundFont() const;
  std::string driver() const;
  // Beeps that reached the synthesizer (for tests).
  int beepsSounded() const { return beepsSounded_.load(); }
  // What the sound server's stream has seen; empty with any other output.
  PulseOutput::Report outputReport() const;

 private:
  struct Fluid;
  void run();
  void finishSetup(State s);

  const SoundSetup setup_;
  std::atomic<State> state_{State::Loading};
  std::atomic<int> beepsSounded_{0};

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable ready_;
  std::thread thread_;
  bool quit_ = false;
  // What the music should be doing: the latest word wins.
  uint64_t generation_ = 0;
  std::shared_ptr<const smf::Piece> piece_;
  MusicClock::time_point origin_{};
  // Beeps asked for and not yet sounded, by when they were asked.
  std::vector<MusicClock::time_point> beeps_;
  std::string soundFont_;
  std::string driver_;
  PulseOutput* pulse_ = nullptr;  // while the conductor's thread keeps one
};
