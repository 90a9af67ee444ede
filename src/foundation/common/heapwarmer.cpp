#include "heapwarmer.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

HeapWarmer::Plan HeapWarmer::PlanFor(std::size_t expected, HeapSystem& system) {
  const HeapSystem::FreeMemory free = system.freeMemory();
  if (free.topBytes == 0 || expected <= free.elsewhere) return {};
  // The step holding the top's first bytes is in use already (the heap keeps its bookkeeping
  // there): steps start at the next boundary and end within the top.
  const auto top = reinterpret_cast<std::uintptr_t>(free.top);
  const std::uintptr_t first = (top + kStep - 1) / kStep * kStep;
  const std::uintptr_t end = top + std::min(expected - free.elsewhere, free.topBytes);
  if (end < first + kStep) return {};
  Plan plan{reinterpret_cast<char*>(first), (end - first) / kStep};
  // The heap fills from the top's start upwards, and so does every plan: the steps faulted in
  // already (while the window waited for input, or by an operation that used less than it
  // planned) lead the plan and are left out.
  while (plan.steps > 0 && system.resident(plan.first, kStep)) {
    plan.first += kStep;
    --plan.steps;
  }
  if (plan.steps == 0) return {};
  return plan;
}

HeapWarmer::HeapWarmer(std::size_t expected, HeapSystem& system) {
  const Plan plan = PlanFor(expected, system);
  if (plan.steps == 0) return;
  // A thread that cannot be started leaves the operation to fault its memory in itself, as
  // before: it must never make the operation fail.
  try {
    thread_ = std::thread([this, &system, plan] {
      for (std::size_t n = 0; n < plan.steps && !stop_.load(std::memory_order_relaxed); ++n)
        if (!system.populate(plan.first + n * kStep, kStep)) break;
    });
    planned_ = plan.steps * kStep;
  } catch (const std::system_error&) {
  }
}

HeapWarmer::~HeapWarmer() {
  stop();
  if (thread_.joinable()) thread_.join();
}
