// The sound engine as a module of its own. The synthesizer brings some forty libraries with it;
// loaded from here once the title has painted, they cost the start-up nothing.
#include "core/game_sound.h"
#include "sound/sound_engine.h"

namespace {
class EngineSound : public GameSound {
 public:
  EngineSound() { engine_.startLoading(); }
  MediaPlayer& player() override { return engine_.player(); }
  void beep() override { engine_.beep(); }

 private:
  SoundEngine engine_;
};
}  // namespace

extern "C" __attribute__((visibility("default"))) GameSound* perukinaStartSound() {
  return new EngineSound;
}
