// The game's sound: one synthesizer for the race music and the beep.
#pragma once

#include <memory>

#include "core/mediaplayer.h"

struct SoundSetup;
class SynthConductor;

class SoundEngine {
 public:
  // The desktop's SoundFont and sound system.
  SoundEngine();
  // Other SoundFonts and outputs (tests).
  explicit SoundEngine(const SoundSetup& setup);
  ~SoundEngine();
  SoundEngine(const SoundEngine&) = delete;
  SoundEngine& operator=(const SoundEngine&) = delete;

  // Finds and loads the SoundFont and opens the audio output in the background.
  void startLoading();
  // The race screen's media player.
  MediaPlayer& player();
  // One short note; returns at once, does nothing without sound.
  void beep();

  // The synthesizer's side, to ask what the setup found.
  SynthConductor& synth();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
