// An empty scene's frame allocates nothing on the heap once it is running.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Engine.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// Under the sanitizers the allocator is theirs (and system libraries such as the GL driver mix
// their own allocations with ours), so the counting allocator is compiled out there.
#ifndef HC_SANITIZE
void* operator new(std::size_t n) {
  if (gCounting) ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (gCounting) ++gAllocations;
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif

namespace {
struct Spinner : eng::Component {
  float angle = 0;
  void update() override { angle += engine().time().deltaTime; }
  void fixedUpdate() override { angle -= 0.001f; }
};
}  // namespace

TEST(Allocation, RunningFramesDoNotAllocate) {
#ifdef HC_SANITIZE
  GTEST_SKIP() << "allocations are not counted under the sanitizers (they own the allocator)";
#endif
  eng::EngineConfig cfg;
  cfg.echoLog = false;
  eng::Engine e(cfg);
  for (int i = 0; i < 100; ++i) e.createObject("o").addComponent<Spinner>();
  for (int i = 0; i < 10; ++i) e.tick(1.0f / 60);  // warm up: starts, list growth
  gAllocations = 0;
  gCounting = true;
  for (int i = 0; i < 600; ++i) e.tick(1.0f / 60);
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
}
