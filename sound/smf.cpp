// Standard MIDI Files: a lenient reader for playing, a plain writer for our own music.
#include "sound/smf.h"

#include <algorithm>
#include <cstring>

namespace smf {
namespace {

// Ticks and times saturate here, so a hostile file cannot overflow the arithmetic: about 35
// years, far past any piece.
constexpr int64_t kLongest = int64_t{1} << 50;

class Bytes {
 public:
  Bytes(const unsigned char* p, const unsigned char* end) : p_(p), end_(end) {}
  size_t left() const { return static_cast<size_t>(end_ - p_); }
  bool byte(uint8_t& out) {
    if (p_ == end_) return false;
    out = *p_++;
    return true;
  }
  bool skip(size_t n) {
    if (n > left()) return false;
    p_ += n;
    return true;
  }
  const unsigned char* here() const { return p_; }
  // A variable-length quantity: at most four bytes of seven bits.
  bool vlq(uint32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t b;
      if (!byte(b)) return false;
      out = (out << 7) | (b & 0x7Fu);
      if (!(b & 0x80)) return true;
    }
    return false;
  }

 private:
  const unsigned char* p_;
  const unsigned char* end_;
};

uint32_t be(const unsigned char* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

struct Timed {
  int64_t tick;
  Event event;
};
struct TempoChange {
  int64_t tick;
  uint32_t usPerQuarter;
};

// Reads one track's messages until its end mark, its end, or the first damaged byte.
// Returns the track's last tick.
int64_t readTrack(Bytes in, std::vector<Timed>& events, std::vector<TempoChange>& tempos) {
  int64_t tick = 0;
  uint8_t running = 0;
  for (;;) {
    uint32_t delta;
    if (!in.vlq(delta)) break;
    tick = std::min(tick + delta, kLongest);
    uint8_t b;
    if (!in.byte(b)) break;
    // Meta and sysex events should end a running status; many files keep using it, and
    // playing those notes harms nothing, so it is kept.
    if (b == 0xFF) {
      uint8_t type;
      uint32_t len;
      if (!in.byte(type) || !in.vlq(len) || len > in.left()) break;
      const unsigned char* payload = in.here();
      in.skip(len);
      if (type == 0x2F) break;
      if (type == 0x51 && len >= 3) {
        uint32_t us = be(payload, 3);
        if (us > 0) tempos.push_back({tick, us});
      }
      continue;
    }
    if (b == 0xF0 || b == 0xF7) {
      uint32_t len;
      if (!in.vlq(len) || !in.skip(len)) break;
      continue;
    }
    Event e;
    uint8_t first;
    if (b < 0x80) {
      if (!running) break;
      e.status = running;
      first = b;
    } else if (b < 0xF0) {
      running = e.status = b;
      if (!in.byte(first)) break;
    } else {
      break;  // system real-time or common messages have no place in a file
    }
    if (first & 0x80) break;
    e.data1 = first;
    const uint8_t kind = e.status & 0xF0;
    if (kind != 0xC0 && kind != 0xD0) {
      if (!in.byte(e.data2) || (e.data2 & 0x80)) break;
    }
    events.push_back({tick, e});
  }
  return tick;
}

}  // namespace

std::optional<Piece> read(const unsigned char* data, size_t size) {
  if (data == nullptr || size < 14 || std::memcmp(data, "MThd", 4) != 0) return std::nullopt;
  const uint32_t headerLength = be(data + 4, 4);
  if (headerLength < 6 || headerLength > size - 8) return std::nullopt;
  const uint32_t format = be(data + 8, 2);
  const uint32_t division = be(data + 12, 2);
  if (format > 2 || division == 0) return std::nullopt;

  // Microseconds per tick: from the tempo for quarter-note ticks, fixed for SMPTE frames.
  double smpteUsPerTick = 0;
  if (division & 0x8000) {
    const int fps = -static_cast<int8_t>(division >> 8);
    const int perFrame = division & 0xFF;
    if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || perFrame == 0) return std::nullopt;
    smpteUsPerTick = 1e6 / ((fps == 29 ? 29.97 : fps) * perFrame);
  }

