// The sound engine on real threads: silent setups keep the music's time, the beep and the
// music reach the output, a setup that hangs holds nothing up, probing prints nothing, and the
// server's margin grows where the machine is busy.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "sound/fluid_conductor.h"
#include "sound/music_player.h"
#include "sound/smf.h"
#include "sound/sound_engine.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// `ms` long: one piano note, or a new one every `everyMs`.
void writeTune(const fs::path& p, int ms, int everyMs = 0) {
  smf::File f;
  f.ticksPerQuarter = 1000;
  smf::Track t;
  t.meta(0, 0x51, smf::tempoBytes(1000000));  // a tick a millisecond
  t.channel(0, 0xC0, 0);
  const int step = everyMs > 0 ? everyMs : ms;
  for (int at = 0; at < ms; at += step) {
    t.channel(static_cast<uint32_t>(at), 0x90, 60, 110);
    t.channel(static_cast<uint32_t>(std::min(at + step, ms)), 0x80, 60, 0);
  }
  f.tracks = {t};
  f.endTick = static_cast<uint32_t>(ms);
  std::ofstream(p, std::ios::binary) << smf::write(f);
}

void raceStep(MediaPlayer& player, const std::string& path) {
  if (player.mode() != MediaPlayer::kPlaying) {
    player.setFileName(path);
    player.command("Open");
    player.command("Prev");
    player.command("Play");
  }
}

MusicPlayer& musicPlayer(SoundEngine& e) {
  return dynamic_cast<MusicPlayer&>(e.player());
}

void settle(SoundEngine& e) {
  for (int i = 0; i < 5000 && !musicPlayer(e).settled(); ++i) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(musicPlayer(e).settled());
}

// Plays a piece of `ms` through the race's check: playing at once, ended no sooner than the
// piece, and started again by the next check.
void expectTrueToThePiece(SoundEngine& e, const fs::path& file, int ms) {
  writeTune(file, ms);
  const auto begun = MusicClock::now();
  raceStep(e.player(), file.string());
  settle(e);
  EXPECT_EQ(e.player().mode(), MediaPlayer::kPlaying);
  while (e.player().mode() == MediaPlayer::kPlaying && MusicClock::now() - begun < 10s) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_GE(MusicClock::now() - begun, std::chrono::milliseconds(ms));
  EXPECT_NE(e.player().mode(), MediaPlayer::kPlaying);
  raceStep(e.player(), file.string());
  EXPECT_EQ(e.player().mode(), MediaPlayer::kPlaying);
}

std::vector<std::string> soundFontsHere() {
  std::vector<std::string> found;
  for (const std::string& p : SoundSetup::desktop().soundFonts) {
    if (fs::is_regular_file(p)) found.push_back(p);
  }
  return found;
}

SoundSetup setupWith(std::vector<std::string> fonts, std::vector<std::string> drivers,
                     std::string out = "/dev/null") {
  SoundSetup s;
  s.soundFonts = std::move(fonts);
  s.drivers = std::move(drivers);
  s.fileOutput = std::move(out);
  return s;
}

