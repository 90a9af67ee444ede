#pragma once

#include <cstddef>

// The program's own heap, set up once at the start of main, before any window exists.
//
// Opening a large panel grows the heap by tens of megabytes at once; in 4 KiB pages every one
// of them is a page fault, and the kernel's share of the first open was nearly half its time.
// So the heap is grown once, ahead of need, in one step, and the system is asked to back that
// range with transparent huge pages (2 MiB a fault). Nothing of the range is touched here: it
// costs address space only, and memory only as the program fills it. What the heap gets it
// keeps: memory freed after one open is used by the next instead of being handed back and
// faulted in again. Threads started later share it rather than growing heaps of their own. Large blocks (a panel file's bytes) come from the heap as well instead of
// mappings of their own made and dropped per file.
//
// Where the C library refuses the settings (another allocator, as under the sanitizers), the
// heap cannot grow in place, or the kernel offers no huge pages, the heap simply stays as it
// was: nothing is reported to the user and nothing else changes.

// What the set-up asks of the C library and of the kernel. The program uses `real()`; tests
// hand in their own to show each refusal.
class HeapSystem {
 public:
  virtual ~HeapSystem() = default;
  // mallopt(): false when the option was refused.
  virtual bool setOption(int option, int value) = 0;
  // The end of the heap (sbrk(0)).
  virtual char* programBreak() = 0;
  virtual void* allocate(std::size_t bytes) = 0;
  virtual void release(void* block) = 0;
  // madvise(MADV_HUGEPAGE) on whole pages: false when refused.
  virtual bool adviseHugePages(char* start, std::size_t bytes) = 0;
  virtual std::size_t pageSize() = 0;

  // The heap's free memory: its top, never handed out yet (`topBytes` from `top`), and what
  // blocks freed elsewhere in it hold. Nothing is known (`topBytes` 0) unless the program's heap
  // was reserved: only then is the top known to be one range of the heap's own.
  struct FreeMemory {
    char* top = nullptr;
    std::size_t topBytes = 0;
    std::size_t elsewhere = 0;
  };
  virtual FreeMemory freeMemory() { return {}; }
  // Faults the range in for writing without changing what it holds: false when refused.
  virtual bool populate(char* start, std::size_t bytes) {
    (void)start;
    (void)bytes;
    return false;
  }
  // Every page of the range is in memory already: false when that is not so or not known.
  virtual bool resident(char* start, std::size_t bytes) {
    (void)start;
    (void)bytes;
    return false;
  }

  static HeapSystem& real();
};

struct HeapReservation {
  // How far the heap grew ahead of need; 0 when it kept growing as before.
  std::size_t reserved = 0;
  // The kernel took the advice to back the reserved range with huge pages.
  bool hugePages = false;
};

// Grows the heap by about `bytes` now and keeps it; see above.
HeapReservation ReserveProgramHeap(std::size_t bytes, HeapSystem& system = HeapSystem::real());

// What the program reserves: room for the largest panel open (its four files and their
// trees) with the windows around it.
inline constexpr std::size_t kProgramHeapReserve = std::size_t{128} << 20;
