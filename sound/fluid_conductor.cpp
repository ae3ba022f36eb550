// The synthesizer side of the game's sound, on libfluidsynth.
#include "sound/fluid_conductor.h"

#include "sound/fluid_events.h"
#include "sound/fluid_pulse.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#include <sys/stat.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMusicChannels = 16;
constexpr int kBeepProgram = 80;  // square lead: the plain tone of a beep
constexpr int kBeepKey = 84;
// The beep's tone sounds about as loud as music at the same gain: SoundFonts differ by
// 15 dB and more in their square leads, so the velocity is found by measuring.
constexpr double kBeepLevelPerGain = 0.18;  // RMS of the tone, full scale 1
constexpr auto kBeepLength = std::chrono::milliseconds(120);
// A beep that waited longer than this (the setup was still running) is not worth hearing late.
constexpr auto kBeepStale = std::chrono::milliseconds(250);
constexpr size_t kBeepQueue = 4;
// Notes this late are still worth playing; older ones are passed over when joining mid-piece
// or when a dense piece has fallen behind.
constexpr int64_t kOverdueUs = 100000;
// Events sent in one go before the conductor looks at beeps, stops and the end again.
constexpr size_t kBatch = 128;
// Voices kept free of the music, so a dense piece cannot steal the beep's.
constexpr int kPolyphony = 256;
constexpr int kBeepVoices = 32;
// A stopped piece's notes are released at once and silenced for good this much later,
// whatever release the file gave them.
constexpr auto kHushAfter = std::chrono::milliseconds(400);
// How long the server may take to answer at start-up before other outputs are tried.
constexpr auto kServerWait = std::chrono::milliseconds(1500);

// FluidSynth and ALSA report every failed probe on the terminal; the game reports nothing.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}

void quietLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
      fluid_set_log_function(level, nullptr, nullptr);
    }
    // ALSA prints through its own handler. It is loaded with FluidSynth; ask for it by name so
    // the game does not link ALSA itself.
    if (void* f = dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")) {
      reinterpret_cast<int (*)(AlsaErrorHandler)>(f)(&ignoreAlsa);
    }
  });
}

bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

SoundSetup SoundSetup::desktop() {
  SoundSetup s;
  s.soundFonts = {
      "/usr/share/sounds/sf2/default-GM.sf2",        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/sounds/sf2/TimGM6mb.sf2",          "/usr/share/sounds/sf3/default-GM.sf3",
      "/usr/share/sounds/sf3/MuseScore_General.sf3", "/usr/share/sounds/sf3/FluidR3Mono_GM.sf3",
      "/usr/share/soundfonts/default.sf2",           "/usr/share/soundfonts/FluidR3_GM.sf2",
  };
  // The game's own stream on the sound server (PulseAudio, or PipeWire's service for its
  // clients); then FluidSynth's ALSA driver for a machine with no server.
  s.drivers = {"pulse", "alsa"};
  return s;
}

// The library objects, owned by the conductor's thread.
struct SynthConductor::Fluid {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_audio_driver_t* driver = nullptr;
  std::unique_ptr<PulseOutput> pulse;
  ~Fluid() {
    pulse.reset();  // the outputs first: they render from the synth
    if (driver) delete_fluid_audio_driver(driver);
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }

  void send(const smf::Event& e) { sendToSynth(synth, e); }

