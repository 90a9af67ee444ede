// Runs the addressable-panel simulator: prints "tcp <port>" and "pty <path>", then answers
// until it is stopped. The options choose the panel it plays (see --help). With "--modem"
// the panel sits behind a simulated modem instead: "modem <path>" is the modem's line;
// "--callback" makes the panel call back instead of opening a session.
#include <QCoreApplication>
#include <QTextStream>

#include "sim/modemsimulator.h"
#include "sim/vexosimoptions.h"
#include "sim/vexosimulator.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  VexoSimulator simulator;
  const VexoSimOptions options = ParseVexoSimOptions(app.arguments(), simulator.panel);
  QTextStream out(stdout);
  if (options.help) {
    out << options.usage;
    return 0;
  }
  if (!options.error.isEmpty()) {
    QTextStream(stderr) << options.error << "\n\n" << options.usage;
    return 2;
  }
  if (options.modem) {
    auto* modem = new ModemSimulator(&app);
    const QString path = modem->openPty();
    if (path.isEmpty()) {
      QTextStream(stderr) << "cannot open a pseudo-terminal\n";
      return 1;
    }
    modem->callBack = simulator.panel.callBack = options.callBack;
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
