// Runs the addressable-panel simulator: prints "tcp <port>" and "pty <path>", then answers
// until it is stopped. The expected password is that of an empty panel password.
#include <QCoreApplication>
#include <QTextStream>

#include "sim/vexosimulator.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  VexoSimulator simulator;
  QTextStream out(stdout);
  const quint16 port = simulator.listenTcp();
  if (port == 0) {
    QTextStream(stderr) << "cannot listen on 127.0.0.1\n";
    return 1;
  }
  out << "tcp " << port << Qt::endl;
  const QString pty = simulator.openPty();
  if (!pty.isEmpty()) out << "pty " << pty << Qt::endl;
  return app.exec();
}
