// Writes the race tune, music.mid, from the note data below; can render it to check its sound.
//
//   make_music OUT.mid                      write the tune
//   make_music OUT.mid --render OUT.wav SF  also play it through FluidSynth into a WAV file and
//                                           print its length and loudness
//
// The tune: a galop at 168 beats a minute in G major, 34 bars (about 48.6 s), built to loop:
// a two-bar turnaround on D7, the theme, the theme again with a full close, a middle part on
// C-G-A7-D7, and the theme once more with a glockenspiel on top.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sound/fluid_conductor.h"
#include "sound/fluid_events.h"
#include "sound/smf.h"

namespace {

// Times are in ticks: 480 to a quarter, so an eighth is 240, a sixteenth 120 and a bar 1920.
constexpr int kQuarter = 480;
constexpr int kEighth = kQuarter / 2;
constexpr int kSixteenth = kQuarter / 4;
constexpr int kBar = 4 * kQuarter;
constexpr int kBeatsPerMinute = 168;

// ---- Note names: "C4" is MIDI 60; "#" and "b" after the letter.
int pitch(const std::string& name) {
  static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                            {'G', 7}, {'A', 9}, {'B', 11}};
  int p = steps.at(name.at(0));
  size_t i = 1;
  for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i) p += name[i] == '#' ? 1 : -1;
  // Octave -1 starts at key 0, hence the added one: "F#5" gives 5 + 1 + 12 * 6 = 78. A letter
  // outside A to G or a missing octave number throws, which ends the tool.
  return p + 12 * (std::stoi(name.substr(i)) + 1);
}

// One bar of a line: blank-separated "NOTE:LENGTH" with LENGTH in the line's unit, "r" a rest,
// "A+B+C" a chord.
struct Note {
  int start;  // ticks from the bar line
  int length;
  std::vector<int> keys;
};
// Turns one bar of text into notes placed from the bar line. A rest adds no note but still moves
// the position on, and the keys of a chord share one start and length.
std::vector<Note> parseBar(const std::string& text, int unit) {
  std::vector<Note> out;
  std::istringstream in(text);
  std::string token;
  int at = 0;
  while (in >> token) {
    const size_t colon = token.find(':');
    const std::string keys = token.substr(0, colon);
    // With the eighth as unit, "B5:2" lasts 2 * 240 = 480 ticks.
    const int length = std::stoi(token.substr(colon + 1)) * unit;
    if (keys != "r") {
      Note n{at, length, {}};
      std::istringstream k(keys);
      std::string one;
      while (std::getline(k, one, '+')) n.keys.push_back(pitch(one));
      out.push_back(n);
    }
    at += length;
  }
  // Bars are placed at fixed multiples of kBar, so a short or long one would leave a gap or run
  // into the next; a typing slip in the tables stops the tool here.
  if (at != kBar) {
    std::fprintf(stderr, "bar does not add up to four beats: %s\n", text.c_str());
    std::exit(1);
  }
  return out;
}

// ---- The form: chord of every bar, and where the sections start.
struct Chord {
  // The fifth may lie below the root, as in G with 43 and 38, to stay in the bass range.
  int root, fifth;           // bass notes
  std::vector<int> voicing;  // middle-register chord
};
const std::map<std::string, Chord>& chords() {
  static const std::map<std::string, Chord> c = {
      {"G", {43, 38, {55, 59, 62}}},  {"C", {48, 43, {55, 60, 64}}},
      {"Em", {40, 47, {55, 59, 64}}}, {"A7", {45, 40, {55, 61, 64}}},
      {"D7", {38, 45, {54, 60, 62}}}, {"D", {38, 45, {54, 57, 62}}},
  };
  return c;
}

enum class Section { Intro, Theme, ThemeClose, Middle, Finale };
struct Bar {
  Section section;
  // Picks the line in the section's melody table, so a section must not have more bars than its
  // table has lines.
  int index;  // within the section
  std::string chord;
};

// Two bars of intro and four sections of eight make the 34 bars. The theme ends on D7, which leads
// back to G, while the close ends on G itself; the finale reuses the close's chords, matching the
// melody it shares.
std::vector<Bar> form() {
  const std::vector<std::string> theme = {"G", "G", "C", "G", "G", "Em", "A7", "D7"};
  const std::vector<std::string> close = {"G", "G", "C", "G", "G", "Em", "D7", "G"};
  const std::vector<std::string> middle = {"C", "C", "G", "G", "A7", "A7", "D", "D7"};
  std::vector<Bar> bars = {{Section::Intro, 0, "D7"}, {Section::Intro, 1, "D7"}};
  auto add = [&](Section s, const std::vector<std::string>& cs) {
    for (size_t i = 0; i < cs.size(); ++i) bars.push_back({s, static_cast<int>(i), cs[i]});
  };
  add(Section::Theme, theme);
  add(Section::ThemeClose, close);
  add(Section::Middle, middle);
  add(Section::Finale, close);
  return bars;
}

