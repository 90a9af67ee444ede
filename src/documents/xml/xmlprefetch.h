#pragma once

#include <memory>
#include <thread>
#include <vector>

#include <QString>
#include <QStringList>

class XmlDocument;

// The documents an operation is about to load, read and parsed ahead on worker threads while
// the operation goes on, so that it parses on its own thread only what no worker has begun.
// While the prefetch lives, XmlDocument::load of one of its files takes the document parsed
// for it, waiting for a parse under way, instead of parsing the file again: a loaded document
// is the same whichever thread parsed it, and a parse's fault is thrown by that load, with the
// same text, never on a worker.
//
// A document is handed over only while its file is still the one read: the same file (device
// and inode), size, and modification and change times. A file that could not be opened, or
// changed so shortly before it was read that a change right after could leave those stamps as
// they were, is not offered, and neither is a file a load came to before any worker began it:
// such a load reads the file itself, as it always has.
//
// The caller's first load comes at once: workers begin the other files first, in their order
// (the order of the loads), and the first one last. Ending the prefetch begins nothing more, waits for the parses under way and frees the
// documents no load took, whether the operation succeeded or failed.
class XmlPrefetch {
 public:
  // Workers: one fewer than the processors the program may run on, at most one fewer than
  // the files (the caller parses the first meanwhile); none on a single processor.
  explicit XmlPrefetch(const QStringList& fileNames);
  // `workers` threads at most (tests); a thread that cannot be started leaves its files to
  // the loads.
  XmlPrefetch(const QStringList& fileNames, int workers);
  ~XmlPrefetch();
  XmlPrefetch(const XmlPrefetch&) = delete;
  XmlPrefetch& operator=(const XmlPrefetch&) = delete;

  // For XmlDocument::load: the document parsed for the file by a prefetch alive now, when the
  // file is unchanged (the parse's fault is thrown here instead); nullptr when there is none to
  // take, and the load then reads the file itself.
  static std::shared_ptr<XmlDocument> take(const QString& fileName);

  // Waits until every file has been parsed, left to the loads or found unreadable.
  void wait();
  // How many documents (or faults) loads took from this prefetch.
  int taken() const;

 private:
  struct Entry;
  void work();
  static void readAndParse(Entry& entry);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
  int taken_ = 0;
  int waiting_ = 0;  // loads waiting for a parse of this prefetch
};
