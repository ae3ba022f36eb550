// The race music player on a test clock: the mode over a piece, restarts, and every kind of
// file that cannot be played, alone and through a whole race.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "app/game.h"
#include "sound/music_player.h"
#include "sound/smf.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A piece of one note per channel given, `ms` long: ticks are milliseconds.
std::string tune(int ms, int channels = 1) {
  smf::File f;
  f.ticksPerQuarter = 1000;
  smf::Track t;
  t.meta(0, 0x51, smf::tempoBytes(1000000));
  for (int ch = 0; ch < channels; ++ch) {
    t.channel(0, 0xC0 | ch, 0);
    t.channel(0, 0x90 | ch, 60 + ch, 100);
    t.channel(static_cast<uint32_t>(ms), 0x80 | ch, 60 + ch, 0);
  }
  f.tracks = {t};
  f.endTick = static_cast<uint32_t>(ms);
  return smf::write(f);
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string noise(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

struct Output : MusicOutput {
  struct Play {
    const smf::Piece* piece;
    MusicClock::time_point origin;
  };
  std::vector<Play> plays;
  int stops = 0;
  void play(std::shared_ptr<const smf::Piece> p, MusicClock::time_point origin) override {
    plays.push_back({p.get(), origin});
  }
  void stop() override { ++stops; }
};

// The race's music check and restart, exactly as every race step makes them.
void raceStep(MediaPlayer& player, const std::string& path) {
  if (player.mode() != MediaPlayer::kPlaying) {
    player.setFileName(path);
    player.command("Open");
    player.command("Prev");
    player.command("Play");
  }
}

class Player : public testing::Test {
 protected:
  // Waits (in real time) for the file reader to answer.
  void settle() {
    for (int i = 0; i < 5000 && !player.settled(); ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(player.settled());
  }
  void advance(std::chrono::microseconds d) { now += d; }

  TempDir dir;
  std::string music = (dir.path() / "music.mid").string();
  MusicClock::time_point now = MusicClock::time_point{} + 1000s;
  PieceLoader loader;
  Output output;
  MusicPlayer player{loader, output, [this] { return now; }};
};

TEST_F(Player, PlaysForThePieceAndStartsAgainOnTheStepAfterItsEnd) {
  writeFile(music, tune(400));
  EXPECT_EQ(player.mode(), MusicPlayer::kNotOpen);
  raceStep(player, music);
  settle();  // the file is read off this thread; "Play" waited for it
  EXPECT_EQ(player.mode(), MediaPlayer::kPlaying);
  ASSERT_EQ(output.plays.size(), 1u);
  EXPECT_EQ(output.plays[0].origin, now);

  advance(399999us);
  EXPECT_EQ(player.mode(), MediaPlayer::kPlaying);
  advance(1us);  // the last event's time
  EXPECT_EQ(player.mode(), MusicPlayer::kStopped);

  advance(15625us);  // the next race step restarts it at once, from the piece already read
  raceStep(player, music);
  EXPECT_EQ(player.mode(), MediaPlayer::kPlaying);
  ASSERT_EQ(output.plays.size(), 2u);
  EXPECT_EQ(output.plays[1].origin, now);
  EXPECT_EQ(output.plays[1].piece, output.plays[0].piece);
  settle();
  EXPECT_EQ(loader.reads(), 1) << "an unchanged file is read once";
  EXPECT_EQ(output.stops, 0);
}

TEST_F(Player, CommandsAndClose) {
  writeFile(music, tune(1000));
  player.command("Play");  // nothing open
  player.setFileName(music);
  player.command("Open");
  settle();
  EXPECT_EQ(player.mode(), MusicPlayer::kStopped);
  player.command("Play");
  EXPECT_EQ(player.mode(), MediaPlayer::kPlaying);

  advance(300ms);
  player.command("Play");  // already playing: goes on
  player.command("Stop");  // not one of ours: ignored
  EXPECT_EQ(output.plays.size(), 1u);
  player.command("Prev");  // back to the start, still playing
  ASSERT_EQ(output.plays.size(), 2u);
  EXPECT_EQ(output.plays[1].origin, now);
  advance(999ms);
  EXPECT_EQ(player.mode(), MediaPlayer::kPlaying);

  player.close();
  EXPECT_EQ(output.stops, 1);
  EXPECT_EQ(player.mode(), MusicPlayer::kNotOpen);
  player.command("Play");  // the file is forgotten
  EXPECT_EQ(player.mode(), MusicPlayer::kNotOpen);
  EXPECT_EQ(output.plays.size(), 2u);

  // At the end of the piece "Play" alone has nothing left to play; "Prev" first does.
  player.command("Open");
  player.command("Play");
  settle();  // read again after the close
  advance(1s);
  EXPECT_EQ(player.mode(), MusicPlayer::kStopped);
  player.command("Play");
  EXPECT_EQ(player.mode(), MusicPlayer::kStopped);
  player.command("Prev");
  player.command("Play");
  EXPECT_EQ(player.mode(), MediaPlayer::kPlaying);
}

TEST_F(Player, AFileChangedDuringAPlayIsHeardFromTheNextStart) {
  writeFile(music, tune(3000));
  raceStep(player, music);
  settle();
  advance(1500ms);
  EXPECT_EQ(player.mode(), MediaPlayer::kPlaying);
  writeFile(music, tune(5000, 2));
  advance(1000ms);  // within the last second: the player looks at the file again
  EXPECT_EQ(player.mode(), MediaPlayer::kPlaying);
  settle();
  advance(500ms);
  raceStep(player, music);
  ASSERT_EQ(output.plays.size(), 2u);
  EXPECT_EQ(output.plays[1].piece->durationUs, 5000000);

  // Taken away: silence from the next start on, and no play is ever sent.
  fs::remove(music);
  advance(4500ms);
  EXPECT_EQ(player.mode(), MediaPlayer::kPlaying);
  settle();
  advance(500ms);
  for (int i = 0; i < 10; ++i) {
    raceStep(player, music);
    settle();
    EXPECT_NE(player.mode(), MediaPlayer::kPlaying);
    advance(15625us);
  }
  EXPECT_EQ(output.plays.size(), 2u);
}

// A closed race screen forgets the piece: the next race plays what the file holds then, and a
// file taken away between two races leaves the next one silent.
TEST_F(Player, EachRaceReadsTheFileAsItIsThen) {
  // The answer for a race that closed before it came is not kept for the next one.
  writeFile(music, tune(400));
  raceStep(player, music);
  player.close();
  for (int i = 0; i < 5000 && loader.busy(); ++i) std::this_thread::sleep_for(1ms);
  fs::remove(music);
  raceStep(player, music);
  settle();
  EXPECT_NE(player.mode(), MediaPlayer::kPlaying);
  EXPECT_TRUE(output.plays.empty());
  player.close();

  writeFile(music, tune(400));
  raceStep(player, music);
  settle();
  ASSERT_EQ(output.plays.size(), 1u);
  player.close();

  fs::remove(music);
  for (int step = 0; step < 16; ++step) {
    raceStep(player, music);
    settle();
    EXPECT_NE(player.mode(), MediaPlayer::kPlaying);
    advance(15625us);
  }
  EXPECT_EQ(output.plays.size(), 1u);
  player.close();

  writeFile(music, tune(700));
  raceStep(player, music);
  settle();
  EXPECT_EQ(player.mode(), MediaPlayer::kPlaying);
  ASSERT_EQ(output.plays.size(), 2u);
  EXPECT_EQ(output.plays[1].piece->durationUs, 700000);
}

// Everything that can stand in the place of "music.mid" and cannot be played.
struct Fault {
  const char* name;
  std::function<std::string(const fs::path& dir)> make;  // returns the path to open
};
const std::vector<Fault>& faults() {
  static const std::vector<Fault> f = {
      {"missing", [](const fs::path& d) { return (d / "music.mid").string(); }},
      {"empty",
       [](const fs::path& d) {
         writeFile(d / "music.mid", "");
         return (d / "music.mid").string();
       }},
      {"random bytes",
       [](const fs::path& d) {
         writeFile(d / "music.mid", noise(1024, 1));
         return (d / "music.mid").string();
       }},
      {"3 MB of random bytes",
       [](const fs::path& d) {
         writeFile(d / "music.mid", noise(3u << 20, 2));
         return (d / "music.mid").string();
       }},
      {"a MIDI header over random bytes",
       [](const fs::path& d) {
         writeFile(d / "music.mid", std::string("MThd\0\0\0\6\0\0\0\1\0\x60", 14) + noise(4096, 3));
         return (d / "music.mid").string();
       }},
      {"a folder",
       [](const fs::path& d) {
         fs::create_directory(d / "music.mid");
         return (d / "music.mid").string();
       }},
      // Opening a FIFO for reading waits for a writer: it must hold no thread of ours.
      {"a FIFO",
       [](const fs::path& d) {
         mkfifo((d / "music.mid").c_str(), 0644);
         return (d / "music.mid").string();
       }},
      // Root reads any file whatever its mode, so unreadable files are made otherwise: one
      // that cannot be opened, and one whose reading fails.
      {"a link to itself: cannot be opened",
       [](const fs::path& d) {
         fs::create_symlink("music.mid", d / "music.mid");
         return (d / "music.mid").string();
       }},
      {"a file whose reading fails",
       [](const fs::path& d) {
         fs::create_symlink("/proc/self/mem", d / "music.mid");
         return (d / "music.mid").string();
       }},
      {"a folder path through a file",
       [](const fs::path& d) {
         writeFile(d / "program", "");
         return (d / "program" / "music.mid").string();
       }},
  };
  return f;
}

TEST_F(Player, FaultsNeverPlayAndAreReadAtMostOnce) {
  for (const Fault& f : faults()) {
    SCOPED_TRACE(f.name);
    TempDir d;
    const std::string path = f.make(d.path());
    PieceLoader l;
    Output out;
    MusicPlayer p(l, out, [this] { return now; });
    for (int step = 0; step < 64; ++step) {  // a second of race steps
      raceStep(p, path);
      if (step % 8 == 0) {
        for (int i = 0; i < 5000 && !p.settled(); ++i) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(p.settled());
      }
      ASSERT_NE(p.mode(), MediaPlayer::kPlaying);
      advance(15625us);
    }
    EXPECT_TRUE(out.plays.empty());
    EXPECT_LE(l.reads(), 1);
  }
}

struct RaceOutcome {
  std::array<int32_t, 11> places{}, ticks{};
  int32_t clock = 0;
  int randoms = 0, beeps = 0;
  size_t boxes = 0;
  bool operator==(const RaceOutcome& o) const {
    return places == o.places && ticks == o.ticks && clock == o.clock && randoms == o.randoms &&
           beeps == o.beeps && boxes == o.boxes;
  }
};

// One whole race from its screen's opening to the results, on the fixed random sequence.
RaceOutcome runRace(MediaPlayer& player, const std::string& folder) {
  FakePlatform platform;
  platform.folder = folder;
  Game game(platform, player);
  game.addScreens(platform.screens());
  for (int k = 0; k < 6; ++k) {
    game.state.racerNames[k] = "走者";
    game.state.racerOdds[k] = 5000.0f + 1700.0f * k;
  }
  platform.showScreen(Screen::Race);
  for (int i = 0; i < 500000 && !platform.screens().visible(Screen::Results); ++i) platform.tick();
  EXPECT_TRUE(platform.screens().visible(Screen::Results));
  return {game.state.finishPlaces, game.state.finishTicks, game.state.raceClock,
          platform.randomsDrawn,   platform.beeps,         platform.boxes.size()};
}

// The music never touches the race: for every file in music.mid's place, and for a playable
// one, the same random draws give the same race, without a message.
TEST_F(Player, TheRaceIsTheSameWhateverStandsInMusicsPlace) {
  SilentPlayer silent;
  const RaceOutcome baseline = runRace(silent, "/nonexistent");
  EXPECT_EQ(baseline.boxes, 0u);

  std::vector<Fault> all = faults();
  all.push_back({"a playable piece", [](const fs::path& d) {
                   writeFile(d / "music.mid", tune(200));
                   return (d / "music.mid").string();
                 }});
  for (const Fault& f : all) {
    SCOPED_TRACE(f.name);
    TempDir d;
    // The race joins the program's folder and the name.
    const fs::path path = f.make(d.path());
    ASSERT_EQ(path.filename(), "music.mid");
    PieceLoader l;
    Output out;
    MusicPlayer p(l, out);
    EXPECT_EQ(runRace(p, path.parent_path().string()), baseline);
  }
}

}  // namespace