// ---- The melody, in eighths.
const std::vector<std::string> kTheme = {
    "D5:1 G5:1 B5:2 A5:1 G5:1 A5:1 B5:1",   "D6:3 B5:1 G5:2 D5:2",
    "E5:1 G5:1 C6:2 B5:1 A5:1 G5:1 E5:1",   "D5:2 G5:2 B5:2 r:2",
    "D5:1 G5:1 B5:2 A5:1 G5:1 A5:1 B5:1",   "E6:3 D6:1 B5:2 G5:2",
    "A5:1 C#6:1 E6:2 D6:1 C#6:1 B5:1 A5:1", "D6:2 A5:1 F#5:1 D5:2 r:2",
};
// The same theme with a close on G in its last two bars.
const std::vector<std::string> kThemeClose = {
    kTheme[0],
    kTheme[1],
    kTheme[2],
    kTheme[3],
    kTheme[4],
    kTheme[5],
    "C6:1 B5:1 A5:1 F#5:1 A5:2 C6:2",
    "B5:2 A5:1 F#5:1 G5:2 r:2",
};
const std::vector<std::string> kMiddle = {
    "E5:1 E5:1 G5:1 E5:1 C6:2 G5:2",
    "A5:1 G5:1 E5:1 C5:1 E5:2 G5:2",
    "D5:1 D5:1 G5:1 D5:1 B5:2 G5:2",
    "A5:1 G5:1 D5:1 B4:1 D5:2 G5:2",
    "E5:1 E5:1 A5:1 E5:1 C#6:2 A5:2",
    "B5:1 A5:1 G5:1 E5:1 C#5:2 E5:2",
    "F#5:1 A5:1 D6:1 A5:1 F#5:1 A5:1 D6:1 E6:1",
    "F#6:2 E6:1 D6:1 C6:1 B5:1 A5:1 F#5:1",
};
// The first bar's chords fall on eighths 0, 3 and 6, the same places where compose and drumBar put
// their hits. The second holds back until two pick-up notes lead into the theme's D5.
const std::vector<std::string> kIntro = {
    "D5+F#5+A5+C6:1 r:2 D5+F#5+A5+C6:1 r:2 D5+F#5+A5+C6:2",
    "r:6 A4:1 C5:1",
};
// The strings' answer in the middle part, in eighths.
const std::vector<std::string> kMiddleStrings = {
    "E4:4 G4:4", "A4:4 G4:4", "B3:4 D4:4", "G4:8", "C#4:4 E4:4", "G4:4 E4:4", "F#4:4 A4:4", "C5:8",
};

const std::string& melodyBar(const Bar& b) {
  switch (b.section) {
    case Section::Intro:
      return kIntro[b.index];
    case Section::Theme:
      return kTheme[b.index];
    case Section::Middle:
      return kMiddle[b.index];
    // ThemeClose and Finale play the same melody.
    default:
      return kThemeClose[b.index];
  }
}

// ---- The players.
struct Voice {
  // Channels and programs count from zero; channel 9 is the General MIDI percussion channel.
  int channel;
  int program;
  int volume;
  int pan;
  int reverb;
  const char* name;
};
constexpr Voice kTrumpet{0, 56, 112, 64, 40, "Trumpet"};
constexpr Voice kPiano{1, 1, 88, 44, 30, "Piano"};
constexpr Voice kStrings{2, 48, 84, 88, 60, "Strings"};
constexpr Voice kGlock{3, 9, 80, 76, 50, "Glockenspiel"};
constexpr Voice kBass{4, 33, 108, 60, 20, "Bass"};
constexpr Voice kDrums{9, 0, 104, 64, 30, "Drums"};

smf::Track voiceTrack(const Voice& v) {
  smf::Track t;
  t.meta(0, 0x03, v.name);
  // Bank select comes before the program change because a synthesizer applies the bank when the
  // program changes. Controllers 7, 10 and 91 then set volume, pan and reverb send.
  t.channel(0, 0xB0 | v.channel, 0, 0);  // bank 0
  t.channel(0, 0xC0 | v.channel, v.program);
  t.channel(0, 0xB0 | v.channel, 7, v.volume);
  t.channel(0, 0xB0 | v.channel, 10, v.pan);
  t.channel(0, 0xB0 | v.channel, 91, v.reverb);
  return t;
}

