// Fresh heap memory faulted in on a thread of its own while an operation fills the heap: how
// much, from where, and that the operation never waits for the rest.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/common/heapwarmer.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Addresses only: nothing is touched.
class FakeFreeHeap final : public HeapSystem {
 public:
  FreeMemory free;
  bool refused = false;
  // The range in memory already.
  std::uintptr_t residentFrom = 0, residentTo = 0;
  // When set, the first step waits until `release()`.
  bool holdFirstStep = false;

  std::vector<std::pair<std::uintptr_t, std::size_t>> populated() {
    std::lock_guard lock(mutex_);
    return populated_;
  }
  void waitForSteps(std::size_t steps) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this, steps] { return populated_.size() >= steps; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  bool setOption(int, int) override { return true; }
  char* programBreak() override { return nullptr; }
  void* allocate(std::size_t) override { return nullptr; }
  void release(void*) override {}
  bool adviseHugePages(char*, std::size_t) override { return true; }
  std::size_t pageSize() override { return 4096; }
  FreeMemory freeMemory() override { return free; }
  bool resident(char* start, std::size_t bytes) override {
    std::lock_guard lock(mutex_);
    residentAsked_ = true;
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    return from >= residentFrom && from + bytes <= residentTo;
  }
  bool residentAsked() {
    std::lock_guard lock(mutex_);
    return residentAsked_;
  }
  bool populate(char* start, std::size_t bytes) override {
    std::unique_lock lock(mutex_);
    populated_.emplace_back(reinterpret_cast<std::uintptr_t>(start), bytes);
    changed_.notify_all();
    if (holdFirstStep) changed_.wait(lock, [this] { return released_; });
    return !refused;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<std::uintptr_t, std::size_t>> populated_;
  bool released_ = false;
  bool residentAsked_ = false;
};

// A top starting 123 bytes past a step boundary, as a real one rarely starts on one.
const std::uintptr_t kTop = 0x40000000 + 123;
const std::uintptr_t kFirstStep = 0x40000000 + HeapWarmer::kStep;

TEST(HeapWarmer, FaultsInWhatTheFreeBlocksCannotHoldFromTheTop) {
  struct Case {
    const char* what;
    std::size_t expected, topBytes, elsewhere;
    bool refused;
    std::size_t steps;  // faulted in, from the first whole step of the top
  } cases[] = {
      {"all of it from the top", 20 * kMiB, 100 * kMiB, 0, false, 9},
      {"free blocks hold part of it", 20 * kMiB, 100 * kMiB, 8 * kMiB, false, 5},
      {"free blocks hold all of it (an open after the first)", 20 * kMiB, 100 * kMiB,
       20 * kMiB, false, 0},
      {"no more than the top holds", 20 * kMiB, 7 * kMiB, 0, false, 2},
      {"less than one whole step", 3 * kMiB, 100 * kMiB, 0, false, 0},
      {"the heap is not the program's own (nothing known)", 20 * kMiB, 0, 0, false, 0},
      {"the kernel refuses: one try only", 20 * kMiB, 100 * kMiB, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFreeHeap heap;
    heap.free = {reinterpret_cast<char*>(kTop), c.topBytes, c.elsewhere};
    heap.refused = c.refused;
    std::size_t planned = 0;
    {
      HeapWarmer warmer(c.expected, heap);
      planned = warmer.planned();
      // The operation would run here, long enough for the thread to finish; the warmer ends
      // with it.
      heap.waitForSteps(c.steps);
    }
    const auto populated = heap.populated();
    EXPECT_EQ(populated.size(), c.steps);
    if (!c.refused) {
      EXPECT_EQ(planned, c.steps * HeapWarmer::kStep);
    }
    for (std::size_t n = 0; n < populated.size(); ++n) {
      EXPECT_EQ(populated[n].first, kFirstStep + n * HeapWarmer::kStep);
      EXPECT_EQ(populated[n].second, HeapWarmer::kStep);
      // Never past the top, nor past what the free blocks could not hold.
      EXPECT_LE(populated[n].first + populated[n].second, kTop + c.topBytes);
      EXPECT_LE(populated[n].first + populated[n].second, kTop + c.expected - c.elsewhere);
    }
  }
}

// The window's idle steps fault in the heap the first open will fill; the open's own warmer
// then asks only for what is not in memory yet, and starts no thread when nothing is left.
TEST(HeapWarmer, LeavesOutTheStepsInMemoryAlready) {
  const std::uintptr_t step = HeapWarmer::kStep;
  struct Case {
    const char* what;
    std::uintptr_t residentFrom, residentTo;
    std::size_t firstStep, steps;  // faulted in: `steps` from the plan's step `firstStep`
  } cases[] = {
      {"none yet", 0, 0, 0, 9},
      {"the first three", kFirstStep, kFirstStep + 3 * step, 3, 6},
      {"all of them", kFirstStep, kFirstStep + 9 * step, 0, 0},
      {"more than the plan", kTop - 123, kFirstStep + 20 * step, 0, 0},
      {"part of the first step only", kFirstStep, kFirstStep + step / 2, 0, 9},
      // The heap fills from the top's start: a step in memory above one that is not changes
      // nothing, the plan stays whole.
      {"a later step only", kFirstStep + 4 * step, kFirstStep + 5 * step, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFreeHeap heap;
    heap.free = {reinterpret_cast<char*>(kTop), 100 * kMiB, 0};
    heap.residentFrom = c.residentFrom;
    heap.residentTo = c.residentTo;
    const HeapWarmer::Plan plan = HeapWarmer::PlanFor(20 * kMiB, heap);
    EXPECT_EQ(plan.steps, c.steps);
    if (c.steps > 0) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(plan.first), kFirstStep + c.firstStep * step);
    }
    std::size_t planned = 0;
    {
      HeapWarmer warmer(20 * kMiB, heap);
      planned = warmer.planned();
      heap.waitForSteps(c.steps);
    }
    EXPECT_TRUE(heap.residentAsked());
    EXPECT_EQ(planned, c.steps * step);
    const auto populated = heap.populated();
    ASSERT_EQ(populated.size(), c.steps);
    for (std::size_t n = 0; n < populated.size(); ++n)
      EXPECT_EQ(populated[n].first, kFirstStep + (c.firstStep + n) * step);
  }
}

TEST(HeapWarmer, TheOperationDoesNotWaitForTheRest) {
  FakeFreeHeap heap;
  heap.free = {reinterpret_cast<char*>(kTop), 100 * kMiB, 0};
  heap.holdFirstStep = true;
  auto warmer = std::make_unique<HeapWarmer>(60 * kMiB, heap);
  ASSERT_GT(warmer->planned(), 2 * HeapWarmer::kStep);
  heap.waitForSteps(1);
  // The operation ends while the first step is under way: the step finishes, no other starts.
  warmer->stop();
  heap.release();
  warmer.reset();
  EXPECT_EQ(heap.populated().size(), 1u);
}

}  // namespace
