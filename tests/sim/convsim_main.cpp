// Runs the conventional-panel simulator on a pseudo-terminal: prints "pty <path>", then
// answers until it is stopped. It plays a Brell 302 whose passcode is empty and whose
// program jumper is in.
#include <QCoreApplication>
#include <QTextStream>

#include "sim/convsimulator.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ConvSimulator simulator;
  const QString pty = simulator.openPty();
  if (pty.isEmpty()) {
    QTextStream(stderr) << "cannot open a pseudo-terminal\n";
    return 1;
  }
  QTextStream(stdout) << "pty " << pty << Qt::endl;
  return app.exec();
}
