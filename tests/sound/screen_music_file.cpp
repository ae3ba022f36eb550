// Reading MIDI files for the race music: timing, damaged and hostile files, and our own tune.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include "sound/smf.h"

namespace {

// Builds MIDI files as byte strings in memory, hands them to smf::read and checks the piece that
// comes back: its event times and its length in microseconds. The small builders nest, with
// big-endian numbers inside headers and tracks, and headers and tracks joined into files. A table
// covers exact timing and refusals, seeded random tracks cover ordering and limits, and a round
// trip checks the writer against the reader. The last test reads the real tune from disk.
std::string be(uint32_t v, int n) {
  std::string s;
  for (int i = n - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
// Six bytes of fields follow whatever `length` says, so passing 5 or 1000 makes a header whose
// declared size disagrees with its contents.
std::string header(uint32_t format, uint32_t tracks, uint32_t division, uint32_t length = 6) {
  return "MThd" + be(length, 4) + be(format, 2) + be(tracks, 2) + be(division, 2);
}
// The declared length is taken from the body and so is right; the cut-off case writes its own
// "MTrk" and a length of 100 instead.
std::string track(const std::string& body) {
  return "MTrk" + be(static_cast<uint32_t>(body.size()), 4) + body;
}
// The explicit length matters: the text begins with a zero byte, and without the count the string
// would come out empty. The bytes are a zero delta and the end-of-track event.
const std::string kEnd("\x00\xFF\x2F\x00", 4);
// Takes ints because values above 0x7F, such as 0x90, would be a narrowing error in a list of
// signed chars.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}

// When `reads` is false the times and duration are not compared, so those rows just hold empty
// values.
struct Case {
  const char* name;
  std::string file;
  bool reads;
  std::vector<int64_t> timesUs;  // of the events read
  int64_t durationUs;
};

// Deltas carry seven bits a byte: 0x83 0x60 is 3 * 128 + 96 = 480 ticks, 0x87 0x40 is 960 and 0x87
// 0x68 is 1000. In the tempo case the first 480 ticks take 500000 us and the next 480, at 250000
// us a quarter, bring the note off to 750000. In 0xE728 the high byte is -25 and the low byte 40,
// giving 1000 ticks a second.
TEST(MusicFile, ReadsTimingAndSurvivesDamage) {
  // Division 480 at the default 120 beats a minute: one tick is 1041.66 us, 480 ticks 0.5 s.
  const std::string at0(1, '\0');  // a zero delta
  // Carries no delta, so each use puts one in front. It also sets the running status that later
  // bytes such as 0x3E 0x64 depend on.
  const std::string on = bytes({0x90, 0x3C, 0x64});
  const std::string tempoQuick = bytes({0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90});  // 250000 us
  std::mt19937 rng(7);
  std::string noise(1024, '\0');
  for (char& c : noise) c = static_cast<char>(rng());

  const std::vector<Case> cases = {
      {"empty", "", false, {}, 0},
      {"random bytes", noise, false, {}, 0},
      {"header cut short", header(0, 1, 480).substr(0, 12), false, {}, 0},
      {"header length below six", header(0, 1, 480, 5), false, {}, 0},
      {"header length past the end", header(0, 1, 480, 1000), false, {}, 0},
      {"division zero", header(0, 1, 0) + track(kEnd), false, {}, 0},
      {"format three", header(3, 1, 480) + track(kEnd), false, {}, 0},
      {"header and no track", header(0, 0, 480), true, {}, 0},
      {"note and end mark",
       header(0, 1, 480) + track(at0 + on + bytes({0x83, 0x60, 0x80, 0x3C, 0x40}) + kEnd),
       true,
       {0, 500000},
       500000},
      {"end mark later than the last note",
       header(0, 1, 480) + track(at0 + on + bytes({0x87, 0x40, 0xFF, 0x2F, 0x00})),
       true,
       {0},
       1000000},
      {"running status",
       header(0, 1, 480) + track(at0 + on + bytes({0x00, 0x3E, 0x64}) + kEnd),
       true,
       {0, 0},
       0},
      {"running status kept across a meta event",
       header(0, 1, 480) +
           track(at0 + on + bytes({0x00, 0xFF, 0x01, 0x01, 'x', 0x00, 0x3E, 0x64}) + kEnd),
       true,
       {0, 0},
       0},
      {"sysex skipped",
       header(0, 1, 480) + track(bytes({0x00, 0xF0, 0x02, 0x7E, 0xF7}) + kEnd),
       true,
       {},
       0},
      {"running status with nothing before",
       header(0, 1, 480) + track(bytes({0x00, 0x3C, 0x64})),
       true,
       {},
       0},
      {"data byte with the top bit: the track stops there",
       header(0, 1, 480) + track(at0 + on + bytes({0x83, 0x60, 0x90, 0x3C, 0x80}) + kEnd),
       true,
       {0},
       500000},
      {"track cut off mid-message",
       header(0, 1, 480) + "MTrk" + be(100, 4) + at0 + on + bytes({0x83, 0x60, 0x90}),
       true,
       {0},
       500000},
      {"tempo change halfway",
       header(0, 1, 480) + track(at0 + on + bytes({0x83, 0x60}) + tempoQuick +
                                 bytes({0x83, 0x60, 0x80, 0x3C, 0x00}) + kEnd),
       true,
       {0, 750000},
       750000},
      {"SMPTE 25 frames of 40 ticks: a tick is a millisecond",
       header(0, 1, 0xE728) + track(at0 + on + bytes({0x87, 0x68, 0x80, 0x3C, 0x00}) + kEnd),
       true,
       {0, 1000000},
       1000000},
      {"SMPTE with a frame rate that does not exist",
       header(0, 1, 0xE628) + track(kEnd),
       false,
       {},
       0},
      {"unknown chunk skipped",
       header(0, 1, 480) + "XFIH" + be(3, 4) + "abc" + track(at0 + on + kEnd),
       true,
       {0},
       0},
      {"two tracks merged in time",
       header(1, 2, 480) + track(at0 + on + bytes({0x87, 0x40, 0x80, 0x3C, 0x00}) + kEnd) +
           track(bytes({0x83, 0x60, 0x91, 0x40, 0x64}) + kEnd),
       true,
       {0, 500000, 1000000},
       1000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<smf::Piece> piece = smf::read(c.file);
    ASSERT_EQ(piece.has_value(), c.reads);
    if (!piece) continue;
    std::vector<int64_t> times;
    for (const smf::Event& e : piece->events) times.push_back(e.timeUs);
    EXPECT_EQ(times, c.timesUs);
    // Ticks are not whole microseconds here, so rounding may move the duration by one.
    EXPECT_NEAR(piece->durationUs, c.durationUs, 1);
  }
}

TEST(MusicFile, HostileTracksStayOrderedAndBounded) {
  // Longest deltas at the slowest tempo with one tick a quarter: far past any clock's range
  // unless the reader saturates.
  std::string slow = bytes({0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF});
  // Each delta is 268435455 ticks of 16777215 us, about 4.5e15 us. That is already above the limit
  // of 2^50, about 1.1e15, so the first note reaches it and the rest must stay there.
  for (int i = 0; i < 300; ++i) slow += bytes({0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x64});
  std::vector<std::string> files = {header(0, 1, 1) + track(slow)};
  // Valid headers over random track bytes.
  std::mt19937 rng(11);
  for (int n = 0; n < 200; ++n) {
    // Bodies run from 64 to 575 bytes. The fixed seed gives the same files on every run, so a
    // failure can be repeated.
    std::string body(64 + rng() % 512, '\0');
    for (char& c : body) c = static_cast<char>(rng());
    files.push_back(header(1, 2, 96) + track(body) + track(body.substr(body.size() / 2)));
  }
  for (const std::string& f : files) {
    std::optional<smf::Piece> piece = smf::read(f);
    // The headers are valid, so a piece must come back however broken the tracks are; damage
    // inside a track shortens it rather than refusing the file.
    ASSERT_TRUE(piece);
    int64_t last = 0;
    for (const smf::Event& e : piece->events) {
      // Equal times are allowed, and starting `last` at zero also rules out a negative first time.
      ASSERT_GE(e.timeUs, last);
      last = e.timeUs;
      ASSERT_GE(e.status, 0x80);
      // Statuses from 0xF0 up are system and meta messages, which must not reach the event list.
      ASSERT_LT(e.status, 0xF0);
      ASSERT_LT(e.data1, 0x80);
      ASSERT_LT(e.data2, 0x80);
    }
    EXPECT_GE(piece->durationUs, last);
    EXPECT_LE(piece->durationUs, int64_t{1} << 50);
  }
  // Exact equality shows that the overlong file is held at the limit, not wrapped round or cut
  // short.
  EXPECT_EQ(smf::read(files[0])->durationUs, int64_t{1} << 50);
}

// At 96 ticks a quarter and one second a quarter, 48 ticks are 500000 us, 96 are 1000000 and the
// end tick 192 is 2000000. The end tick therefore sets a duration longer than the last note's
// time.
TEST(MusicFile, WriterRoundTrips) {
  smf::File f;
  f.ticksPerQuarter = 96;
  smf::Track a, b;
  a.meta(0, 0x51, smf::tempoBytes(1000000));  // a quarter a second
  a.channel(96, 0x90, 60, 100);
  a.channel(0, 0xC0, 5);  // added later, sorts first
  b.channel(48, 0x99, 36, 90);
  b.channel(48, 0x89, 36, 0);
  f.tracks = {a, b};
  f.endTick = 192;
  const std::optional<smf::Piece> piece = smf::read(smf::write(f));
  ASSERT_TRUE(piece);
  // The tempo event shapes the times but is not among the events, leaving the four channel
  // messages.
  ASSERT_EQ(piece->events.size(), 4u);
  EXPECT_EQ(piece->events[0].status, 0xC0);
  EXPECT_EQ(piece->events[1].timeUs, 500000);
  EXPECT_EQ(piece->events[1].status, 0x99);
  // Shares tick 48 with the note on before it; messages on one tick must keep the order they were
  // added, or the note would end before it began.
  EXPECT_EQ(piece->events[2].status, 0x89);
  EXPECT_EQ(piece->events[3].timeUs, 1000000);
  EXPECT_EQ(piece->durationUs, 2000000);
}

// The tune the build puts beside the program (and beside this test).
TEST(MusicFile, OurTuneIsAWholeGeneralMidiPiece) {
  // Following the link to the running program finds the tune whatever the working directory is.
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  std::ifstream in(folder / "music.mid", std::ios::binary);
  ASSERT_TRUE(in) << "music.mid beside the program";
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::optional<smf::Piece> piece = smf::read(bytes);
  ASSERT_TRUE(piece);
  EXPECT_GE(piece->durationUs, 30000000);
  EXPECT_LE(piece->durationUs, 60000000);

  std::set<int> noteChannels, programmed;
  // A multiset, because one key may be struck again on its channel before the first note ends;
  // each note off then has to match one note on.
  std::multiset<std::pair<int, int>> sounding;  // channel, key
  for (const smf::Event& e : piece->events) {
    const int ch = e.status & 0x0F, kind = e.status & 0xF0;
    if (kind == 0xC0 && e.timeUs == 0) programmed.insert(ch);
    // A note on with velocity zero means note off, so it falls through to the branch below.
    if (kind == 0x90 && e.data2 > 0) {
      noteChannels.insert(ch);
      sounding.insert({ch, e.data1});
    } else if (kind == 0x80 || kind == 0x90) {
      auto it = sounding.find({ch, e.data1});
      ASSERT_NE(it, sounding.end()) << "a note off without its note";
      // Erasing through the iterator removes one entry; erasing by value would drop every copy of
      // that channel and key.
      sounding.erase(it);
    }
  }
  EXPECT_TRUE(sounding.empty()) << "notes left hanging at the loop";
  EXPECT_TRUE(noteChannels.count(9)) << "drums on channel 10";
  EXPECT_GE(noteChannels.size(), 4u);
  // A channel with notes needs a program change at time zero, so that no instrument is left over
  // from whatever played before.
  for (int ch : noteChannels) EXPECT_TRUE(programmed.count(ch)) << "channel " << ch;
}

}  // namespace
