// Trace writes handed to the writer thread while an operation runs.
#include "foundation/files/tracewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/logcapture.h"

namespace {

// Deferred writes run in the order they were posted, on one thread that is not the caller's,
// and all of them, a failing one logged, have run when the finish returns; afterwards a write
// runs at once on the caller's thread again.
TEST(TraceWriter, DeferredWritesAreAllDoneInOrderWhenTheyFinish) {
  LogCapture log;
  std::mutex lock;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  const auto note = [&](int n) {
    const std::lock_guard<std::mutex> guard(lock);
    order.push_back(n);
    threads.push_back(std::this_thread::get_id());
  };

  DeferTraceWrites();
  PostTraceWrite([&] {
    // A slow disk: the caller is not held up, the finish waits for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    note(0);
  });
  PostTraceWrite([] { throw std::runtime_error("the disk went away"); });
  for (int n = 1; n < 100; ++n) PostTraceWrite([&note, n] { note(n); });
  {
    const std::lock_guard<std::mutex> guard(lock);
    EXPECT_LT(order.size(), 100u);
  }
  FinishTraceWrites();

  std::vector<int> expected(100);
  for (int n = 0; n < 100; ++n) expected[n] = n;
  EXPECT_EQ(order, expected);
  ASSERT_FALSE(threads.empty());
  EXPECT_NE(threads.front(), std::this_thread::get_id());
  EXPECT_EQ(std::count(threads.begin(), threads.end(), threads.front()),
            static_cast<long>(threads.size()));
  EXPECT_EQ(log.containing("the disk went away").size(), 1) << log.warnings.join('\n').toStdString();

  order.clear();
  threads.clear();
  PostTraceWrite([&] { note(7); });
  EXPECT_EQ(order, std::vector<int>{7});
  EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

}  // namespace