// Adds one key's note-on and note-off at absolute ticks. The gate is the part of the length that
// sounds: an eighth at 0.9 is released after 216 of its 240 ticks. Chord keys are added one after
// another, so events do not go into the track in time order.
void play(smf::Track& t, const Voice& v, int at, int length, int key, int velocity,
          double gate = 0.9) {
  // At least one tick, so that the release never falls on the attack.
  const int off = at + std::max(1, static_cast<int>(length * gate));
  // Velocity is kept from reaching 0, since a note-on with velocity 0 means note-off in MIDI.
  t.channel(static_cast<uint32_t>(at), 0x90 | v.channel, key, std::clamp(velocity, 1, 127));
  t.channel(static_cast<uint32_t>(off), 0x80 | v.channel, key, 64);
}

// Plays a bar of text from barStart, with transpose in semitones. At velocity 100 the first beat
// sounds at 108, the other beats at 104 and notes between beats at 100.
void playBar(smf::Track& t, const Voice& v, int barStart, const std::string& text, int unit,
             int velocity, int transpose = 0, double gate = 0.9) {
  for (const Note& n : parseBar(text, unit)) {
    // A little weight on the beats, as a player would give it.
    const int accent = n.start % kQuarter == 0 ? (n.start == 0 ? 8 : 4) : 0;
    for (int key : n.keys) {
      play(t, v, barStart + n.start, n.length, key + transpose, velocity + accent, gate);
    }
  }
}

// ---- Drums (General MIDI keys).
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42, kOpenHat = 46, kCrash = 49, kHighTom = 50,
              kMidTom = 47;

// Writes one bar of drums: the two intro bars have patterns of their own, and the others share a
// groove whose second half gives way to a fill when asked.
void drumBar(smf::Track& t, const Bar& b, bool sectionStart, bool fill, int at) {
  auto hit = [&](int offset, int key, int velocity) {
    play(t, kDrums, at + offset, kSixteenth, key, velocity, 1.0);
  };
  if (b.section == Section::Intro && b.index == 0) {
    for (int e : {0, 3, 6}) {
      hit(e * kEighth, kKick, 100);
      hit(e * kEighth, kCrash, 90);
    }
    return;
  }
  // The sixteen strokes rise from velocity 40 to 115.
  if (b.section == Section::Intro) {
    // A snare roll that grows into the theme.
    for (int s = 0; s < 16; ++s) hit(s * kSixteenth, kSnare, 40 + s * 5);
    hit(0, kKick, 90);
    hit(8 * kSixteenth, kKick, 100);
    return;
  }
  // In a fill bar the groove covers only beats 0 and 1; toms take beat 2 and the snare beat 3.
  const int beats = fill ? 2 : 4;
  for (int beat = 0; beat < beats; ++beat) {
    hit(beat * kQuarter, beat % 2 == 0 ? kKick : kSnare, beat % 2 == 0 ? 108 : 96);
    // The crash replaces the closed hi-hat on the first beat of a section instead of sounding with
    // it.
    const bool crash = sectionStart && beat == 0;
    hit(beat * kQuarter, crash ? kCrash : kClosedHat, crash ? 104 : 76);
    // The open hi-hat comes on the last off-beat, so a fill bar never has one.
    hit(beat * kQuarter + kEighth, beat == 3 ? kOpenHat : kClosedHat, 58);
  }
  if (fill) {
    const int toms[] = {kHighTom, kHighTom, kMidTom, kMidTom};
    for (int s = 0; s < 4; ++s) hit(2 * kQuarter + s * kSixteenth, toms[s], 84 + 4 * s);
    for (int s = 0; s < 4; ++s) hit(3 * kQuarter + s * kSixteenth, kSnare, 88 + 8 * s);
    // The groove stopped before this beat, so its kick is put back here.
    hit(2 * kQuarter, kKick, 100);
  }
}