  std::vector<Timed> events;
  std::vector<TempoChange> tempos;
  int64_t lastTick = 0;
  Bytes chunks(data + 8 + headerLength, data + size);
  while (chunks.left() >= 8) {
    const unsigned char* head = chunks.here();
    chunks.skip(8);
    const size_t length = std::min<size_t>(be(head + 4, 4), chunks.left());
    if (std::memcmp(head, "MTrk", 4) == 0) {
      Bytes track(chunks.here(), chunks.here() + length);
      lastTick = std::max(lastTick, readTrack(track, events, tempos));
    }
    chunks.skip(length);
  }

  // Tracks one after another, then in time: a stable sort keeps each track's order and puts
  // earlier tracks first at equal ticks.
  std::stable_sort(events.begin(), events.end(),
                   [](const Timed& a, const Timed& b) { return a.tick < b.tick; });
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });

  size_t nextTempo = 0;
  int64_t baseTick = 0;
  double baseUs = 0;
  uint32_t usPerQuarter = 500000;
  auto timeOf = [&](int64_t tick) -> int64_t {
    double us;
    if (smpteUsPerTick > 0) {
      us = static_cast<double>(tick) * smpteUsPerTick;
    } else {
      while (nextTempo < tempos.size() && tempos[nextTempo].tick <= tick) {
        baseUs += static_cast<double>(tempos[nextTempo].tick - baseTick) * usPerQuarter / division;
        baseTick = tempos[nextTempo].tick;
        usPerQuarter = tempos[nextTempo].usPerQuarter;
        ++nextTempo;
      }
      us = baseUs + static_cast<double>(tick - baseTick) * usPerQuarter / division;
    }
    return us >= static_cast<double>(kLongest) ? kLongest : static_cast<int64_t>(us);
  };

  Piece piece;
  piece.events.reserve(events.size());
  for (const Timed& t : events) {
    Event e = t.event;
    e.timeUs = timeOf(t.tick);
    piece.events.push_back(e);
  }
  piece.durationUs = timeOf(lastTick);
  return piece;
}

void Track::channel(uint32_t tick, int status, int data1, int data2) {
  std::string b;
  b += static_cast<char>(status);
  b += static_cast<char>(data1 & 0x7F);
  if (data2 >= 0) b += static_cast<char>(data2 & 0x7F);
  add(tick, std::move(b));
}

namespace {
void putVlq(std::string& out, uint32_t v) {
  char buf[5];
  int n = 0;
  buf[n++] = static_cast<char>(v & 0x7F);
  while (v >>= 7) buf[n++] = static_cast<char>(0x80 | (v & 0x7F));
  while (n) out += buf[--n];
}
void putBe(std::string& out, uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

void Track::meta(uint32_t tick, int type, const std::string& payload) {
  std::string b = "\xFF";
  b += static_cast<char>(type);
  putVlq(b, static_cast<uint32_t>(payload.size()));
  b += payload;
  add(tick, std::move(b));
}

std::string tempoBytes(uint32_t us) {
  std::string b;
  putBe(b, us, 3);
  return b;
}

std::string write(const File& file) {
  std::string out = "MThd";
  putBe(out, 6, 4);
  putBe(out, file.tracks.size() > 1 ? 1 : 0, 2);
  putBe(out, static_cast<uint32_t>(file.tracks.size()), 2);
  putBe(out, static_cast<uint32_t>(file.ticksPerQuarter), 2);
  for (const Track& track : file.tracks) {
    std::vector<TimedBytes> messages = track.messages;
    std::stable_sort(messages.begin(), messages.end(),
                     [](const TimedBytes& a, const TimedBytes& b) { return a.tick < b.tick; });
    std::string body;
    uint32_t now = 0;
    for (const TimedBytes& m : messages) {
      putVlq(body, m.tick - now);
      now = m.tick;
      body += m.bytes;
    }
    putVlq(body, std::max(file.endTick, now) - now);
    body += "\xFF\x2F";
    body += '\0';
    out += "MTrk";
    putBe(out, static_cast<uint32_t>(body.size()), 4);
    out += body;
  }
  return out;
}

}  // namespace smf
