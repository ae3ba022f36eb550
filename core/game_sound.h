// What the game takes from its sound engine: the race screen's player and the beep.
#pragma once

#include "core/mediaplayer.h"

class GameSound {
 public:
  virtual ~GameSound() = default;
  virtual MediaPlayer& player() = 0;
  // One short note; returns at once.
  virtual void beep() = 0;
};

// The sound module's one entry: makes the engine and starts loading its SoundFont.
extern "C" {
using StartSoundFn = GameSound* (*)();
}
inline constexpr const char* kStartSoundSymbol = "perukinaStartSound";
