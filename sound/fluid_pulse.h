// The game's own sound stream on the desktop's sound server (PulseAudio, or PipeWire through
// its PulseAudio service): the synthesizer rendered into a stream that bears the game's name,
// runs only while something sounds, and finds its server again when it comes back.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

struct _fluid_synth_t;
struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_proplist;
struct pa_buffer_attr;

class PulseOutput {
 public:
  // What the output has seen, for tests and the benchmark.
  struct Report {
    bool connected = false;      // to a server
    bool running = false;        // the stream plays (not corked)
    int streams = 0;             // streams opened so far
    int underruns = 0;           // times the server found the stream empty while it played
    int64_t beepLatencyUs = -1;  // the last beep's request to its sound leaving the speaker
    // Where that time went: request to the synthesizer's note, request to the write that
    // begins with it, and the server's queue ahead of that write.
    int64_t beepToSynthUs = -1;
    int64_t beepToWriteUs = -1;
    int64_t beepQueuedUs = -1;
  };
  // How much sound the server holds ahead: a margin that a loaded two-core machine does not run
  // dry, on PulseAudio and on PipeWire's PulseAudio service alike, and that still sounds a beep
  // about 50 ms after it is asked for (61 ms at worst, under a parallel build on two cores).
  // PipeWire let a 20 ms margin run dry a few times a race even on an idle many-core machine, so
  // the margin is the same everywhere.
  static constexpr int kAheadMs = 60;
  // How long the synthesizer must be quiet before the stream stops.
  static constexpr int kQuietMs = 300;
  // How often a missing server is looked for while something wants to sound.
  static constexpr int kRetryMs = 1000;

  explicit PulseOutput(_fluid_synth_t* synth);
  ~PulseOutput();
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  // Looks for the server, waiting up to `limit`; false when none answered (the output still
  // looks again whenever sound is wanted).
  bool open(std::chrono::milliseconds limit);
  // Something sounds now or in a moment: the stream runs, or the server is looked for.
  // `busy` says whether the conductor still has notes to send; when it has none and the
  // synthesizer has gone quiet, the stream stops.
  void want(bool busy);
  // A beep asked for at `asked` has just reached the synthesizer.
  void beepSent(std::chrono::steady_clock::time_point asked);
  Report report();
  // True while a stream is up to hear what the synthesizer plays (any thread).
  bool live() const { return live_.load(std::memory_order_relaxed); }

 private:
  static void onContext(pa_context* c, void* self);
  static void onStream(pa_stream* s, void* self);
  static void onWrite(pa_stream* s, size_t bytes, void* self);
  static void onUnderflow(pa_stream* s, void* self);
  void connect();
  void makeStream();
  void dropStream();
  void dropContext();
  void run(bool on);
  void drain();
  pa_buffer_attr bufferAttr() const;

  _fluid_synth_t* const synth_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_proplist* clientProps_ = nullptr;
  pa_proplist* streamProps_ = nullptr;
  // Touched with the loop's lock held.
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  bool ready_ = false;             // the stream is up
  std::atomic<bool> live_{false};  // ready_, for other threads
  bool running_ = false;           // and uncorked
  bool busy_ = false;
  int64_t quietFrames_ = 0;
  std::chrono::steady_clock::time_point lastTry_{};
  std::chrono::steady_clock::time_point beepAsked_{};
  std::chrono::steady_clock::time_point beepSent_{};
  bool beepWaiting_ = false;
  Report report_;
};
