// The race screen's media player: a file name, three text commands, and a mode.
#pragma once

#include <string>

class MediaPlayer {
 public:
  static constexpr int kPlaying = 526;

  virtual ~MediaPlayer() = default;
  virtual void setFileName(const std::string& path) = 0;
  // "Open", "Prev" or "Play"; other commands are ignored.
  virtual void command(const std::string& name) = 0;
  // kPlaying exactly while the piece plays.
  virtual int mode() = 0;
  // The control is gone with its screen: stop and forget the file.
  virtual void close() = 0;
};

// A player that never plays: for tests and machines without sound.
class SilentPlayer : public MediaPlayer {
 public:
  void setFileName(const std::string&) override {}
  void command(const std::string&) override {}
  int mode() override { return 0; }
  void close() override {}
};