// Walks the form bar by bar and adds each player's part to its own track, all placed from the same
// bar start.
smf::File compose() {
  const std::vector<Bar> bars = form();
  smf::Track tempo;
  tempo.meta(0, 0x03, "Perukina race");
  // The second byte is a power of two, so 2 stands for a quarter note.
  tempo.meta(0, 0x58, std::string("\x04\x02\x18\x08", 4));  // 4/4
  // Microseconds per quarter, rounded down: 60000000 / 168 gives 357142.
  tempo.meta(0, 0x51, smf::tempoBytes(60000000 / kBeatsPerMinute));

  smf::Track trumpet = voiceTrack(kTrumpet), piano = voiceTrack(kPiano),
             strings = voiceTrack(kStrings), glock = voiceTrack(kGlock), bass = voiceTrack(kBass),
             drums = voiceTrack(kDrums);

  for (size_t i = 0; i < bars.size(); ++i) {
    const Bar& b = bars[i];
    const int at = static_cast<int>(i) * kBar;
    const Chord& c = chords().at(b.chord);
    const bool intro = b.section == Section::Intro;
    // The size test comes first, so the bar after the last one is never read.
    const bool last = i + 1 == bars.size() || bars[i + 1].section != b.section;

    // The intro's four-note brass chords would be twice as loud as the line at full force.
    playBar(trumpet, kTrumpet, at, melodyBar(b), kEighth, intro ? 76 : 100);
    // The glockenspiel doubles the trumpet an octave higher.
    if (b.section == Section::Finale) playBar(glock, kGlock, at, melodyBar(b), kEighth, 64, 12);

    if (intro && b.index == 0) {
      // The stabs: everyone on the D7 hits.
      for (int e : {0, 3, 6}) {
        // The third stab lasts two eighths and so reaches the bar line.
        const int len = e == 6 ? 2 * kEighth : kEighth;
        for (int k : c.voicing) play(piano, kPiano, at + e * kEighth, len, k, 84, 0.7);
        play(bass, kBass, at + e * kEighth, len, c.root, 100, 0.7);
      }
    } else if (intro) {
      // A rising bass line under the snare roll, leading to the theme's G.
      playBar(bass, kBass, at, "D2:2 E2:2 F#2:2 A2:2", kEighth, 100, 0, 0.85);
    } else {
      // Um-pah: bass on the beats, root and fifth; the piano on the off-beats.
      if (b.section == Section::Middle && last) {
        // The bass climbs the D7 chord, 38, 42, 45, 48, into the finale; the piano and strings go
        // on as in the other bars.
        playBar(bass, kBass, at, "D2:2 F#2:2 A2:2 C3:2", kEighth, 104, 0, 0.8);
      } else {
        for (int beat = 0; beat < 4; ++beat) {
          play(bass, kBass, at + beat * kQuarter, kQuarter, beat % 2 == 0 ? c.root : c.fifth,
               beat % 2 == 0 ? 104 : 94, 0.8);
        }
      }
      for (int e = 1; e < 8; e += 2) {
        for (int k : c.voicing) play(piano, kPiano, at + e * kEighth, kEighth, k, 70, 0.55);
      }
      if (b.section == Section::Middle) {
        playBar(strings, kStrings, at, kMiddleStrings[b.index], kEighth, 76, 0, 0.98);
      } else {
        // Long chords an octave above the piano's voicing. The gate frees each key after 1881 of
        // 1920 ticks, so a key repeated in the next bar is struck anew.
        for (int k : c.voicing) play(strings, kStrings, at, kBar, k + 12, 50, 0.98);
      }
    }
    const bool sectionStart = !intro && b.index == 0;
    // The last bar of each section after the intro gets the fill, including the final bar, where
    // it leads back to the start of the loop.
    drumBar(drums, b, sectionStart, !intro && last, at);
  }

  smf::File f;
  f.ticksPerQuarter = kQuarter;
  // The end is set to the full 34 bars, 65280 ticks, not to the last note-off, so the closing rest
  // is kept and the loop restarts on the beat.
  f.endTick = static_cast<uint32_t>(bars.size()) * kBar;
  f.tracks = {tempo, trumpet, piano, strings, glock, bass, drums};
  return f;
}

