#include <QApplication>
#include <QMainWindow>

#include "foundation/common/globals.h"
#include "foundation/types.h"
#include "quenby_version.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quenby");
  QApplication::setApplicationVersion(QUENBY_VERSION);

  // The product channel follows from the name the program was started under (the link
  // name, not the file it points to).
  CurrentChannel = ExeNameToChannel(QString::fromLocal8Bit(argc > 0 ? argv[0] : ""));
  qInfo("Quenby %s, channel %s", QUENBY_VERSION, qPrintable(enumToStr(CurrentChannel)));

  QMainWindow window;
  window.setWindowTitle("Quenby");
  window.resize(1024, 720);
  window.show();
  return app.exec();
}
