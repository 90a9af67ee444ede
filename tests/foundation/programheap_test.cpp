// The program's heap reserved ahead of need and advised onto huge pages, and each way the
// set-up falls back to the heap as it was.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "foundation/common/programheap.h"

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kReserve = 2 << 20;

// A heap in the manner of the C library's: blocks come from memory freed earlier first, then
// from the top, which grows the break by the block and the top padding. When the last block
// taken from the top comes back, the top shrinks back to the padding if it passes the trim
// threshold.
class FakeHeap final : public HeapSystem {
 public:
  bool optionsAccepted = true;
  bool growsInPlace = true;
  bool adviceAccepted = true;
  std::size_t freedBefore = 0;  // memory freed during start-up, served before the top

  std::map<int, int> options{{M_TOP_PAD, 128 << 10}, {M_TRIM_THRESHOLD, 128 << 10}};
  std::vector<std::pair<char*, std::size_t>> advised;
  int allocations = 0, releases = 0;

  FakeHeap() : memory_(new char[kMemory]) {
    // The break of a real heap is rarely on a page boundary.
    brk_ = memory_.get() + 3 * kPage + 123;
    top_ = brk_ - (40 << 10);
  }

  bool setOption(int option, int value) override {
    if (!optionsAccepted) return false;
    options[option] = value;
    return true;
  }
  char* programBreak() override { return brk_; }
  void* allocate(std::size_t bytes) override {
    ++allocations;
    if (freedBefore >= bytes || !growsInPlace) {
      if (freedBefore >= bytes) freedBefore -= bytes;
      others_.push_back(std::make_unique<char>());
      return others_.back().get();
    }
    if (static_cast<std::size_t>(brk_ - top_) < bytes) {
      const std::size_t grow = bytes + static_cast<std::size_t>(options[M_TOP_PAD]);
      if (static_cast<std::size_t>(memory_.get() + kMemory - brk_) < grow) return nullptr;
      brk_ += grow;
    }
    if (fromTop_.empty()) firstTop_ = top_;
    fromTop_.insert(top_);
    char* block = top_;
    top_ += bytes;
    return block;
  }
  void release(void* block) override {
    ++releases;
    if (fromTop_.erase(static_cast<char*>(block)) == 0 || !fromTop_.empty()) return;
    top_ = firstTop_;
    if (static_cast<std::size_t>(brk_ - top_) > static_cast<std::size_t>(options[M_TRIM_THRESHOLD]))
      brk_ = top_ + options[M_TOP_PAD];
  }
  bool adviseHugePages(char* start, std::size_t bytes) override {
    advised.emplace_back(start, bytes);
    return adviceAccepted;
  }
  std::size_t pageSize() override { return kPage; }

 private:
  static constexpr std::size_t kMemory = 8 << 20;
  std::unique_ptr<char[]> memory_;
  char* brk_;
  char* top_;
  char* firstTop_ = nullptr;
  std::set<char*> fromTop_;
  std::vector<std::unique_ptr<char>> others_;
};