// ---- Rendering, through the same reader the game plays with.
void putLe(std::string& out, uint32_t v, int n) {
  // Low byte first, as WAV files need: 44100 in four bytes is 44 AC 00 00 in hexadecimal.
  for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Plays the finished MIDI bytes into memory, measures them and writes a 16-bit stereo WAV. Returns
// 0 on success and 1 on failure or when the mix clips.
int render(const std::string& midi, const char* wavPath, const char* soundFont, double gain) {
  std::optional<smf::Piece> piece = smf::read(midi);
  if (!piece) return std::fprintf(stderr, "the tune does not read back\n"), 1;
  // A null handler silences FluidSynth's messages at each level.
  for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
    fluid_set_log_function(level, nullptr, nullptr);
  }
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.gain", gain);
  fluid_settings_setint(settings, "synth.midi-channels", 32);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (fluid_synth_sfload(synth, soundFont, 1) == FLUID_FAILED) {
    return std::fprintf(stderr, "cannot load %s\n", soundFont), 1;
  }
  const int rate = 44100;
  const int64_t frames = piece->durationUs * rate / 1000000 + rate;  // one second of tail
  std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
  size_t next = 0;
  const int block = 64;
  for (int64_t f = 0; f < frames; f += block) {
    const int64_t us = f * 1000000 / rate;
    // Events due by the start of a block are sent before it is rendered. One that falls inside a
    // block waits for the next, a delay below 64 frames or about 1.5 ms.
    for (; next < piece->events.size() && piece->events[next].timeUs <= us; ++next) {
      sendToSynth(synth, piece->events[next]);
    }
    // The last block may be shorter, so the synth does not write past the buffers.
    const int n = static_cast<int>(std::min<int64_t>(block, frames - f));
    fluid_synth_write_float(synth, n, left.data() + f, 0, 1, right.data() + f, 0, 1);
  }
  // The synth uses the settings, so it has to go first.
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);

  // Loudness: peak, whole-piece RMS, and the quietest second inside the piece.
  double peak = 0, sum = 0, quietest = 1e9;
  const int64_t inside = piece->durationUs * rate / 1000000;
  // Whole seconds only: a remainder at the end and the added tail are left out, as their fading
  // sound would pass for the quietest second.
  for (int64_t s = 0; s + rate <= inside; s += rate) {
    double sec = 0;
    for (int64_t i = s; i < s + rate; ++i) sec += left[i] * left[i] + right[i] * right[i];
    quietest = std::min(quietest, std::sqrt(sec / (2.0 * rate)));
  }
  std::string pcm;
  pcm.reserve(static_cast<size_t>(frames) * 4);
  for (int64_t i = 0; i < frames; ++i) {
    for (float x : {left[i], right[i]}) {
      // Peak is taken before the clamp, or clipping could not be detected.
      peak = std::max(peak, static_cast<double>(std::fabs(x)));
      sum += static_cast<double>(x) * x;
      // Keeps the scaled sample within 16 bits; louder values would wrap round.
      const float c = std::clamp(x, -1.0f, 1.0f);
      putLe(pcm, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(c * 32767.0f))), 2);
    }
  }
  std::string wav = "RIFF";
  // The RIFF size leaves out its own eight-byte header: 4 for "WAVE", 24 for the format chunk and
  // 8 for the data header make 36.
  putLe(wav, static_cast<uint32_t>(36 + pcm.size()), 4);
  wav += "WAVEfmt ";
  putLe(wav, 16, 4);
  // PCM, two channels, the sample rate, bytes per second, 4 bytes per frame and 16 bits per
  // sample.
  putLe(wav, 1, 2);
  putLe(wav, 2, 2);
  putLe(wav, rate, 4);
  putLe(wav, rate * 4, 4);
  putLe(wav, 4, 2);
  putLe(wav, 16, 2);
  wav += "data";
  putLe(wav, static_cast<uint32_t>(pcm.size()), 4);
  std::ofstream(wavPath, std::ios::binary) << wav << pcm;

  // The floor keeps silence from giving minus infinity; it reads as -180 dB.
  auto db = [](double x) { return 20 * std::log10(std::max(x, 1e-9)); };
  std::printf(
      "piece %.2f s, %zu events; peak %.1f dBFS, RMS %.1f dBFS, quietest second %.1f dBFS\n",
      piece->durationUs / 1e6, piece->events.size(), db(peak),
      db(std::sqrt(sum / (2.0 * static_cast<double>(frames)))), db(quietest));
  // Clipping fails the run only after the WAV is written, so the result can still be heard.
  return peak >= 1.0 ? (std::fprintf(stderr, "the mix clips at gain %.2f\n", gain), 1) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc >= 5 && std::strcmp(argv[2], "--render") == 0)) {
    std::fprintf(stderr, "usage: %s OUT.mid [--render OUT.wav SOUNDFONT [GAIN]]\n", argv[0]);
    return 2;
  }
  const std::string midi = smf::write(compose());
  std::ofstream out(argv[1], std::ios::binary);
  out << midi;
  // Flushing first brings out write errors still hidden in the buffer.
  if (!out.flush()) return std::fprintf(stderr, "cannot write %s\n", argv[1]), 1;
  // Rendering uses the bytes in memory, not the file just written. Without a GAIN argument it
  // takes the default of SoundSetup; text that is not a number counts as 0, which gives silence.
  if (argc >= 5)
    return render(midi, argv[3], argv[4], argc > 5 ? std::atof(argv[5]) : SoundSetup().gain);
  return 0;
}
