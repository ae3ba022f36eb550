// The race music player and its file reader.
#include "sound/music_player.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {
int64_t nanoseconds(const timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}
}  // namespace

// ---- PieceLoader

PieceLoader::~PieceLoader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

uint64_t PieceLoader::request(const std::string& path) {
  uint64_t number;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A request still waiting is not repeated, but its answer bears the newest number.
    number = ++requests_;
    if (pending_ && *pending_ == path) return number;
    pending_ = path;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
  return number;
}

std::optional<PieceLoader::Result> PieceLoader::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<Result> r = std::move(answer_);
  answer_.reset();
  return r;
}

bool PieceLoader::busy() {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_.has_value() || working_;
}

std::shared_ptr<const smf::Piece> PieceLoader::load(const std::string& path) {
  // Non-blocking open: a FIFO or device in the file's place must not hold the thread, and
  // anything but a regular file is refused once opened.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::shared_ptr<const smf::Piece> result;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      static_cast<uint64_t>(st.st_size) <= kMaxFileBytes) {
    // Read to the end rather than trusting the size: some files report none.
    std::string bytes;
    char buf[65536];
    bool ok = true;
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 || bytes.size() + static_cast<size_t>(n) > kMaxFileBytes) {
        ok = false;
        break;
      }
      if (n == 0) break;
      bytes.append(buf, static_cast<size_t>(n));
    }
    if (ok) {
      if (std::optional<smf::Piece> piece = smf::read(bytes)) {
        result = std::make_shared<const smf::Piece>(std::move(*piece));
      }
    }
  }
  ::close(fd);
  return result;
}

void PieceLoader::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || pending_; });
    if (quit_) return;
    const std::string path = std::move(*pending_);
    const uint64_t number = requests_;
    pending_.reset();
    working_ = true;
    lock.unlock();

    Result r{number, path, nullptr};
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      const Identity id{st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim),
                        nanoseconds(st.st_ctim)};
      if (path != cachedPath_ || !cachedIdentity_ || !(*cachedIdentity_ == id)) {
        cachedPath_ = path;
        cachedIdentity_ = id;
        cachedPiece_ = load(path);
        ++reads_;
      }
      r.piece = cachedPiece_;
    }

    lock.lock();
    working_ = false;
    answer_ = std::move(r);
  }
}

// ---- MusicPlayer

MusicPlayer::MusicPlayer(PieceLoader& loader, MusicOutput& output,
                         std::function<MusicClock::time_point()> now)
    : loader_(loader), output_(output), now_(std::move(now)) {}

void MusicPlayer::command(const std::string& name) {
  takeAnswer();
  if (name == "Open") {
    open();
  } else if (name == "Prev") {
    positionUs_ = 0;
    if (playing_) start();
  } else if (name == "Play") {
    play();
  }
}

void MusicPlayer::open() {
  if (playing_) output_.stop();
  playing_ = false;
  playWanted_ = false;
  positionUs_ = 0;
  isOpen_ = true;
  openPath_ = fileName_;
  // A piece already read plays at once; the loader still looks whether the file changed
  // (and looked shortly before the last play ended).
  piece_ = openPath_ == knownPath_ ? knownPiece_ : nullptr;
  waiting_ = true;
  lastRequest_ = loader_.request(openPath_);
}

void MusicPlayer::play() {
  if (!isOpen_ || playing_) return;
  if (piece_) {
    start();
  } else if (waiting_) {
    playWanted_ = true;
  }
}

void MusicPlayer::start() {
  if (positionUs_ >= piece_->durationUs) return;  // at the end: nothing left to play
  origin_ = now_() - std::chrono::microseconds(positionUs_);
  playing_ = true;
  lookedAgain_ = false;
  output_.play(piece_, origin_);
}

void MusicPlayer::takeAnswer() {
  std::optional<PieceLoader::Result> r = loader_.take();
  if (!r || r->request <= forgotten_) return;
  knownPath_ = r->path;
  knownPiece_ = r->piece;
  if (!isOpen_ || r->path != openPath_) return;
  waiting_ = false;
  if (playing_) return;  // a changed file is heard from the next start on
  piece_ = r->piece;
  if (playWanted_) {
    playWanted_ = false;
    if (piece_) start();
  }
}

int MusicPlayer::mode() {
  takeAnswer();
  if (playing_) {
    const int64_t at =
        std::chrono::duration_cast<std::chrono::microseconds>(now_() - origin_).count();
    if (at >= piece_->durationUs) {
      // The last event has played; the output has run out of notes on the same clock.
      playing_ = false;
      positionUs_ = piece_->durationUs;
    } else if (!lookedAgain_ && at >= piece_->durationUs - kLookAgainUs) {
      lookedAgain_ = true;
      lastRequest_ = loader_.request(openPath_);
    }
  }
  if (playing_) return kPlaying;
  return isOpen_ && piece_ ? kStopped : kNotOpen;
}

void MusicPlayer::close() {
  if (playing_) output_.stop();
  playing_ = false;
  playWanted_ = false;
  isOpen_ = false;
  waiting_ = false;
  openPath_.clear();
  piece_.reset();
  positionUs_ = 0;
  // The next race reads the file as it is then: the player may have changed or removed it.
  knownPath_.clear();
  knownPiece_.reset();
  forgotten_ = lastRequest_;
}

bool MusicPlayer::settled() {
  takeAnswer();
  return !waiting_ && !loader_.busy();
}
