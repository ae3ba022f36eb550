// The race music player: the three commands and the mode, kept on the UI thread, with files
// read on a thread of their own and the notes played by whatever output it is given.
#pragma once

#include <sys/types.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/mediaplayer.h"
#include "sound/smf.h"

using MusicClock = std::chrono::steady_clock;

// Where a playing piece goes. Called on the UI thread; must return at once.
class MusicOutput {
 public:
  virtual ~MusicOutput() = default;
  // Play `piece` so that its time 0 falls on `origin` (in the past when resuming mid-piece).
  virtual void play(std::shared_ptr<const smf::Piece> piece, MusicClock::time_point origin) = 0;
  virtual void stop() = 0;
};

// Reads MIDI files off the UI thread. Asking again for the same unchanged file costs one
// stat, so a file that cannot be played may be asked for on every tick.
class PieceLoader {
 public:
  struct Result {
    uint64_t request = 0;  // the number request() gave
    std::string path;
    std::shared_ptr<const smf::Piece> piece;  // null: missing, unreadable or not MIDI
  };
  // Larger files are not music we would play.
  static constexpr size_t kMaxFileBytes = 16u << 20;

  PieceLoader() = default;
  ~PieceLoader();
  PieceLoader(const PieceLoader&) = delete;
  PieceLoader& operator=(const PieceLoader&) = delete;

  // Asks for `path`; a request for the same path still waiting is not repeated. Returns the
  // request's number, which its answer bears; numbers rise.
  uint64_t request(const std::string& path);
  // The latest answer, once.
  std::optional<Result> take();
  // True while a request has not been answered (for tests).
  bool busy();
  // Files read and parsed so far (for tests: an unchanged file is read once).
  int reads() const { return reads_.load(); }

  // Reads and parses one file on the calling thread.
  static std::shared_ptr<const smf::Piece> load(const std::string& path);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  bool quit_ = false;
  std::optional<std::string> pending_;
  uint64_t requests_ = 0;
  bool working_ = false;
  std::optional<Result> answer_;
  std::atomic<int> reads_{0};

  // The last file read, by identity, so an unchanged file is not read twice. Loader thread only.
  struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    int64_t ctimeNs = 0;
    bool operator==(const Identity& o) const {
      return dev == o.dev && ino == o.ino && size == o.size && mtimeNs == o.mtimeNs &&
             ctimeNs == o.ctimeNs;
    }
  };
  std::string cachedPath_;
  std::optional<Identity> cachedIdentity_;
  std::shared_ptr<const smf::Piece> cachedPiece_;
};

class MusicPlayer : public MediaPlayer {
 public:
  // The modes besides kPlaying, as the usual media control numbers them.
  static constexpr int kNotOpen = 524;
  static constexpr int kStopped = 525;
  // How long before the end the file is looked at again, so a changed file is heard from the
  // next start on.
  static constexpr int64_t kLookAgainUs = 1000000;

  MusicPlayer(PieceLoader& loader, MusicOutput& output,
              std::function<MusicClock::time_point()> now = &MusicClock::now);

  void setFileName(const std::string& path) override { fileName_ = path; }
  void command(const std::string& name) override;
  int mode() override;
  void close() override;

  // True once the file of the last "Open" has been looked at (for tests).
  bool settled();

 private:
  void open();
  void play();
  void takeAnswer();
  void start();

  PieceLoader& loader_;
  MusicOutput& output_;
  std::function<MusicClock::time_point()> now_;

  std::string fileName_;
  bool isOpen_ = false;
  std::string openPath_;
  std::shared_ptr<const smf::Piece> piece_;
  bool waiting_ = false;     // the loader has not answered for openPath_ yet
  bool playWanted_ = false;  // "Play" came while waiting
  bool playing_ = false;
  bool lookedAgain_ = false;         // the file was asked for again near this play's end
  MusicClock::time_point origin_{};  // when the piece's time 0 was, while playing
  int64_t positionUs_ = 0;           // where a stopped piece stands

  // The last piece read, so a piece that ended starts again on the same step.
  std::string knownPath_;
  std::shared_ptr<const smf::Piece> knownPiece_;
  // Answers to requests up to this one came before the last close: the file may have changed
  // since, so they are not kept.
  uint64_t forgotten_ = 0;
  uint64_t lastRequest_ = 0;
};
