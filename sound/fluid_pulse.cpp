// The game's own sound stream, on libpulse's threaded main loop: the server asks for sound,
// the synthesizer renders exactly that much, and a quiet synthesizer corks the stream.
#include "sound/fluid_pulse.h"

#include <fluidsynth.h>
#include <pulse/pulseaudio.h>

#include <thread>

namespace {

constexpr int kRate = 44100;
constexpr int kFrameBytes = 2 * sizeof(float);
constexpr int kBlockFrames = 64;  // FluidSynth renders in blocks of this many frames

using Clock = std::chrono::steady_clock;

// The loop's lock, held for a scope.
class Locked {
 public:
  explicit Locked(pa_threaded_mainloop* l) : l_(l) { pa_threaded_mainloop_lock(l_); }
  ~Locked() { pa_threaded_mainloop_unlock(l_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  pa_threaded_mainloop* l_;
};

// Operations whose outcome the stream's own state reports.
void forget(pa_operation* op) {
  if (op) pa_operation_unref(op);
}

}  // namespace

PulseOutput::PulseOutput(fluid_synth_t* synth) : synth_(synth) {
  loop_ = pa_threaded_mainloop_new();
  // How the desktop's mixer shows the game: by its name and its icon, as a game.
  clientProps_ = pa_proplist_new();
  pa_proplist_sets(clientProps_, PA_PROP_APPLICATION_NAME, "ペルキナ");
  pa_proplist_sets(clientProps_, PA_PROP_APPLICATION_ID, "io.github.perukina.Perukina");
  pa_proplist_sets(clientProps_, PA_PROP_APPLICATION_ICON_NAME, "io.github.perukina.Perukina");
  pa_proplist_sets(clientProps_, PA_PROP_MEDIA_ROLE, "game");
  streamProps_ = pa_proplist_new();
  pa_proplist_sets(streamProps_, PA_PROP_MEDIA_NAME, "ペルキナ");
  pa_proplist_sets(streamProps_, PA_PROP_MEDIA_ROLE, "game");
  pa_proplist_sets(streamProps_, PA_PROP_APPLICATION_ICON_NAME, "io.github.perukina.Perukina");
  if (loop_) pa_threaded_mainloop_start(loop_);
}

PulseOutput::~PulseOutput() {
  if (loop_) {
    {
      Locked lock(loop_);
      dropContext();
    }
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
  }
  pa_proplist_free(streamProps_);
  pa_proplist_free(clientProps_);
}

bool PulseOutput::open(std::chrono::milliseconds limit) {
  if (!loop_) return false;
  {
    Locked lock(loop_);
    connect();
  }
  const auto until = Clock::now() + limit;
  for (;;) {
    {
      Locked lock(loop_);
      if (ready_) return true;
      if (!context_) return false;
    }
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void PulseOutput::want(bool busy) {
  if (!loop_) return;
  Locked lock(loop_);
  busy_ = busy;
  if (ready_) {
    if (!running_) run(true);
    quietFrames_ = 0;
  } else if (context_ && !stream_ && pa_context_get_state(context_) == PA_CONTEXT_READY) {
    makeStream();
  } else if (!context_ && Clock::now() - lastTry_ >= std::chrono::milliseconds(kRetryMs)) {
    connect();
  }
}

void PulseOutput::beepSent(Clock::time_point asked) {
  if (!loop_) return;
  Locked lock(loop_);
  beepAsked_ = asked;
  beepSent_ = Clock::now();
  beepWaiting_ = true;
}

PulseOutput::Report PulseOutput::report() {
  if (!loop_) return {};
  Locked lock(loop_);
  Report r = report_;
  r.connected = context_ && pa_context_get_state(context_) == PA_CONTEXT_READY;
  r.running = running_;
  return r;
}

void PulseOutput::connect() {
  lastTry_ = Clock::now();
  if (context_) return;
  context_ =
      pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "ペルキナ", clientProps_);
  if (!context_) return;
  pa_context_set_state_callback(context_, &PulseOutput::onContext, this);
  // No autospawn: a desktop without a server keeps none, and the game does not start one.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) dropContext();
}

void PulseOutput::onContext(pa_context* c, void* self) {
  auto* o = static_cast<PulseOutput*>(self);
  switch (pa_context_get_state(c)) {
    case PA_CONTEXT_READY:
      o->makeStream();
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      // The server went away (or never was): forget it; want() looks for it again.
      if (o->ready_) o->drain();
      o->dropContext();
      break;
    default:
      break;
  }
}

void PulseOutput::makeStream() {
  const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, kRate, 2};
  stream_ = pa_stream_new_with_proplist(context_, "ペルキナ", &format, nullptr, streamProps_);
  if (!stream_) return;
  pa_stream_set_state_callback(stream_, &PulseOutput::onStream, this);
  pa_stream_set_write_callback(stream_, &PulseOutput::onWrite, this);
  pa_stream_set_underflow_callback(stream_, &PulseOutput::onUnderflow, this);
  const pa_buffer_attr attr = bufferAttr();
  // Corked until something sounds; the latency is the whole way to the speaker.
  const auto flags =
      static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED |
                                     PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
  running_ = false;
  if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
    dropStream();
    return;
  }
  ++report_.streams;
}

pa_buffer_attr PulseOutput::bufferAttr() const {
  pa_buffer_attr attr;
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.tlength = kRate * kAheadMs / 1000 * kFrameBytes;
  attr.prebuf = static_cast<uint32_t>(-1);
  // Asked for a quarter of the margin at a time: PipeWire runs its whole graph at that pace,
  // and a 5 ms pace on a loaded two-core machine has the server miss whole cycles.
  attr.minreq = kRate * kAheadMs / 4 / 1000 * kFrameBytes;
  attr.fragsize = static_cast<uint32_t>(-1);
  return attr;
}

void PulseOutput::onStream(pa_stream* s, void* self) {
  auto* o = static_cast<PulseOutput*>(self);
  switch (pa_stream_get_state(s)) {
    case PA_STREAM_READY:
      o->ready_ = true;
      o->live_ = true;
      if (o->busy_ || fluid_synth_get_active_voice_count(o->synth_) > 0) o->run(true);
      break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
      if (o->ready_) o->drain();
      o->dropStream();
      break;
    default:
      break;
  }
}

void PulseOutput::onWrite(pa_stream* s, size_t bytes, void* self) {
  auto* o = static_cast<PulseOutput*>(self);
  if (!o->running_) return;
  if (o->beepWaiting_) {
    // The beep reached the synthesizer before this write, so the write begins with it: it is
    // heard once what the server holds now has played. (Timed at the write's end, the latency
    // counted the write itself too: after a late wake-up, a whole margin's worth.)
    o->beepWaiting_ = false;
    pa_usec_t queued = 0;
    int negative = 0;
    if (pa_stream_get_latency(s, &queued, &negative) < 0 || negative) queued = 0;
    auto us = [](Clock::duration d) {
      return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
    };
    Report& r = o->report_;
    r.beepToSynthUs = us(o->beepSent_ - o->beepAsked_);
    r.beepToWriteUs = us(Clock::now() - o->beepAsked_);
    // FluidSynth starts a note at its next block: up to a block rendered before it goes first.
    r.beepQueuedUs = static_cast<int64_t>(queued) + int64_t{kBlockFrames} * 1000000 / kRate;
    r.beepLatencyUs = r.beepToWriteUs + r.beepQueuedUs;
  }
  while (bytes >= static_cast<size_t>(kFrameBytes)) {
    void* data = nullptr;
    size_t n = bytes;
    if (pa_stream_begin_write(s, &data, &n) < 0 || !data) return;
    const int frames = static_cast<int>(n / kFrameBytes);
    auto* out = static_cast<float*>(data);
    fluid_synth_write_float(o->synth_, frames, out, 0, 2, out, 1, 2);
    pa_stream_write(s, data, static_cast<size_t>(frames) * kFrameBytes, nullptr, 0,
                    PA_SEEK_RELATIVE);
    bytes -= static_cast<size_t>(frames) * kFrameBytes;
    if (fluid_synth_get_active_voice_count(o->synth_) == 0 && !o->busy_) {
      o->quietFrames_ += frames;
    } else {
      o->quietFrames_ = 0;
    }
  }
  // Quiet long enough for every tail to have died away: the stream stops.
  if (o->quietFrames_ >= kRate * kQuietMs / 1000) o->run(false);
}

void PulseOutput::onUnderflow(pa_stream* /*s*/, void* self) {
  auto* o = static_cast<PulseOutput*>(self);
  if (!o->running_) return;
  ++o->report_.underruns;
}

void PulseOutput::drain() {
  // What was sounding, its reverb included, dies away unheard now, rather than on the next
  // server a second later. Notes are cut first: a long release outlasts the second rendered
  // here, and FluidSynth 2.4 keeps such voices (24 of 30 after a second, on a race's music).
  fluid_synth_all_sounds_off(synth_, -1);
  float scratch[2 * 1024];
  for (int frames = 0; frames < kRate; frames += 1024) {
    fluid_synth_write_float(synth_, 1024, scratch, 0, 2, scratch, 1, 2);
  }
}

void PulseOutput::run(bool on) {
  if (!stream_ || running_ == on) return;
  running_ = on;
  quietFrames_ = 0;
  if (on) {
    // Whatever the server still held is stale silence: the next sound plays at once.
    forget(pa_stream_flush(stream_, nullptr, nullptr));
    forget(pa_stream_cork(stream_, 0, nullptr, nullptr));
    // The server asks for a whole buffer after the flush; ask for it now in case it does not.
    const size_t free = pa_stream_writable_size(stream_);
    if (free != static_cast<size_t>(-1) && free > 0) onWrite(stream_, free, this);
  } else {
    forget(pa_stream_cork(stream_, 1, nullptr, nullptr));
  }
}

void PulseOutput::dropStream() {
  if (!stream_) return;
  pa_stream_set_state_callback(stream_, nullptr, nullptr);
  pa_stream_set_write_callback(stream_, nullptr, nullptr);
  pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
  pa_stream_disconnect(stream_);
  pa_stream_unref(stream_);
  stream_ = nullptr;
  ready_ = false;
  live_ = false;
  running_ = false;
}

void PulseOutput::dropContext() {
  dropStream();
  if (!context_) return;
  pa_context_set_state_callback(context_, nullptr, nullptr);
  pa_context_disconnect(context_);
  pa_context_unref(context_);
  context_ = nullptr;
}
