// Every way of saving a file keeps the old file intact when the save fails or is killed,
// and reports why it failed in the system's words.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <random>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/ordinaryuser.h"
#include "documents/xml/xmldocument.h"
#include "foundation/files/savefile.h"
#include "foundation/files/savestring.h"
#include "foundation/quenbyerror.h"
#include "foundation/settings/inifile.h"

namespace {

// A way of saving: writes version `n` of its content to `path` and returns the error text,
// empty when it succeeded.
struct Saver {
  const char* name;
  std::function<QString(const QString& path, int n)> save;
};

QByteArray filler(int n, int size) { return QByteArray(size, char('a' + n % 26)); }

template <typename Action>
QString thrown(Action&& action) {
  try {
    action();
  } catch (const QuenbyError& e) {
    return e.text().isEmpty() ? "(an error without text)" : e.text();
  }
  return {};
}

const Saver kSavers[] = {
    {"XML document",
     [](const QString& path, int n) {
       return thrown([&] {
         const XmlDocumentPtr doc = XmlDocument::create();
         doc->dom().append_child("Doc").append_attribute("Value").set_value(
             filler(n, 1 << 18).constData());
         doc->saveToFile(path);
       });
     }},
    {"SaveStringToFile",
     [](const QString& path, int n) {
       QString reason;
       if (SaveStringToFile(path, filler(n, 1 << 18), &reason)) return QString();
       return reason.isEmpty() ? QString("(false without a reason)") : reason;
     }},
    {"INI file",
     [](const QString& path, int n) {
       return thrown([&] {
         TIniFile ini(path);
         ini.WriteString("Section", "Key", QString::fromLatin1(filler(n, 1 << 18)));
         ini.UpdateFile();
       });
     }},
};

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Failing system calls for a save: the disk fills after half the bytes, or the sync fails.
ssize_t writeUntilFull(int fd, const void* data, size_t size) {
  static int fd_written = -1;
  if (fd != fd_written && size > 1) {
    fd_written = fd;
    return ::write(fd, data, size / 2);
  }
  fd_written = -1;
  errno = ENOSPC;
  return -1;
}
int failingSync(int) {
  errno = EIO;
  return -1;
}

class InjectedCalls {
 public:
  explicit InjectedCalls(SaveFileCalls calls) : saved_(saveFileCalls()) { saveFileCalls() = calls; }
  ~InjectedCalls() { saveFileCalls() = saved_; }

 private:
  SaveFileCalls saved_;
};

struct Failure {
  const char* what;
  // Sets the folder up so that saving `target` fails; the old target exists when this runs.
  std::function<void(const QString& folder, const QString& target)> arrange;
  const char* reason;         // the end of the reported error, or
  int error;                  // the system error whose text ends it
  bool ordinaryUser = false;  // permissions bind root only as another user
  SaveFileCalls calls = {::write, ::fsync};
};

const Failure kFailures[] = {
    {"read-only folder", [](const QString& folder, const QString&) {
       chmod(QFile::encodeName(folder).constData(), 0555);
     }, nullptr, EACCES, true},
    {"read-only file", [](const QString&, const QString& target) {
       chmod(QFile::encodeName(target).constData(), 0444);
     }, "is not writable", 0, true},
    {"full disk: a short write, then no space", [](const QString&, const QString&) {},
     nullptr, ENOSPC, false, {writeUntilFull, ::fsync}},
    {"the sync to disk fails", [](const QString&, const QString&) {}, nullptr, EIO, false,
     {::write, failingSync}},
};

TEST(Saving, AFailedSaveKeepsTheOldFileAndSaysWhy) {
  for (const Saver& saver : kSavers) {
    for (const Failure& failure : kFailures) {
      SCOPED_TRACE(std::string(saver.name) + ", " + failure.what);
      QTemporaryDir dir;
      const QString folder = dir.filePath("folder");
      ASSERT_TRUE(QDir().mkdir(folder));
      const QString target = folder + "/Saved.XML";
      ASSERT_EQ(saver.save(target, 0).toStdString(), "");
      const QByteArray old = contentOf(target);
      failure.arrange(folder, target);

      const auto check = [&]() -> int {
        InjectedCalls injected(failure.calls);
        const QString error = saver.save(target, 1);
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        const QString reason = failure.reason ? QString(failure.reason)
                                              : qt_error_string(failure.error);
        if (!error.endsWith(reason) || contentOf(target) != old ||
            left != QStringList{"Saved.XML"}) {
          fprintf(stderr, "error \"%s\", files left: %s, old content %s\n", qPrintable(error),
                  qPrintable(left.join(' ')), contentOf(target) == old ? "kept" : "LOST");
          return 1;
        }
        return 0;
      };
      if (!failure.ordinaryUser) {
        EXPECT_EQ(check(), 0);
        continue;
      }
      const int result = asOrdinaryUser(dir.path(), check);
      if (result == kNoOrdinaryUser) {
        std::printf("skipped %s, %s: no ordinary user to run as\n", saver.name, failure.what);
        continue;
      }
      EXPECT_EQ(result, 0);
    }
  }
}

TEST(Saving, AFolderInTheTargetsPlace) {
  for (const Saver& saver : kSavers) {
    SCOPED_TRACE(saver.name);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Saved.XML");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString error = saver.save(folder, 1);
    EXPECT_TRUE(error.contains("directory")) << qPrintable(error);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Saved.XML"});
  }
}

TEST(Saving, ASaveKilledAtAnyMomentLeavesAWholeFile) {
  std::mt19937 random(13);
  for (const Saver& saver : kSavers) {
    SCOPED_TRACE(saver.name);
    QTemporaryDir dir;
    const QString target = dir.filePath("Saved.XML");
    // The two complete contents the file may hold: the saves below alternate them.
    ASSERT_EQ(saver.save(target, 2).toStdString(), "");
    const QByteArray second = contentOf(target);
    ASSERT_EQ(saver.save(target, 1).toStdString(), "");
    const QByteArray first = contentOf(target);
    int torn = 0, replaced = 0;
    for (int round = 0; round < 50; ++round) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        for (int n = 2;; n = 3 - n) saver.save(target, n);
      }
      usleep(std::uniform_int_distribution<int>(0, 80000)(random));
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      const QByteArray now = contentOf(target);
      if (now != first && now != second) ++torn;
      if (now == second) ++replaced;
    }
    EXPECT_EQ(torn, 0);
    // The next save of the file takes away what the killed ones left beside it.
    ASSERT_EQ(saver.save(target, 1).toStdString(), "");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Saved.XML"});
    std::printf("%s: 50 saves killed, %d of them after a replacement\n", saver.name, replaced);
  }
}

}  // namespace
