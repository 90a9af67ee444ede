// One running program per data folder.
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <string>

#include "common/ordinaryuser.h"
#include "common/temphome.h"
#include "shellfixture.h"
#include "ui/shell/instance.h"
#include "ui/shell/mainblock.h"

namespace {

// Every file and folder below the data folder with its size and modification time, a line
// each.
std::string folderState(const QString& folder) {
  QStringList state;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    state << QStringLiteral("%1 %2 %3")
                 .arg(info.filePath())
                 .arg(info.size())
                 .arg(info.lastModified().toMSecsSinceEpoch());
  }
  state.sort();
  return state.join(QLatin1Char('\n')).toStdString();
}

TEST(Instance, ASecondStartIsRefusedWithItsMessageUntilTheFirstEnds) {
  TempHome home;
  std::unique_ptr<QLockFile> first = AcquireInstanceMutex();
  ASSERT_TRUE(first);
  EXPECT_TRUE(InstanceLockFileName().startsWith(home.path() + "/Zorvik_"));

  PromptRecorder messages;
  ModalScript script({});
  const std::string before = folderState(home.path());
  EXPECT_NE(RunMainBlock("zorvik"), 0);
  // Nothing of the start that waited for the lock's answer wrote into the data folder.
  EXPECT_EQ(folderState(home.path()), before);
  EXPECT_TRUE(script.shown().isEmpty());  // no window at all
  ASSERT_EQ(messages.kinds.size(), 1u);
  EXPECT_EQ(messages.kinds[0], Prompt::Kind::Error);
  EXPECT_EQ(messages.titles, QStringList{"Configuration Utility: Error"});
  EXPECT_EQ(messages.shown,
            QStringList{"Application is already running - you cannot start another instance!"});

  first.reset();
  EXPECT_TRUE(AcquireInstanceMutex());
}

// A program may run for hours: its lock never goes stale by age, only when the program that
// holds it has gone.
TEST(Instance, ALongRunningProgramKeepsItsLock) {
  TempHome home;
  std::unique_ptr<QLockFile> first = AcquireInstanceMutex();
  ASSERT_TRUE(first);
  QFile lock(InstanceLockFileName());
  ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
  ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                               QFileDevice::FileModificationTime));
  lock.close();
  EXPECT_FALSE(AcquireInstanceMutex());
}

// A data folder that takes no file is no second program: the start says which folder it cannot
// write, and ends.
TEST(Instance, ADataFolderThatCannotBeWrittenIsNamedNotTakenForASecondStart) {
  TempHome home;
  {
    QFile file(home.file("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // Below a file no folder can be made, whoever runs the test.
  const QByteArray previous = qgetenv("QUENBY_HOME");
  const QString folder = home.file("file/Quenby");
  qputenv("QUENBY_HOME", QFile::encodeName(folder));
  PromptRecorder messages;
  ModalScript script({});
  const int status = RunMainBlock("zorvik");
  qputenv("QUENBY_HOME", previous);
  EXPECT_NE(status, 0);
  EXPECT_TRUE(script.shown().isEmpty());
  ASSERT_EQ(messages.kinds.size(), 1u);
  EXPECT_EQ(messages.kinds[0], Prompt::Kind::Error);
  EXPECT_EQ(messages.shown, QStringList{"The data folder \"" + folder +
                                        "\" cannot be written - the program cannot start."});

  // A folder without the right to write tells the lock apart from one another program holds.
  QDir().mkpath(home.file("locked"));
  qputenv("QUENBY_HOME", QFile::encodeName(home.file("locked")));
  QFile::setPermissions(home.file("locked"), QFile::ReadOwner | QFile::ExeOwner);
  const int refused = asOrdinaryUser(home.path(), [] {
    QLockFile::LockError error = QLockFile::NoError;
    return !AcquireInstanceMutex(&error) && error != QLockFile::NoError &&
                   error != QLockFile::LockFailedError
               ? 1
               : 0;
  });
  qputenv("QUENBY_HOME", previous);
  QFile::setPermissions(home.file("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (refused == kNoOrdinaryUser) GTEST_SKIP() << "root cannot become an ordinary user here";
  EXPECT_EQ(refused, 1);

  // The same folder holding the lock of a program killed before: nothing runs, so it is named
  // as not writable, not said to be running.
  QProcess gone;
  gone.start("true", {});
  ASSERT_TRUE(gone.waitForFinished());
  const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 0x3FFFFF;
  qputenv("QUENBY_HOME", QFile::encodeName(home.file("locked")));
  {
    QFile stale(InstanceLockFileName());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(deadPid) + "\nzorvik\n" +
                QSysInfo::machineHostName().toUtf8() + "\n");
  }
  QFile::setPermissions(home.file("locked"), QFile::ReadOwner | QFile::ExeOwner);
  const int staleRefused = asOrdinaryUser(home.path(), [] {
    QLockFile::LockError error = QLockFile::NoError;
    return !AcquireInstanceMutex(&error) && error == QLockFile::PermissionError ? 1 : 0;
  });
  qputenv("QUENBY_HOME", previous);
  QFile::setPermissions(home.file("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(staleRefused, 1);
}

TEST(Instance, EachDataFolderHasItsOwnInstance) {
  TempHome one;
  std::unique_ptr<QLockFile> first = AcquireInstanceMutex();
  TempHome two;
  EXPECT_TRUE(first);
  EXPECT_TRUE(AcquireInstanceMutex());
}

}  // namespace