TEST(ProgramHeap, ReservesAheadAndFallsBackOnEachRefusal) {
  struct Case {
    const char* what;
    bool options, grows, advice;
    std::size_t freedBefore;
    bool reserved, hugePages;
  } cases[] = {
      {"everything accepted", true, true, true, 0, true, true},
      {"start-up's freed memory served first", true, true, true, 600 << 10, true, true},
      {"huge pages refused (none in the kernel)", true, true, false, 0, true, false},
      {"settings refused (another allocator)", false, true, true, 0, false, false},
      {"the heap cannot grow in place", true, false, true, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHeap heap;
    heap.optionsAccepted = c.options;
    heap.growsInPlace = c.grows;
    heap.adviceAccepted = c.advice;
    heap.freedBefore = c.freedBefore;
    char* const before = heap.programBreak();
    const HeapReservation result = ReserveProgramHeap(kReserve, heap);
    char* const after = heap.programBreak();

    EXPECT_EQ(result.reserved > 0, c.reserved);
    EXPECT_EQ(result.hugePages, c.hugePages);
    // Every probe is given back, and a bounded number was made.
    EXPECT_EQ(heap.allocations, heap.releases);
    EXPECT_LE(heap.allocations, 64);
    if (!c.options) {
      EXPECT_EQ(heap.allocations, 0);
      EXPECT_TRUE(heap.advised.empty());
      continue;
    }
    // Later growth is back to the usual padding; the reservation is not trimmed away when the
    // probes come back.
    EXPECT_EQ(heap.options[M_TOP_PAD], 128 << 10);
    EXPECT_GE(heap.options[M_TRIM_THRESHOLD], static_cast<int>(kReserve));
    // Other threads share the heap only when there is a reserved heap to share.
    EXPECT_EQ(heap.options.count(M_ARENA_MAX) ? heap.options[M_ARENA_MAX] : 0, c.reserved ? 1 : 0);
    if (!c.reserved) {
      EXPECT_EQ(after, before);
      EXPECT_TRUE(heap.advised.empty());
      continue;
    }
    EXPECT_GE(static_cast<std::size_t>(after - before), kReserve);
    EXPECT_EQ(result.reserved, static_cast<std::size_t>(after - before));
    // Whole pages of the new range only: nothing below the old break (in use) or past the new.
    ASSERT_EQ(heap.advised.size(), 1u);
    const auto [start, bytes] = heap.advised.front();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(start) % kPage, 0u);
    EXPECT_EQ(bytes % kPage, 0u);
    EXPECT_GE(start, before);
    EXPECT_LT(start - before, static_cast<std::ptrdiff_t>(kPage));
    EXPECT_LE(start + bytes, after);
    EXPECT_LT(after - (start + bytes), static_cast<std::ptrdiff_t>(kPage));
  }
}

// The real heap, reserved as the program's start reserves it: first, in a process of its own
// (here the cases before this one have freed memory into the heap and started threads). Under
// another allocator (the sanitizers') the settings are refused and nothing changes; with the C
// library's own, what is reported is what the kernel shows for the heap's range.
TEST(ProgramHeap, RealHeapReportsWhatTheKernelShows) {
  QProcess probe;
  probe.start(QStringLiteral(QUENBY_HEAPPROBE), {});
  ASSERT_TRUE(probe.waitForFinished(120000)) << qPrintable(probe.errorString());
  ASSERT_EQ(probe.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().constData();
  std::map<QString, QString> shown;
  for (const QString& line : QString::fromLatin1(probe.readAllStandardOutput()).split(u'\n')) {
    const qsizetype space = line.indexOf(u' ');
    if (space > 0) shown[line.left(space)] = line.mid(space + 1);
  }
  ASSERT_EQ(shown.size(), 6u);
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(shown["reserved"], "0");
  EXPECT_EQ(shown["huge-pages"], "0");
#else
  ASSERT_GE(shown["reserved"].toULongLong(), std::size_t{8} << 20);
  // Blocks well past the old default mapping threshold now come from the heap: a small block
  // and a large one are both below the break.
  EXPECT_EQ(shown["small-in-heap"], "1");
  EXPECT_EQ(shown["large-in-heap"], "1");
  // A block of another thread comes from the same heap, not from an arena mapped apart (far
  // above the break, among the mappings).
  EXPECT_EQ(shown["thread-in-heap"], "1");
  ASSERT_NE(shown["heap-flags"], "none");
  EXPECT_EQ(shown["heap-flags"].split(u' ').contains(QStringLiteral("hg")), shown["huge-pages"] == "1")
      << qPrintable(shown["heap-flags"]);
#endif
}

// Whether memory is in already, as the warmer asks before faulting it in: a range counts only
// when every page of it is in.
TEST(ProgramHeap, RealHeapTellsWhatIsInMemory) {
  HeapSystem& system = HeapSystem::real();
  const std::size_t page = system.pageSize();
  const std::size_t bytes = 4 * page;
  void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  char* const range = static_cast<char*>(mapped);
  EXPECT_FALSE(system.resident(range, bytes));
  range[0] = 1;
  EXPECT_TRUE(system.resident(range, page));
  EXPECT_FALSE(system.resident(range, bytes));
  if (system.populate(range, bytes)) {
    EXPECT_TRUE(system.resident(range, bytes));
    EXPECT_EQ(range[0], 1);
  }
  // Not a page boundary, or nothing asked: not known to be in.
  EXPECT_FALSE(system.resident(range + 1, page));
  EXPECT_FALSE(system.resident(range, 0));
  munmap(mapped, bytes);
}

}  // namespace
