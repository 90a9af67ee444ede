#include "documents/xml/xmlprefetch.h"

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

#include <QFile>

#include "documents/xml/filestamp.h"
#include "documents/xml/xmldocument.h"
#include "foundation/quenbyerror.h"

namespace {

int processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::thread::hardware_concurrency());
}

// One lock and one condition for every prefetch alive: loads are few and short to look up.
struct PrefetchState {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<XmlPrefetch*> active;
};

PrefetchState& prefetchState() {
  static PrefetchState instance;
  return instance;
}

// Whether any prefetch is alive: a load outside an operation that prefetches takes no lock.
std::atomic<int> activePrefetches{0};

// Set on the workers, whose loads read their files.
thread_local bool onWorker = false;

}  // namespace

struct XmlPrefetch::Entry {
  // Waiting: no worker began it; Parsing: a worker has it; Ready: parsed (or refused), to be
  // taken; Gone: taken, left to a load, or not offered.
  enum class State { Waiting, Parsing, Ready, Gone };
  explicit Entry(const QString& name) : fileName(name) {}

  const QString fileName;
  State state = State::Waiting;
  // Written by the worker while the entry is Parsing, read under the lock once it is Ready.
  FileStamp stamp;
  std::shared_ptr<XmlDocument> document;
  std::exception_ptr fault;
};

XmlPrefetch::XmlPrefetch(const QStringList& fileNames)
    : XmlPrefetch(fileNames, std::min(processors() - 1, static_cast<int>(fileNames.size()) - 1)) {}

XmlPrefetch::XmlPrefetch(const QStringList& fileNames, int workers) {
  entries_.reserve(static_cast<size_t>(fileNames.size()));
  for (const QString& name : fileNames) entries_.push_back(std::make_unique<Entry>(name));
  workers = std::clamp(workers, 0, static_cast<int>(entries_.size()));
  threads_.reserve(static_cast<size_t>(workers));
  PrefetchState& s = prefetchState();
  {
    const std::lock_guard lock(s.mutex);
    s.active.push_back(this);
    activePrefetches.fetch_add(1, std::memory_order_release);
  }
  for (int n = 0; n < workers; ++n) {
    try {
      threads_.emplace_back([this] { work(); });
    } catch (...) {
      break;
    }
  }
}

XmlPrefetch::~XmlPrefetch() {
  PrefetchState& s = prefetchState();
  {
    const std::lock_guard lock(s.mutex);
    s.active.erase(std::find(s.active.begin(), s.active.end(), this));
    activePrefetches.fetch_sub(1, std::memory_order_release);
    stopping_ = true;
  }
  for (std::thread& thread : threads_) thread.join();
  // A load still waiting for one of these parses has it now, and lets go of the entry.
  std::unique_lock lock(s.mutex);
  s.changed.wait(lock, [this] { return waiting_ == 0; });
}

void XmlPrefetch::work() {
  onWorker = true;
  PrefetchState& s = prefetchState();
  std::unique_lock lock(s.mutex);
  while (!stopping_) {
    // The caller loads the first file at once: the others are begun first, in their order.
    const auto waiting = [](const auto& entry) { return entry->state == Entry::State::Waiting; };
    auto next = std::find_if(entries_.begin() + 1, entries_.end(), waiting);
    if (next == entries_.end()) next = std::find_if(entries_.begin(), entries_.end(), waiting);
    if (next == entries_.end()) return;
    Entry& entry = **next;
    entry.state = Entry::State::Parsing;
    lock.unlock();
    readAndParse(entry);
    lock.lock();
    entry.state = entry.document || entry.fault ? Entry::State::Ready : Entry::State::Gone;
    s.changed.notify_all();
  }
}

void XmlPrefetch::readAndParse(Entry& entry) {
  timespec readAt{};
  clock_gettime(CLOCK_REALTIME, &readAt);
  const QByteArray path = QFile::encodeName(entry.fileName);
  const std::optional<FileStamp> before = FileStamp::BeforeReading(path, readAt);
  if (!before) return;
  std::shared_ptr<XmlDocument> document;
  std::exception_ptr fault;
  try {
    // Read as the load itself reads it (a load on a worker takes nothing from a prefetch).
    document = XmlDocument::load(entry.fileName);
  } catch (const QuenbyError&) {
    fault = std::current_exception();
  } catch (...) {
    // Anything else (memory, above all) says nothing of the file: the load reads it itself.
    return;
  }
  // The file read is the one stamped only when nothing changed around the read.
  if (FileStamp::Of(path) != before) return;
  entry.stamp = *before;
  entry.document = std::move(document);
  entry.fault = std::move(fault);
}

std::shared_ptr<XmlDocument> XmlPrefetch::take(const QString& fileName) {
  if (activePrefetches.load(std::memory_order_acquire) == 0 || onWorker) return nullptr;
  // Released after the lock: a document not used is freed outside it.
  std::shared_ptr<XmlDocument> document;
  std::exception_ptr fault;
  {
    PrefetchState& s = prefetchState();
    std::unique_lock lock(s.mutex);
    Entry* entry = nullptr;
    XmlPrefetch* owner = nullptr;
    for (XmlPrefetch* prefetch : s.active)
      for (const auto& each : prefetch->entries_)
        if (!entry && each->state != Entry::State::Gone && each->fileName == fileName) {
          entry = each.get();
          owner = prefetch;
        }
    if (!entry) return nullptr;
    if (entry->state == Entry::State::Waiting) {
      // The load is here first: it parses the file itself, as it would have.
      entry->state = Entry::State::Gone;
      return nullptr;
    }
    ++owner->waiting_;
    s.changed.wait(lock, [entry] { return entry->state != Entry::State::Parsing; });
    --owner->waiting_;
    s.changed.notify_all();
    if (entry->state != Entry::State::Ready) return nullptr;
    entry->state = Entry::State::Gone;
    if (FileStamp::Of(QFile::encodeName(fileName)) != entry->stamp) {
      document = std::move(entry->document);
      return nullptr;
    }
    ++owner->taken_;
    document = std::move(entry->document);
    fault = std::move(entry->fault);
  }
  if (fault) std::rethrow_exception(fault);
  return document;
}

void XmlPrefetch::wait() {
  PrefetchState& s = prefetchState();
  std::unique_lock lock(s.mutex);
  s.changed.wait(lock, [this] {
    return std::none_of(entries_.begin(), entries_.end(), [this](const auto& entry) {
      return entry->state == Entry::State::Parsing ||
             (entry->state == Entry::State::Waiting && !threads_.empty());
    });
  });
}

int XmlPrefetch::taken() const {
  const std::lock_guard lock(prefetchState().mutex);
  return taken_;
}
