#include <QApplication>
#include <QMainWindow>

#include "quenby_version.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quenby");
  QApplication::setApplicationVersion(QUENBY_VERSION);

  QMainWindow window;
  window.setWindowTitle("Quenby");
  window.resize(1024, 720);
  window.show();
  return app.exec();
}