  // Lets every note of a piece go, pedals first, whatever the file left on.
  void releaseMusic() {
    for (int ch = 0; ch < kMusicChannels; ++ch) {
      fluid_synth_cc(synth, ch, 64, 0);
      fluid_synth_cc(synth, ch, 66, 0);
      fluid_synth_all_notes_off(synth, ch);
    }
  }
  // Silences the music's channels at once and undoes what the file set on them, the
  // generator offsets its NRPNs gave included.
  // What still rings in the reverb dies away below hearing; a quiet server stream is
  // corked soon after.
  void hushMusic() {
    for (int ch = 0; ch < kMusicChannels; ++ch) {
      fluid_synth_all_sounds_off(synth, ch);
      resetChannel(ch);
    }
  }
  void resetChannel(int ch) {
    fluid_synth_cc(synth, ch, 121, 0);
    for (int gen = 0; gen < GEN_LAST; ++gen) fluid_synth_set_gen(synth, ch, gen, 0.0f);
  }
  // A music note, unless it is long overdue, would take the beep's voices, or nothing would
  // hear it: with no server, notes would pile up in a synthesizer that nobody renders, and
  // sound all at once when the server came back.
  void sendMusic(const smf::Event& e, int64_t lateUs) {
    if ((e.status & 0xF0) == 0x90 && e.data2 > 0 &&
        (lateUs > kOverdueUs || (pulse && !pulse->live()) ||
         fluid_synth_get_active_voice_count(synth) >= kPolyphony - kBeepVoices)) {
      return;
    }
    send(e);
  }
  // The velocity that brings the beep's tone to its level, found by rendering it offline.
  // Leaves the synthesizer reset, with the beep's program set.
  int calibrateBeep(double gain) {
    const double target = kBeepLevelPerGain * gain;
    const int frames = 4410;
    std::vector<float> left(frames), right(frames);
    // Silences everything and lets the fade-out render here, not on the output.
    auto quiet = [&]() {
      fluid_synth_all_sounds_off(synth, -1);
      fluid_synth_system_reset(synth);
      for (int i = 0; i < 4; ++i) {
        fluid_synth_write_float(synth, frames, left.data(), 0, 1, right.data(), 0, 1);
      }
      fluid_synth_program_change(synth, kBeepChannel, kBeepProgram);
    };
    auto level = [&](int velocity) {
      quiet();
      fluid_synth_noteon(synth, kBeepChannel, kBeepKey, velocity);
      std::fill(left.begin(), left.end(), 0.0f);
      std::fill(right.begin(), right.end(), 0.0f);
      fluid_synth_write_float(synth, frames, left.data(), 0, 1, right.data(), 0, 1);
      double sum = 0;
      for (int i = 0; i < frames; ++i) sum += left[i] * left[i] + right[i] * right[i];
      return std::sqrt(sum / (2.0 * frames));
    };
    int velocity = 127;
    if (level(127) > target) {
      int lo = 1;
      while (lo < velocity) {
        const int mid = (lo + velocity) / 2;
        if (level(mid) < target) {
          lo = mid + 1;
        } else {
          velocity = mid;
        }
      }
    }
    quiet();
    return velocity;
  }

  // Readies the channels for `piece` from `atUs` on: controllers reset, then every setting the
  // piece made before that point (programs, volumes, bends), without its notes. Notes only a
  // little overdue (this thread woke late, or the piece just started) are still to be played.
  // Returns the first event to play.
  size_t cue(const smf::Piece& piece, int64_t atUs) {
    for (int ch = 0; ch < kMusicChannels; ++ch) resetChannel(ch);
    const int64_t chaseUntil = atUs - kOverdueUs;
    size_t i = 0;
    for (; i < piece.events.size() && piece.events[i].timeUs < chaseUntil; ++i) {
      const int kind = piece.events[i].status & 0xF0;
      if (kind != 0x80 && kind != 0x90 && kind != 0xA0) send(piece.events[i]);
    }
    return i;
  }
};

SynthConductor::SynthConductor(SoundSetup setup) : setup_(std::move(setup)) {}

SynthConductor::~SynthConductor() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SynthConductor::start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!thread_.joinable() && !quit_) thread_ = std::thread([this] { run(); });
}

void SynthConductor::play(std::shared_ptr<const smf::Piece> piece, MusicClock::time_point origin) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    piece_ = std::move(piece);
    origin_ = origin;
  }
  wake_.notify_one();
}

void SynthConductor::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    piece_.reset();
  }
  wake_.notify_one();
}

