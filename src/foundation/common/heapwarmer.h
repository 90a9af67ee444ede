#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

#include "programheap.h"

// While an operation fills the heap with memory it never had (the first open of a large
// panel: its documents' trees, its devices and their values), a thread of its own faults that
// memory in ahead of it. The kernel clears every fresh page it hands out; on some machines
// (virtual ones above all) that cost as much as the open's own work, all of it spent waiting
// on the window's thread. Faulting a page in changes nothing it holds, so the thread and the
// heap's users need no lock between them.
//
// Only what the heap's free blocks cannot already hold is faulted in, from the start of the
// heap's untouched top, where the heap hands out its next fresh memory: an open after the
// first reuses what the one before freed and costs nothing here. The steps of it in memory
// already (faulted in while the window waited for input) are not asked for again: when all
// are, no thread is started. The caller's estimate should not be far above the need, as what
// is faulted in stays resident whether the open uses it or not.
// Where the program's heap is not reserved (ReserveProgramHeap) or the kernel refuses the
// request, nothing happens.
class HeapWarmer {
 public:
  explicit HeapWarmer(std::size_t expected, HeapSystem& system = HeapSystem::real());
  // Stops after the step under way (see stop()) and waits for that step only.
  ~HeapWarmer();
  HeapWarmer(const HeapWarmer&) = delete;
  HeapWarmer& operator=(const HeapWarmer&) = delete;

  // The bytes given to the thread: 0 when there was nothing to do and no thread was started.
  std::size_t planned() const { return planned_; }
  // The operation is over: the step under way is the last. The operation never waits for the
  // rest.
  void stop() { stop_.store(true, std::memory_order_relaxed); }

  // Faulted in one step at a time: the size of a huge page, on which the heap is advised.
  static constexpr std::size_t kStep = std::size_t{2} << 20;

  // The steps that `expected` bytes of fresh memory call for, as planned above: `steps` of
  // kStep bytes from `first`; none when there is nothing to do. For work that faults them in
  // itself, a step at a time (the window's idle time).
  struct Plan {
    char* first = nullptr;
    std::size_t steps = 0;
  };
  static Plan PlanFor(std::size_t expected, HeapSystem& system = HeapSystem::real());

 private:
  std::atomic<bool> stop_{false};
  std::size_t planned_ = 0;
  std::thread thread_;
};
