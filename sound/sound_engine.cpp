// The game's sound: the music player on its file reader and the synthesizer's thread.
#include "sound/sound_engine.h"

#include "sound/fluid_conductor.h"
#include "sound/music_player.h"

struct SoundEngine::Impl {
  explicit Impl(const SoundSetup& setup) : conductor(setup), player(loader, conductor) {}
  // Declared in this order so the player goes first and the threads last.
  SynthConductor conductor;
  PieceLoader loader;
  MusicPlayer player;
};

SoundEngine::SoundEngine() : SoundEngine(SoundSetup::desktop()) {}
SoundEngine::SoundEngine(const SoundSetup& setup) : impl_(std::make_unique<Impl>(setup)) {}
SoundEngine::~SoundEngine() = default;

void SoundEngine::startLoading() {
  impl_->conductor.start();
}

MediaPlayer& SoundEngine::player() {
  return impl_->player;
}

void SoundEngine::beep() {
  impl_->conductor.beep();
}

SynthConductor& SoundEngine::synth() {
  return impl_->conductor;
}