void SynthConductor::beep() {
  if (state() == State::Silent) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (beeps_.size() >= kBeepQueue) return;
    beeps_.push_back(MusicClock::now());
  }
  wake_.notify_one();
}

SynthConductor::State SynthConductor::waitReady(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  ready_.wait_for(lock, limit, [this] { return state() != State::Loading; });
  return state();
}

std::string SynthConductor::soundFont() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return soundFont_;
}

PulseOutput::Report SynthConductor::outputReport() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pulse_ ? pulse_->report() : PulseOutput::Report{};
}

std::string SynthConductor::driver() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return driver_;
}

void SynthConductor::finishSetup(State s) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.store(s, std::memory_order_release);
    if (s == State::Silent) beeps_.clear();
  }
  ready_.notify_all();
}

void SynthConductor::run() {
  quietLibraries();
  Fluid fluid;

  // ---- Setup: a SoundFont, the beep's level, then an output.
  std::vector<std::string> fonts;
  for (const std::string& path : setup_.soundFonts) {
    // Only regular files: checking a FIFO would wait for a writer forever.
    if (isRegularFile(path) && fluid_is_soundfont(path.c_str())) fonts.push_back(path);
  }
  if (fonts.empty()) return finishSetup(State::Silent);

  fluid.settings = new_fluid_settings();
  fluid_settings_setint(fluid.settings, "synth.midi-channels", 32);
  fluid_settings_setint(fluid.settings, "synth.polyphony", kPolyphony);
  // Samples are read as the programs in use ask for them: a 150 MB SoundFont then costs the
  // game some 30 MB instead of all of it.
  fluid_settings_setint(fluid.settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setnum(fluid.settings, "synth.gain", setup_.gain);
  fluid_settings_setstr(fluid.settings, "audio.pulseaudio.media-role", "game");
  {
#if defined(__SANITIZE_ADDRESS__)
    // FluidSynth 2.4 brings libinstpatch up in here and closes it with the last synth; the close
    // leaves unfreed the property descriptions the start registered (36 blocks), each time the
    // library comes up from nothing. Glib's frames have no frame pointers, so a suppression by
    // name never sees them in the leak checker's stacks: what this one call allocates is not
    // checked.
    __lsan::ScopedDisabler libinstpatchStart;
#endif
    fluid.synth = new_fluid_synth(fluid.settings);
  }
  if (!fluid.synth) return finishSetup(State::Silent);

  std::string fontName;
  for (const std::string& path : fonts) {
    if (fluid_synth_sfload(fluid.synth, path.c_str(), 1) != FLUID_FAILED) {
      fontName = path;
      break;
    }
  }
  if (fontName.empty()) return finishSetup(State::Silent);
  // Measured before any output renders, so the test notes are never heard.
  const int beepVelocity = fluid.calibrateBeep(setup_.gain);

  std::string driverName;
  // The server's output, kept when no server answered and no other output opened: it looks
  // for the server again whenever there is something to hear.
  std::unique_ptr<PulseOutput> waiting;
  for (const std::string& name : setup_.drivers) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (quit_) return finishSetup(State::Silent);
    }
    if (name == "pulse") {
      auto pulse = std::make_unique<PulseOutput>(fluid.synth);
      if (pulse->open(kServerWait)) {
        fluid.pulse = std::move(pulse);
        driverName = name;
        break;
      }
      waiting = std::move(pulse);
      continue;
    }
    fluid_settings_setstr(fluid.settings, "audio.driver", name.c_str());
    if (name == "file") {
      fluid_settings_setstr(fluid.settings, "audio.file.name", setup_.fileOutput.c_str());
      fluid_settings_setstr(fluid.settings, "audio.file.type", "raw");
    }
    fluid.driver = new_fluid_audio_driver(fluid.settings, fluid.synth);
    if (fluid.driver) {
      driverName = name;
      break;
    }
  }
  if (!fluid.driver && !fluid.pulse && waiting) {
    fluid.pulse = std::move(waiting);
    driverName = "pulse";
  }
  waiting.reset();
  if (!fluid.driver && !fluid.pulse) return finishSetup(State::Silent);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    soundFont_ = fontName;
    driver_ = driverName;
    pulse_ = fluid.pulse.get();
  }
  finishSetup(State::Sounding);

  // ---- Conducting: the latest word on the music, the beeps, each event at its time.
  std::shared_ptr<const smf::Piece> piece;
  MusicClock::time_point origin{};
  size_t next = 0;
  uint64_t seen = 0;
  bool beepOn = false;
  MusicClock::time_point beepOff{};
  MusicClock::time_point hushAt = MusicClock::time_point::max();
  bool wasBusy = false;

  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (quit_) {
      pulse_ = nullptr;  // goes with `fluid` once the lock is let go
      break;
    }
    const bool changed = generation_ != seen;
    seen = generation_;
    std::shared_ptr<const smf::Piece> wanted = piece_;
    const MusicClock::time_point wantedOrigin = origin_;
    std::vector<MusicClock::time_point> asked;
    asked.swap(beeps_);
    lock.unlock();

    MusicClock::time_point now = MusicClock::now();
    if (changed) {
      if (piece) fluid.releaseMusic();
      piece = std::move(wanted);
      origin = wantedOrigin;
      next = 0;
      hushAt = piece ? MusicClock::time_point::max() : now + kHushAfter;
      if (piece) {
        const int64_t at =
            std::chrono::duration_cast<std::chrono::microseconds>(now - origin).count();
        next = fluid.cue(*piece, at);
      }
    }
    if (now >= hushAt) {
      fluid.hushMusic();
      hushAt = MusicClock::time_point::max();
    }
    if (!asked.empty() && now - asked.back() < kBeepStale) {
      if (beepOn) fluid_synth_noteoff(fluid.synth, kBeepChannel, kBeepKey);
      // Unheard beeps would pile up while the server is gone and all sound on its return:
      // only the newest waits for it.
      if (fluid.pulse && !fluid.pulse->live())
        fluid_synth_all_sounds_off(fluid.synth, kBeepChannel);
      fluid_synth_noteon(fluid.synth, kBeepChannel, kBeepKey, beepVelocity);
      beepOn = true;
      beepOff = now + kBeepLength;
      ++beepsSounded_;
      if (fluid.pulse) {
        // Told first: a corked stream starts within want() with a write that begins with the
        // beep, and that write is the one that times it.
        fluid.pulse->beepSent(asked.back());
        fluid.pulse->want(true);
      }
    }
    if (beepOn && now >= beepOff) {
      fluid_synth_noteoff(fluid.synth, kBeepChannel, kBeepKey);
      beepOn = false;
    }
    if (piece) {
      now = MusicClock::now();
      const std::vector<smf::Event>& events = piece->events;
      // A bounded batch: a dense piece must not keep a beep, a stop or the end waiting.
      for (size_t sent = 0; sent < kBatch && next < events.size(); ++sent) {
        const auto due = origin + std::chrono::microseconds(events[next].timeUs);
        if (due > now) break;
        fluid.sendMusic(events[next++],
                        std::chrono::duration_cast<std::chrono::microseconds>(now - due).count());
      }
    }
    const bool busy = (piece && next < piece->events.size()) || beepOn;
    if (fluid.pulse && (busy || wasBusy)) fluid.pulse->want(busy);
    wasBusy = busy;

    MusicClock::time_point wake = MusicClock::time_point::max();
    if (piece && next < piece->events.size()) {
      wake = origin + std::chrono::microseconds(piece->events[next].timeUs);
    }
    if (beepOn) wake = std::min(wake, beepOff);
    wake = std::min(wake, hushAt);

    lock.lock();
    if (quit_ || generation_ != seen || !beeps_.empty()) continue;
    if (wake == MusicClock::time_point::max()) {
      wake_.wait(lock);
    } else {
      wake_.wait_until(lock, wake);
    }
  }
}
