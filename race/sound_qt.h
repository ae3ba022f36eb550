// The game's sound: one synthesizer for the race music and the beep.
#pragma once

#include <memory>

#include "race/mediaplayer.h"

class SoundEngine {
 public:
  SoundEngine();
  ~SoundEngine();
  // Finds and loads the SoundFont and opens the audio output in the background.
  void startLoading();
  // The race screen's media player.
  MediaPlayer& player();
  // One short note; returns at once, does nothing without sound.
  void beep();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
