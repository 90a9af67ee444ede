// Runs the conventional-panel simulator on a pseudo-terminal: prints "pty <path>", then
// answers until it is stopped; "--modem" puts the panel behind a simulated modem and prints
// "modem <path>" instead. The options choose the model played, its passcode, its stored
// history and how slowly it answers; "--help" lists them.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

#include "sim/convsimulator.h"
#include "sim/modemsimulator.h"

namespace {

// Bad arguments end the program with exit code 2, while a pseudo-terminal that cannot be opened
// gives 1, so a calling script can tell the two apart. Returning the code lets main write the
// message and leave in one statement.
int fail(const QString& text) {
  QTextStream(stderr) << "convsim: " << text << Qt::endl;
  return 2;
}

// A whole number of at least 0 from an option, or -1.
int count(const QString& text) {
  // toInt gives 0 for text that is no number, so ok is what tells "abc" from "0". Both "abc" and
  // "-5" come out as -1, and callers need only test for a negative value.
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok && value >= 0 ? value : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("convsim"));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "A simulated conventional fire alarm panel for tests: it serves the panel protocol on a\n"
      "pseudo-terminal (\"pty <path>\"), or behind a simulated modem (\"modem <path>\"), until\n"
      "it is stopped. The program jumper is in."));
  parser.addHelpOption();
  const QCommandLineOption model(
      QStringLiteral("model"),
      QStringLiteral("The model played, one of: %1 (default Brell302).")
          .arg(ConvSimPanel::modelNames().join(QStringLiteral(", "))),
      QStringLiteral("name"), QStringLiteral("Brell302"));
  const QCommandLineOption passcode(
      QStringLiteral("passcode"),
      QStringLiteral("The passcode the panel accepts, up to 8 digits (default none, which the "
                     "panel holds as 00000000)."),
      QStringLiteral("digits"), QString());
  const QCommandLineOption history(QStringLiteral("history"),
                                   QStringLiteral("Event-history records stored (default 0)."),
                                   QStringLiteral("count"), QStringLiteral("0"));
  const QCommandLineOption byteDelay(
      QStringLiteral("byte-delay"),
      QStringLiteral("Milliseconds between two bytes of a reply (default 0)."),
      QStringLiteral("ms"), QStringLiteral("0"));
  const QCommandLineOption modem(QStringLiteral("modem"),
                                 QStringLiteral("Serve the panel behind a simulated modem."));
  const QCommandLineOption guardTime(
      QStringLiteral("guard-time"),
      QStringLiteral("The modem's escape guard time in milliseconds (default 1000)."),
      QStringLiteral("ms"), QStringLiteral("1000"));
  const QCommandLineOption callBack(
      QStringLiteral("callback"),
      QStringLiteral("With --modem: the panel calls back instead of opening the session."));
  parser.addOptions({model, passcode, history, byteDelay, modem, guardTime, callBack});
  // process ends the program itself for --help and for an unknown option, so the code below runs
  // only with options that parsed.
  parser.process(app);
  if (!parser.positionalArguments().isEmpty())
    return fail(QStringLiteral("unexpected argument \"%1\"; see --help")
                    .arg(parser.positionalArguments().first()));

  ConvSimulator simulator;
  if (!simulator.panel.setModel(parser.value(model)))
    return fail(QStringLiteral("unknown model \"%1\"; the models are %2")
                    .arg(parser.value(model), ConvSimPanel::modelNames().join(QStringLiteral(", "))));
  const QString code = parser.value(passcode);
  // The empty default passes as well, and \z, unlike $, does not let a trailing newline through.
  // "12345678" is accepted; "123456789" and "12A4" are refused. The limit matters because
  // setPasscode pads short text but does not cut long text.
  if (!QRegularExpression(QStringLiteral("\\A[0-9]{0,8}\\z")).match(code).hasMatch())
    return fail(QStringLiteral("the passcode \"%1\" is not up to 8 digits").arg(code));
  simulator.panel.setPasscode(code.toLatin1().constData());
  const int records = count(parser.value(history));
  // The history request and its reply carry a record offset in one byte, so 255 is the largest
  // count whose end can still be expressed. The test for a negative value catches text that count
  // turned down.
  if (records < 0 || records > 255)
    return fail(QStringLiteral("the history count \"%1\" is not 0 to 255").arg(parser.value(history)));
  simulator.panel.fillHistory(records);
  simulator.byteDelayMs = count(parser.value(byteDelay));
  if (simulator.byteDelayMs < 0)
    return fail(QStringLiteral("the byte delay \"%1\" is not a number of milliseconds")
                    .arg(parser.value(byteDelay)));

  if (parser.isSet(modem)) {
    auto* line = new ModemSimulator(&app);
    // Checked in this branch only, since the guard time has no effect without the modem.
    line->guardTimeMs = count(parser.value(guardTime));
    if (line->guardTimeMs < 0)
      return fail(QStringLiteral("the guard time \"%1\" is not a number of milliseconds")
                      .arg(parser.value(guardTime)));
    const QString path = line->openPty();
    if (path.isEmpty()) {
      QTextStream(stderr) << "cannot open a pseudo-terminal\n";
      return 1;
    }
    // Both sides need the flag: the panel answers Initiate Session with "waiting for callback",
    // and the modem rings once the program has hung up and set it up to answer.
    line->callBack = simulator.panel.callBack = parser.isSet(callBack);
    line->connectPanel(simulator);
    // Qt::endl flushes, so a test reading the path through a pipe gets it before the event loop
    // takes over.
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
