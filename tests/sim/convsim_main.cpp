// Runs the conventional-panel simulator on a pseudo-terminal: prints "pty <path>", then
// answers until it is stopped. It plays a Brell 302 whose passcode is empty and whose
// program jumper is in. With "--modem" the panel sits behind a simulated modem instead and
// "modem <path>" is printed; "--callback" makes the panel call back.
#include <QCoreApplication>
#include <QTextStream>

#include "sim/convsimulator.h"
#include "sim/modemsimulator.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  ConvSimulator simulator;
  if (args.contains("--modem")) {
    auto* modem = new ModemSimulator(&app);
    const QString path = modem->openPty();
    if (path.isEmpty()) {
      QTextStream(stderr) << "cannot open a pseudo-terminal\n";
      return 1;
    }
    modem->callBack = simulator.panel.callBack = args.contains("--callback");
    modem->connectPanel(simulator);
    QTextStream(stdout) << "modem " << path << Qt::endl;
    return app.exec();
  }
  const QString pty = simulator.openPty();
  if (pty.isEmpty()) {
    QTextStream(stderr) << "cannot open a pseudo-terminal\n";
    return 1;
  }
  QTextStream(stdout) << "pty " << pty << Qt::endl;
  return app.exec();
}
