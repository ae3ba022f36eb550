// Standard MIDI Files: read one into timed channel events, and write one from note data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace smf {

// One channel message at its time from the start of the piece.
struct Event {
  int64_t timeUs = 0;
  uint8_t status = 0;  // 0x80..0xEF: kind and channel
  uint8_t data1 = 0;
  uint8_t data2 = 0;
};

// A piece ready to play: channel events in time order, and how long the piece lasts (its last
// event, end-of-track marks included).
struct Piece {
  std::vector<Event> events;
  int64_t durationUs = 0;
};

// Reads a whole file's bytes. Nothing on failure: no MIDI header, or a header that makes no
// sense. A damaged track keeps what came before the damage, as players usually do.
std::optional<Piece> read(const unsigned char* data, size_t size);
inline std::optional<Piece> read(const std::string& bytes) {
  return read(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Writing: tracks of raw messages at ticks; each track gets its end-of-track mark at `endTick`
// (or at its last message, if later).
struct TimedBytes {
  uint32_t tick = 0;
  std::string bytes;  // one complete message: channel, meta (FF ...) or sysex
};
struct Track {
  std::vector<TimedBytes> messages;  // any order; kept in order of tick, then insertion
  void add(uint32_t tick, std::string bytes) { messages.push_back({tick, std::move(bytes)}); }
  void channel(uint32_t tick, int status, int data1, int data2 = -1);
  void meta(uint32_t tick, int type, const std::string& payload);
};
struct File {
  int ticksPerQuarter = 480;
  std::vector<Track> tracks;  // format 1 when more than one
  uint32_t endTick = 0;
};
std::string write(const File& file);

// Tempo payload for a meta 0x51 event.
std::string tempoBytes(uint32_t microsecondsPerQuarter);

}  // namespace smf
