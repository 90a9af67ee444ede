// Shared main of every test program: a Qt application object (tests of Qt classes need
// one) and a private data folder, so no test ever touches the user's own files. Widgets run
// offscreen, except in the programs that a real X server runs (QUENBY_TEST_ON_X).
#include <gtest/gtest.h>

#include <QTemporaryDir>

#ifdef QUENBY_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv) {
#ifndef QUENBY_TEST_ON_X
  qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  QTemporaryDir home;
  if (!home.isValid()) {
    fprintf(stderr, "cannot create a temporary data folder\n");
    return 2;
  }
  qputenv("QUENBY_HOME", home.path().toLocal8Bit());
  TestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
