// Modules loaded on first use: found in the first folder that holds them, and every way of
// not getting one says which module and why.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

#include "foundation/modules/programmodule.h"

namespace {

// A shared library every machine running the program has, with an entry returning a pointer:
// zlib's version text stands in for a module's table.
constexpr char kSystemLibrary[] = "/usr/lib/x86_64-linux-gnu/libz.so.1";

TEST(ProgramModule, IsTakenFromTheFirstFolderThatHoldsIt) {
  if (!QFile::exists(kSystemLibrary)) GTEST_SKIP() << "no " << kSystemLibrary;
  QTemporaryDir empty, holding;
  ASSERT_TRUE(QFile::link(kSystemLibrary, holding.filePath("libstandin.so")));
  QString failure;
  const char* table = LoadProgramModule<char>("libstandin.so", "zlibVersion", failure,
                                              {empty.path(), holding.path()});
  ASSERT_TRUE(table) << failure.toStdString();
  EXPECT_TRUE(failure.isEmpty());
  // What the entry returned: zlib's version, "1.2.13" or the like.
  EXPECT_TRUE(std::strchr(table, '.'));
}

TEST(ProgramModule, SaysWhyItCannotBeHad) {
  if (!QFile::exists(kSystemLibrary)) GTEST_SKIP() << "no " << kSystemLibrary;
  QTemporaryDir folder;
  QFile notALibrary(folder.filePath("libtext.so"));
  ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
  notALibrary.write("not a shared library\n");
  notALibrary.close();
  ASSERT_TRUE(QFile::link(kSystemLibrary, folder.filePath("libforeign.so")));
  struct Case {
    const char* module;
    const char* said;
  } cases[] = {
      {"libmissing.so", "the module libmissing.so is missing (looked for "},
      {"libtext.so", "cannot be loaded"},
      {"libforeign.so", "is not this program's"},
  };
  for (const Case& c : cases) {
    QString failure;
    EXPECT_FALSE(LoadProgramModule<char>(c.module, "quenby_entry", failure, {folder.path()}))
        << c.module;
    EXPECT_TRUE(failure.contains(QLatin1String(c.said))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QLatin1String(c.module))) << failure.toStdString();
  }
}

// The program's folder comes first, then the library folder of an installed program.
TEST(ProgramModule, IsLookedForBesideTheProgramFirst) {
  const QStringList folders = ProgramModuleFolders();
  ASSERT_EQ(folders.size(), 2);
  EXPECT_EQ(folders[0], QDir(QCoreApplication::applicationDirPath()).path());
  EXPECT_TRUE(folders[1].endsWith(QLatin1String("/lib/quenby"))) << folders[1].toStdString();
}

}  // namespace
