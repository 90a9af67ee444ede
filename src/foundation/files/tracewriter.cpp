#include "foundation/files/tracewriter.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// Runs one write; a failure it throws is logged, as a trace's failure always is.
void runWrite(const std::function<void()>& write) {
  try {
    write();
  } catch (const std::exception& e) {
    qWarning("A trace was not written: %s", e.what());
  } catch (...) {
    qWarning("A trace was not written: unknown failure");
  }
}

// One thread that runs the queued writes in the order they came.
class TraceWriter {
 public:
  ~TraceWriter() {
    {
      const std::lock_guard<std::mutex> guard(lock_);
      stopping_ = true;
    }
    wake_.notify_all();
    // What was queued is still written before the program ends.
    if (thread_.joinable()) thread_.join();
  }

  void defer() {
    const std::lock_guard<std::mutex> guard(lock_);
    deferred_ = true;
  }

  void post(std::function<void()> write) {
    {
      std::unique_lock<std::mutex> guard(lock_);
      if (deferred_) {
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        queue_.push_back(std::move(write));
        guard.unlock();
        wake_.notify_one();
        return;
      }
    }
    runWrite(write);
  }

  // Ends the deferral without waiting: `then` is queued after the writes posted so far.
  void finishLater(std::function<void()> then) {
    {
      const std::lock_guard<std::mutex> guard(lock_);
      deferred_ = false;
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
      queue_.push_back(std::move(then));
    }
    wake_.notify_one();
  }

  void finish() {
    std::unique_lock<std::mutex> guard(lock_);
    deferred_ = false;
    done_.wait(guard, [this] { return queue_.empty() && !busy_; });
  }

 private:
  void run() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
      wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, with nothing left
      std::function<void()> write = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      guard.unlock();
      runWrite(write);
      guard.lock();
      busy_ = false;
      if (queue_.empty()) done_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<std::function<void()>> queue_;
  bool deferred_ = false;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

TraceWriter& traceWriter() {
  static TraceWriter writer;
  return writer;
}

// Whatever is still queued when the application object goes is written while everything the
// writes use still exists.
void finishQueuedAtExit() {
  static std::once_flag once;
  std::call_once(once, [] { qAddPostRoutine(FinishTraceWrites); });
}

}  // namespace

void DeferTraceWrites() {
  finishQueuedAtExit();
  traceWriter().defer();
}

void PostTraceWrite(std::function<void()> write) { traceWriter().post(std::move(write)); }

void FinishTraceWrites() { traceWriter().finish(); }

void FinishTraceWritesLater(std::function<void()> then) {
  finishQueuedAtExit();
  traceWriter().finishLater(std::move(then));
}
