// Constructing the property objects an open addressable panel holds in thousands: zones
// (each with its default notifications) and single notifications. Reports the time per
// object and the heap bytes and allocations each object keeps once constructed.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "fixtures/growthreporter.h"
#include "model/properties/vexo/propnotification.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

// Net bytes held through the operators new and delete replaced below; atomic because any thread
// may allocate.
std::atomic<long long> liveBytes{0};
// Not reduced by release, so a temporary freed during construction still counts here, though not
// in liveBytes.
std::atomic<long long> allocations{0};

void* allocate(std::size_t size) {
  // malloc(0) may return null, which the next line would take for exhausted memory.
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  // The usable size, not the requested one, so that release can subtract the same amount from the
  // pointer alone.
  liveBytes += static_cast<long long>(malloc_usable_size(block));
  ++allocations;
  return block;
}

void release(void* block) noexcept {
  if (!block) return;
  // Must precede the free: a freed block can no longer be asked its size.
  liveBytes -= static_cast<long long>(malloc_usable_size(block));
  std::free(block);
}

constexpr int kObjects = 10000;

template <class Object>
void construct(benchmark::State& state) {
  long long bytes = 0;
  long long count = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<Object>> objects;
    // Reserved before the baselines are read, which keeps the vector's own array out of both
    // counts.
    objects.reserve(kObjects);
    const long long bytesBefore = liveBytes;
    const long long allocationsBefore = allocations;
    for (int i = 0; i < kObjects; ++i) objects.push_back(std::make_unique<Object>());
    // Overwritten on each pass, so the last one is reported: 2,000,000 bytes over 10,000 objects
    // would show as 200.
    bytes = liveBytes - bytesBefore;
    count = allocations - allocationsBefore;
    benchmark::DoNotOptimize(objects.data());
    // Destroying the objects is left out of the time.
    state.PauseTiming();
    objects.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.counters["bytes_per_object"] = static_cast<double>(bytes) / kObjects;
  state.counters["allocations_per_object"] = static_cast<double>(count) / kObjects;
}

void BM_ConstructZones(benchmark::State& state) { construct<TPropVexoZone>(state); }
void BM_ConstructNotifications(benchmark::State& state) { construct<TPropNotification>(state); }

}  // namespace

BENCHMARK(BM_ConstructZones)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstructNotifications)->Unit(benchmark::kMillisecond);

QUENBY_BENCHMARK_MAIN_WITH_GROWTH()

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
// The size passed in is ignored; release asks the allocator.
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
