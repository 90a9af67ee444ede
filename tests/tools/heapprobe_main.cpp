// Reserves the heap the way the program does, as the first thing its main does, and prints what
// came of it, one "<name> <value>" line each, for the heap test to check:
//   reserved <bytes>      how far the heap grew ahead of need (0: it kept growing as before)
//   huge-pages <0|1>      the kernel took the advice on the reserved range
//   small-in-heap <0|1>   a small block is below the break
//   large-in-heap <0|1>   a 3 MiB block (past the old mapping threshold) is below the break
//   thread-in-heap <0|1>  a block another thread takes is below the break (no arena apart)
//   heap-flags <VmFlags>  the flags the kernel shows for the heap's last page ("none" if not found)
// A test program cannot make the call itself: the cases run before it in the same process have
// already freed memory into the heap and started threads with arenas of their own.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "foundation/common/programheap.h"

namespace {

std::string heapFlags(std::uintptr_t address) {
  FILE* maps = std::fopen("/proc/self/smaps", "r");
  if (!maps) return "none";
  char line[512];
  bool inRange = false;
  std::string flags = "none";
  while (std::fgets(line, sizeof line, maps)) {
    unsigned long long from = 0, to = 0;
    if (std::sscanf(line, "%llx-%llx ", &from, &to) == 2) {
      inRange = from <= address && address < to;
    } else if (inRange && std::strncmp(line, "VmFlags:", 8) == 0) {
      flags = line + 8;
      while (!flags.empty() && (flags.back() == '\n' || flags.back() == ' ')) flags.pop_back();
      while (!flags.empty() && flags.front() == ' ') flags.erase(0, 1);
      break;
    }
  }
  std::fclose(maps);
  return flags;
}

}  // namespace

int main() {
  const HeapReservation result = ReserveProgramHeap(8 << 20);
  auto small = std::make_unique<char[]>(64);
  auto large = std::make_unique<char[]>(3 << 20);
  std::unique_ptr<char[]> others;
  std::thread([&others] { others = std::make_unique<char[]>(256 << 10); }).join();
  char* const end = static_cast<char*>(sbrk(0));
  std::printf("reserved %zu\nhuge-pages %d\n", result.reserved, result.hugePages ? 1 : 0);
  std::printf("small-in-heap %d\nlarge-in-heap %d\nthread-in-heap %d\n", small.get() < end ? 1 : 0,
              large.get() < end ? 1 : 0, others.get() < end ? 1 : 0);
  std::printf("heap-flags %s\n", heapFlags(reinterpret_cast<std::uintptr_t>(end) - 1).c_str());
  return 0;
}