TEST(SoundEngine, SilentSetupsStillKeepTheMusicsTime) {
  TempDir dir;
  std::ofstream(dir / "words.sf2") << "not a SoundFont";
  fs::create_directory(dir / "folder.sf2");
  mkfifo((dir / "fifo.sf2").c_str(), 0644);  // looking inside would wait for a writer
  const struct {
    const char* name;
    SoundSetup setup;
  } cases[] = {
      {"no SoundFont on the machine", setupWith({"/nonexistent/default-GM.sf2", dir / "words.sf2",
                                                 dir / "folder.sf2", dir / "fifo.sf2"},
                                                {"file"})},
      {"no sound device", setupWith(soundFontsHere(), {"nosuchdriver"})},
      {"no output to try", setupWith(soundFontsHere(), {})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SoundEngine engine(c.setup);
    engine.startLoading();
    ASSERT_EQ(engine.synth().waitReady(30s), SynthConductor::State::Silent);
    EXPECT_EQ(engine.synth().driver(), "");
    for (int i = 0; i < 3; ++i) engine.beep();
    expectTrueToThePiece(engine, dir / "music.mid", 500);
    EXPECT_EQ(engine.synth().beepsSounded(), 0);
  }
}

// The loudest sample of a raw 16-bit file from byte `from` on.
int peakFrom(const fs::path& raw, uintmax_t from) {
  std::ifstream in(raw, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from & ~uintmax_t{3}));
  int peak = 0;
  char b[2];
  while (in.read(b, 2)) {
    const int16_t v =
        static_cast<int16_t>((static_cast<uint8_t>(b[1]) << 8) | static_cast<uint8_t>(b[0]));
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  return peak;
}

TEST(SoundEngine, TheBeepAndTheMusicReachTheOutput) {
  if (soundFontsHere().empty()) GTEST_SKIP() << "no General MIDI SoundFont on this machine";
  TempDir dir;
  const fs::path raw = dir / "out.raw";
  SoundEngine engine(setupWith(soundFontsHere(), {"file"}, raw.string()));
  engine.startLoading();
  ASSERT_EQ(engine.synth().waitReady(30s), SynthConductor::State::Sounding);
  EXPECT_EQ(engine.synth().driver(), "file");
  EXPECT_FALSE(engine.synth().soundFont().empty());

  std::this_thread::sleep_for(100ms);
  const uintmax_t quiet = fs::file_size(raw);
  EXPECT_GT(quiet, 0u);
  EXPECT_LT(peakFrom(raw, 0), 100) << "nothing plays before it is asked";

  engine.beep();
  std::this_thread::sleep_for(250ms);
  EXPECT_EQ(engine.synth().beepsSounded(), 1);
  const int beep = peakFrom(raw, quiet);
  EXPECT_GT(beep, 2000) << "the beep is heard";
  EXPECT_LT(beep, 24000) << "and does not clip over the music, whatever the SoundFont";

  std::this_thread::sleep_for(600ms);  // the beep dies away
  const uintmax_t before = fs::file_size(raw);
  expectTrueToThePiece(engine, dir / "music.mid", 500);
  EXPECT_GT(peakFrom(raw, before), 2000) << "the music is heard";
}

TEST(SoundEngine, ASetupThatHangsHoldsNothingUp) {
  if (soundFontsHere().empty()) GTEST_SKIP() << "no General MIDI SoundFont on this machine";
  TempDir dir;
  // The file output opens its FIFO for writing, which waits until someone reads.
  const fs::path fifo = dir / "out.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  auto engine = std::make_unique<SoundEngine>(setupWith(soundFontsHere(), {"file"}, fifo));
  engine->startLoading();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(engine->synth().state(), SynthConductor::State::Loading);
  for (int i = 0; i < 10; ++i) engine->beep();
  expectTrueToThePiece(*engine, dir / "music.mid", 400);

  // A piece begun while the setup still hangs is joined halfway once it ends; the beeps
  // asked for long before are not sounded late.
  writeTune(dir / "long.mid", 2000, 100);
  engine->player().close();
  raceStep(engine->player(), (dir / "long.mid").string());
  settle(*engine);
  std::this_thread::sleep_for(300ms);

  // Reading the FIFO lets the setup finish; the reader drains it until the output closes.
  const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::atomic<int> peak{0};
  std::thread drain([fd, &peak] {
    int16_t buf[32768];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) != 0) {
      for (ssize_t i = 0; i < n / 2; ++i) peak = std::max<int>(peak, std::abs(buf[i]));
    }
    ::close(fd);
  });
  EXPECT_EQ(engine->synth().waitReady(30s), SynthConductor::State::Sounding);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(engine->player().mode(), MediaPlayer::kPlaying);
  EXPECT_GT(peak.load(), 2000) << "the piece is heard from where it stands";
  EXPECT_EQ(engine->synth().beepsSounded(), 0);
  engine.reset();
  drain.join();
}

// `count` notes at time 0 on every channel, in running status: 3 bytes a note.
void writeDense(const fs::path& p, int count) {
  std::string body;
  body += std::string("\x00\x90\x3C\x64", 4);
  for (int i = 1; i < count; ++i) {
    body += '\0';
    body += static_cast<char>(0x20 + i % 80);
    body += static_cast<char>(1 + i % 126);
  }
  body += std::string("\x00\xFF\x2F\x00", 4);
  std::string file("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk", 18);
  for (int shift = 24; shift >= 0; shift -= 8) {
    file += static_cast<char>((body.size() >> shift) & 0xFF);
  }
  std::ofstream(p, std::ios::binary) << file << body;
}

