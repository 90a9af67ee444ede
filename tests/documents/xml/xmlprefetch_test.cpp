#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <thread>

#include <QDir>
#include <QFile>
#include <QStringList>

#include "common/errortext.h"
#include "common/temphome.h"
#include "documents/xml/xmldocument.h"
#include "documents/xml/xmlprefetch.h"
#include "foundation/quenbyerror.h"

namespace {

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A document of many elements: its tree needs memory of its own beyond the document object.
QByteArray largeText(const char* tag, int items) {
  QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Root Tag=\"";
  text += tag;
  text += "\">";
  for (int i = 0; i < items; ++i)
    text += "<Item Address=\"" + QByteArray::number(i) + "\" Name=\"caf\xe9 " + tag + "\"/>";
  return text + "</Root>";
}

// A prefetch offers a file only once its last change lies a clock tick behind the read: waits
// until then.
void settle(const QStringList& files) {
  timespec tick{};
  clock_getres(CLOCK_REALTIME_COARSE, &tick);
  long long latest = 0;
  for (const QString& file : files) {
    struct stat status {};
    if (::stat(QFile::encodeName(file).constData(), &status) == 0)
      latest = std::max(latest, status.st_ctim.tv_sec * 1000000000LL + status.st_ctim.tv_nsec);
  }
  const long long until = latest + tick.tv_sec * 1000000000LL + tick.tv_nsec;
  for (;;) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec * 1000000000LL + now.tv_nsec > until) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The document's bytes as saved, or the text of the error its load throws.
QByteArray loaded(const QString& file) {
  try {
    return XmlDocument::load(file)->toBytes();
  } catch (const QuenbyError& error) {
    return "error: " + error.text().toUtf8();
  }
}

// Counts the blocks pugixml holds: every tree beyond the smallest lives in them.
std::atomic<long> pugiBlocks{0};
void* countedAllocate(size_t size) {
  ++pugiBlocks;
  return std::malloc(size);
}
void countedDeallocate(void* block) {
  --pugiBlocks;
  std::free(block);
}
struct CountedPugiBlocks {
  pugi::allocation_function allocate = pugi::get_memory_allocation_function();
  pugi::deallocation_function deallocate = pugi::get_memory_deallocation_function();
  CountedPugiBlocks() { pugi::set_memory_management_functions(countedAllocate, countedDeallocate); }
  ~CountedPugiBlocks() { pugi::set_memory_management_functions(allocate, deallocate); }
};

int threadsRunning() {
  return static_cast<int>(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

class XmlPrefetchTest : public ::testing::Test {
 protected:
  TempHome home;
  QStringList files;

  // Four documents, each told apart by its tag and size.
  void writeDocuments() {
    const char* const tags[] = {"panel", "actual", "mapped", "diagnostic"};
    int items = 300;
    for (const char* tag : tags) {
      files << home.file(QString("%1.XML").arg(tag));
      writeBytes(files.back(), largeText(tag, items += 50));
    }
    settle(files);
  }
};

// Every load gets the document the file holds, whether a worker parsed it (finished or still
// under way) or the load came first; with no worker, every load parses its file itself.
TEST_F(XmlPrefetchTest, EachLoadGetsTheDocumentItsFileHolds) {
  writeDocuments();
  QList<QByteArray> expected;
  for (const QString& file : files) expected << XmlDocument::load(file)->toBytes();
  const struct {
    int workers;
    bool waitFirst;
    int minTaken, maxTaken;
  } cases[] = {
      {0, true, 0, 0},   // a single processor: nothing is read ahead
      {1, true, 4, 4},   // all parsed before the first load
      {3, true, 4, 4},
      {2, false, 0, 4},  // the loads meet parses under way, or come first
      {8, false, 0, 4},  // more workers than files
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.workers << " workers, wait " << c.waitFirst);
    XmlPrefetch prefetch(files, c.workers);
    if (c.waitFirst) prefetch.wait();
    for (qsizetype i = 0; i < files.size(); ++i) {
      const XmlDocumentPtr doc = XmlDocument::load(files[i]);
      EXPECT_EQ(doc->toBytes(), expected[i]);
      EXPECT_EQ(doc->fileName(), files[i]);
      // A document taken is the document's own: changed and saved as any loaded one.
      doc->dom().first_child().next_sibling().append_attribute("Saved") = "yes";
      doc->saveToFile();
      EXPECT_TRUE(readBytes(files[i]).contains("Saved=\"yes\""));
      writeBytes(files[i], readBytes(files[i]).replace(" Saved=\"yes\"", ""));
    }
    EXPECT_GE(prefetch.taken(), c.minTaken);
    EXPECT_LE(prefetch.taken(), c.maxTaken);
    settle(files);
  }
}

// A file changed after it was read, in any way, is read again by the load; one missing when
// the prefetch began is read by the load as it always was, and one missing at the load fails
// as it always did.
TEST_F(XmlPrefetchTest, AFileChangedOrMissingIsReadByTheLoad) {
  writeDocuments();
  const QString file = files[0];
  const QByteArray original = readBytes(file);
  QByteArray sameSize = original;
  sameSize.replace("panel", "PANEL");
  const QString missingError = errorText([&] { XmlDocument::load(home.file("none.XML")); });
  const struct {
    const char* what;
    std::function<void()> change;
    QByteArray expected;  // "" for the missing file's error
  } cases[] = {
      {"rewritten, same size", [&] { writeBytes(file, sameSize); }, sameSize},
      {"grown", [&] { writeBytes(file, original + " "); }, original + " "},
      {"replaced, same bytes",
       [&] {
         writeBytes(file + ".new", original);
         ASSERT_EQ(::rename(QFile::encodeName(file + ".new").constData(),
                            QFile::encodeName(file).constData()),
                   0);
       },
       original},
      {"removed", [&] { QFile::remove(file); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(file, original);
    settle({file});
    XmlPrefetch prefetch({file}, 1);
    prefetch.wait();
    c.change();
    if (c.expected.isEmpty()) {
      const QString error = errorText([&] { XmlDocument::load(file); });
      EXPECT_EQ(error, QString(missingError).replace(home.file("none.XML"), file));
    } else {
      EXPECT_EQ(XmlDocument::load(file)->toBytes(), XmlDocument::parse(c.expected)->toBytes());
    }
    EXPECT_EQ(prefetch.taken(), 0);
  }

  // Missing when the prefetch began, written before the load.
  const QString late = home.file("late.XML");
  XmlPrefetch prefetch({late}, 1);
  prefetch.wait();
  writeBytes(late, original);
  EXPECT_EQ(XmlDocument::load(late)->toBytes(), XmlDocument::parse(original)->toBytes());
  EXPECT_EQ(prefetch.taken(), 0);
}

// A fault found by a worker is thrown by the load of that file, with the text a load without
// the prefetch throws; nothing is thrown before.
TEST_F(XmlPrefetchTest, AFaultIsThrownByItsLoadAsBefore) {
  const QByteArray broken[] = {
      "<Root><Item></Root>",
      "<Root a=\"1\" a=\"2\"/>",
      "<?xml version=\"1.0\" encoding=\"EBCDIC\"?><Root/>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Root a=\"&#0;\" b=\"caf\xe9\"/><Root/>",
      "<Root>\n<A>\xc3</A></Root>",
      "",
  };
  for (const QByteArray& text : broken) {
    SCOPED_TRACE(text.constData());
    const QString file = home.file("broken.XML");
    writeBytes(file, text);
    const QByteArray before = loaded(file);
    ASSERT_TRUE(before.startsWith("error: "));
    settle({file});
    XmlPrefetch prefetch({file}, 1);
    prefetch.wait();
    EXPECT_EQ(loaded(file), before);
    EXPECT_EQ(prefetch.taken(), 1);
    // Taken once: a second load reads the file again, and fails again.
    EXPECT_EQ(loaded(file), before);
  }
}

// Ending the prefetch, after an operation that failed or one that took nothing, leaves no
// worker running and frees every document no load took; loads then read their files.
TEST_F(XmlPrefetchTest, EndingFreesWhatWasNotTakenAndStopsItsWorkers) {
  writeDocuments();
  const CountedPugiBlocks counted;
  const int threadsBefore = threadsRunning();
  const long blocksBefore = pugiBlocks;
  {
    XmlPrefetch prefetch(files, 2);
    prefetch.wait();
    EXPECT_GT(pugiBlocks, blocksBefore);  // the trees parsed are held
  }
  EXPECT_EQ(pugiBlocks, blocksBefore);
  EXPECT_EQ(threadsRunning(), threadsBefore);

  // An operation that fails at its first load, while the workers are at the others.
  writeBytes(files[0], "<Root>");
  settle({files[0]});
  const auto operation = [&] {
    XmlPrefetch prefetch(files, 2);
    for (const QString& file : files) XmlDocument::load(file);
  };
  EXPECT_THROW(operation(), QuenbyError);
  EXPECT_EQ(pugiBlocks, blocksBefore);
  EXPECT_EQ(threadsRunning(), threadsBefore);
  const XmlDocumentPtr after = XmlDocument::load(files[1]);
  EXPECT_EQ(after->dom().child("Root").attribute("Tag").value(), std::string("actual"));
}

}  // namespace
