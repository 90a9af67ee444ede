// Runs the addressable-panel simulator: prints "tcp <port>" and "pty <path>", then answers
// until it is stopped. The expected password is that of an empty panel password. With
// "--modem" the panel also sits behind a simulated modem: "modem <path>" is the modem's line;
// "--callback" makes the panel call back instead of opening a session.
#include <QCoreApplication>
#include <QTextStream>

#include "sim/modemsimulator.h"
#include "sim/vexosimulator.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  VexoSimulator simulator;
  QTextStream out(stdout);
  if (args.contains("--modem")) {
    auto* modem = new ModemSimulator(&app);
    const QString path = modem->openPty();
    if (path.isEmpty()) {
      QTextStream(stderr) << "cannot open a pseudo-terminal\n";
      return 1;
    }
    modem->callBack = simulator.panel.callBack = args.contains("--callback");
    modem->connectPanel(simulator);
    out << "modem " << path << Qt::endl;
    return app.exec();
  }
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
