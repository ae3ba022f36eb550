// The game's sound. (Placeholder until the synthesizer lands: silent.)
#include "race/sound_qt.h"

struct SoundEngine::Impl {
  SilentPlayer player;
};

SoundEngine::SoundEngine() : impl_(std::make_unique<Impl>()) {}
SoundEngine::~SoundEngine() = default;
void SoundEngine::startLoading() {}
MediaPlayer& SoundEngine::player() { return impl_->player; }
void SoundEngine::beep() {}
