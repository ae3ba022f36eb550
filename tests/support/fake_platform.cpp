// The test double of the platform.
#include "support/fake_platform.h"

// Records each message box, and takes answers to Yes/No boxes and random numbers from queues the
// test fills, oldest first. An empty queue falls back to Yes or to the fallback generator.
BoxAnswer FakePlatform::messageBox(const std::string& text, BoxStyle style,
                                   const std::optional<std::string>& title) {
  boxes.push_back({text, style, title.value_or(kProgramTitle)});
  // Returning here leaves the queued answers for later questions.
  if (style != BoxStyle::YesNoQuestion) return BoxAnswer::Ok;
  if (answers_.empty()) return BoxAnswer::Yes;
  BoxAnswer a = answers_.front();
  answers_.pop_front();
  return a;
}

float FakePlatform::nextRandom() {
  ++randomsDrawn;
  if (randoms_.empty()) return fallback_.next();
  float r = randoms_.front();
  randoms_.pop_front();
  return r;
}
