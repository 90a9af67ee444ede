#pragma once

// Times measured in turn in one run, in milliseconds, reported as the minimum, median and
// maximum under one name.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

struct Samples {
  std::vector<double> ms;
  void add(double value) { ms.push_back(value); }
  double quantile(double q) const {
    if (ms.empty()) return 0;
    std::vector<double> sorted(ms);
    std::sort(sorted.begin(), sorted.end());
    return sorted[static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5)];
  }
  void report(benchmark::State& state, const std::string& name) const {
    state.counters[name + "_min"] = quantile(0);
    state.counters[name + "_med"] = quantile(0.5);
    state.counters[name + "_max"] = quantile(1);
  }
};
