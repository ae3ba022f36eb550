// A tick runs 64 times a second for as long as a screen's timer is on: it must allocate nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "app/game.h"
#include "support/fake_platform.h"

namespace {
bool counting = false;
int allocations = 0;
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer its own allocator is asked: a replaced operator new would mix
// its blocks with the sanitizer's where a library allocates, which it rightly reports.
// The sanitizers' runtime has this call; GCC ships no header for it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void allocated(const volatile void*, std::size_t) {
  if (counting) ++allocations;
}
void freed(const volatile void*) {}
[[maybe_unused]] const int hooked = __sanitizer_install_malloc_and_free_hooks(allocated, freed);
}  // namespace
#else
// Every allocation of this test program goes through here; only those made while counting count.
// The replacements pair malloc with free themselves; GCC 14, seeing a delete inlined where the
// pointer came from new, takes that for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  ::operator delete(p);
}
#endif

namespace {
// Music that plays once started, so the race step finds nothing to do about it.
struct Playing : MediaPlayer {
  bool on = false;
  void setFileName(const std::string&) override {}
  void command(const std::string& c) override { on = on || c == "Play"; }
  int mode() override { return on ? kPlaying : 0; }
  void close() override { on = false; }
};

int allocationsIn(FakePlatform& platform, int ticks) {
  allocations = 0;
  counting = true;
  platform.tick(ticks);
  counting = false;
  return allocations;
}
}  // namespace

TEST(Pulse, TicksOfTheDeskAndTheOptionsAllocateNothing) {
  FakePlatform platform;
  Playing music;
  Game game(platform, music);
  game.addScreens(platform.screens());
  game.start();
  platform.click([&] { game.title.startGame(); });
  platform.click([&] { game.desk.openOptions(); });
  platform.tick();  // whatever a first tick sets up once
  EXPECT_EQ(allocationsIn(platform, 64), 0);

  // The count sees an allocation at all, so the zero above is not a count that never ran.
  allocations = 0;
  counting = true;
  delete new std::string(64, 'x');
  counting = false;
  EXPECT_GT(allocations, 0);
}
