#include "programheap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Blocks up to this size come from the heap (the largest the C library takes).
constexpr int kLargestHeapBlock = 32 << 20;
// The C library's own padding of each growth, restored once the reservation is made.
constexpr int kDefaultTopPad = 128 << 10;
// The heap is made to grow by allocating blocks of this size until it does: the first ones may
// be served from memory freed during start-up.
constexpr std::size_t kProbeBytes = 256 << 10;
constexpr std::size_t kMostProbes = 64;

class RealHeapSystem final : public HeapSystem {
 public:
  bool setOption(int option, int value) override { return mallopt(option, value) == 1; }
  char* programBreak() override { return static_cast<char*>(sbrk(0)); }
  void* allocate(std::size_t bytes) override { return std::malloc(bytes); }
  void release(void* block) override { std::free(block); }
  bool adviseHugePages(char* start, std::size_t bytes) override {
#ifdef MADV_HUGEPAGE
    return madvise(start, bytes, MADV_HUGEPAGE) == 0;
#else
    (void)start;
    (void)bytes;
    return false;
#endif
  }
  std::size_t pageSize() override {
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::size_t>(size) : 4096;
  }
  FreeMemory freeMemory() override {
    if (!reserved.load(std::memory_order_acquire)) return {};
    // The C library reports the top of its main heap (the window's thread's) as `keepcost`;
    // `fordblks` counts every free block, the top's included.
    const struct mallinfo2 info = mallinfo2();
    FreeMemory free;
    free.topBytes = info.keepcost;
    free.top = static_cast<char*>(sbrk(0)) - info.keepcost;
    free.elsewhere = info.fordblks > info.keepcost ? info.fordblks - info.keepcost : 0;
    return free;
  }
  bool populate(char* start, std::size_t bytes) override {
    return madvise(start, bytes, kPopulateWrite) == 0;
  }
  bool resident(char* start, std::size_t bytes) override {
    const std::size_t page = pageSize();
    if (bytes == 0 || reinterpret_cast<std::uintptr_t>(start) % page != 0) return false;
    std::vector<unsigned char> pages((bytes + page - 1) / page);
    if (mincore(start, bytes, pages.data()) != 0) return false;
    return std::all_of(pages.begin(), pages.end(), [](unsigned char p) { return (p & 1) != 0; });
  }

  // Set once the program's heap is reserved: the top is then the heap's own range.
  std::atomic<bool> reserved{false};

 private:
#ifdef MADV_POPULATE_WRITE
  static constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
  static constexpr int kPopulateWrite = 23;  // older headers; an older kernel refuses it
#endif
};

std::uintptr_t alignDown(std::uintptr_t address, std::size_t alignment) {
  return address - address % alignment;
}

RealHeapSystem& realSystem() {
  static RealHeapSystem system;
  return system;
}

}  // namespace

HeapSystem& HeapSystem::real() { return realSystem(); }

HeapReservation ReserveProgramHeap(std::size_t bytes, HeapSystem& system) {
  const int pad = static_cast<int>(std::min<std::size_t>(bytes, INT_MAX / 2));
  // The top of the heap is handed back only past twice the reservation: not when the probes
  // below come back, nor after an open. Set before the probes are made.
  if (!system.setOption(M_MMAP_THRESHOLD, kLargestHeapBlock) ||
      !system.setOption(M_TRIM_THRESHOLD, 2 * pad) || !system.setOption(M_TOP_PAD, pad))
    return {};
  char* const before = system.programBreak();
  std::array<void*, kMostProbes> probes{};
  std::size_t count = 0;
  while (count < probes.size()) {
    void* probe = system.allocate(kProbeBytes);
    if (!probe) break;
    probes[count++] = probe;
    if (system.programBreak() != before) break;
  }
  for (std::size_t n = 0; n < count; ++n) system.release(probes[n]);
  char* const after = system.programBreak();
  // Later growth, past the reservation, goes back to small steps.
  system.setOption(M_TOP_PAD, kDefaultTopPad);
  // The heap could not grow in place (the C library then maps memory elsewhere).
  if (after <= before) return {};
  // Every thread takes its blocks from this heap too: a thread of its own arena would fill a
  // heap mapped apart, in 4 KiB pages faulted in one by one, and keep it apart from what the
  // window's thread frees (a panel's documents parsed on workers are freed by the window's
  // thread). The few threads that allocate much do so in large blocks: the shared lock is
  // rarely contended.
  system.setOption(M_ARENA_MAX, 1);
  HeapReservation reservation;
  reservation.reserved = static_cast<std::size_t>(after - before);
  // Only whole pages can be advised; the part of the first page below `before` is in use
  // already.
  const std::size_t page = system.pageSize();
  const std::uintptr_t start = alignDown(reinterpret_cast<std::uintptr_t>(before) + page - 1, page);
  const std::uintptr_t end = alignDown(reinterpret_cast<std::uintptr_t>(after), page);
  if (end > start)
    reservation.hugePages = system.adviseHugePages(reinterpret_cast<char*>(start), end - start);
  if (&system == &realSystem()) realSystem().reserved.store(true, std::memory_order_release);
  return reservation;
}