// Whatever the file: a burst of notes holds up no beep and no end, and every note it leaves
// on is silent a second after the race screen closes.
TEST(SoundEngine, HostileMusicHoldsNothingUpAndEndsWithTheRace) {
  if (soundFontsHere().empty()) GTEST_SKIP() << "no General MIDI SoundFont on this machine";
  TempDir dir;
  const fs::path raw = dir / "out.raw";
  auto engine = std::make_unique<SoundEngine>(setupWith(soundFontsHere(), {"file"}, raw.string()));
  engine->startLoading();
  ASSERT_EQ(engine->synth().waitReady(30s), SynthConductor::State::Sounding);

  // Notes never released, with the sustain pedal down and the longest release an NRPN can
  // give (the SoundFont generator of the volume envelope's release).
  {
    smf::File f;
    f.ticksPerQuarter = 1000;
    smf::Track t;
    t.meta(0, 0x51, smf::tempoBytes(1000000));
    for (int ch = 0; ch < 16; ++ch) {
      t.channel(0, 0xB0 | ch, 64, 127);
      t.channel(0, 0xB0 | ch, 99, 120);
      t.channel(0, 0xB0 | ch, 98, 38);
      t.channel(0, 0xB0 | ch, 6, 127);
      t.channel(0, 0xB0 | ch, 38, 127);
      t.channel(0, 0x90 | ch, 60, 120);
    }
    f.tracks = {t};
    f.endTick = 5000;
    std::ofstream(dir / "drone.mid", std::ios::binary) << smf::write(f);
  }
  const uintmax_t begun = fs::file_size(raw);
  raceStep(engine->player(), (dir / "drone.mid").string());
  settle(*engine);
  std::this_thread::sleep_for(500ms);
  engine->player().close();
  std::this_thread::sleep_for(1000ms);
  const uintmax_t closed = fs::file_size(raw);
  // Still sounding when the screen closes: against its own loudest, not a level, since how loud
  // the NRPN leaves it is the synthesizer's (FluidSynth 2.3 ignores it, 2.4 renders the
  // channels some 17 dB softer and the drum silent).
  const int loudest = peakFrom(raw, begun);
  const int atClose = peakFrom(raw, closed - 4 * 44100);
  EXPECT_GT(atClose, 1000) << "the drone was heard";
  EXPECT_GT(atClose, loudest / 4) << "the drone still held when the race closed";
  std::this_thread::sleep_for(300ms);
  // Only the reverb's last ring, far below hearing (the server's stream is corked by then).
  EXPECT_LT(peakFrom(raw, closed), 64) << "silence a second after the close";

  // 1.5 million notes at time 0.
  writeDense(dir / "dense.mid", 1500000);
  const auto opened = MusicClock::now();
  raceStep(engine->player(), (dir / "dense.mid").string());
  settle(*engine);
  const auto read = MusicClock::now() - opened;
  // A piece of no length: every race step starts it again.
  for (int step = 0; step < 20; ++step) {
    raceStep(engine->player(), (dir / "dense.mid").string());
    std::this_thread::sleep_for(15ms);
  }
  const int before = engine->synth().beepsSounded();
  const auto asked = MusicClock::now();
  engine->beep();
  while (engine->synth().beepsSounded() == before && MusicClock::now() - asked < 1s) {
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_LT(MusicClock::now() - asked, 30ms) << "the beep waits for no burst of notes";
  const auto ending = MusicClock::now();
  engine.reset();
  EXPECT_LT(MusicClock::now() - ending, 200ms) << "nor does the end of the program";
  RecordProperty(
      "dense_read_ms",
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(read).count()));
}

TEST(SoundEngine, ProbingOutputsPrintsNothing) {
  testing::internal::CaptureStderr();
  {
    SoundEngine engine(
        setupWith(soundFontsHere(), {"nosuchdriver", "pulse", "pulseaudio", "alsa"}));
    engine.startLoading();
    engine.synth().waitReady(30s);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
