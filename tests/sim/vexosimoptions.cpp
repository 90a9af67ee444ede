/*
 * Turns the program's arguments into settings on the panel and flags for the caller. Each value is
 * checked before it reaches the panel, and the first bad one ends the work with an error text;
 * settings applied before it stay on the panel.
 */
#include "sim/vexosimoptions.h"

#include <QCommandLineParser>

#include "sim/vexosimpanel.h"

namespace {

// A whole number within [low, high] from an option's text.
bool numberIn(const QString& text, int low, int high, int* value) {
  // The value is overwritten even on failure (0 for text that is no number), so callers use it
  // only after true.
  bool ok = false;
  *value = text.toInt(&ok);
  return ok && *value >= low && *value <= high;
}

bool allDigits(const QString& text) {
  // Empty text passes, which lets an empty password through.
  for (const QChar c : text)
    if (!c.isDigit()) return false;
  return true;
}

}  // namespace

VexoSimOptions ParseVexoSimOptions(const QStringList& arguments, VexoSimPanel& panel) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Plays an addressable fire alarm panel for tests: it answers on 127.0.0.1 over TCP "
      "(\"tcp <port>\" is printed) and on a pseudo-terminal (\"pty <path>\"), or behind a "
      "simulated modem with --modem (\"modem <path>\"), until it is stopped.");
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption model(
      "model", "The panel model played: " + VexoSimPanel::modelNames().join(", ") +
                   " (default Pelm500).",
      "name");
  const QCommandLineOption brand(
      "brand", "The brand code the status reply gives, 0-255 (default: the model's own).",
      "code");
  const QCommandLineOption loops(
      "loops", "The loops the panel record says the panel has, 1-4 (default 1).", "count");
  const QCommandLineOption version("db-version",
                                   "The panel's database version, 0-255 (default 18).", "number");
  const QCommandLineOption password(
      "password", "The password a session must give, up to 8 digits (default none).", "digits");
  const QCommandLineOption modem("modem", "Serve behind a simulated modem.");
  const QCommandLineOption callBack("callback", "With --modem: the panel calls back.");
  parser.addOptions({model, brand, loops, version, password, modem, callBack});

  VexoSimOptions options;
  // Filled before parsing, so the caller can print the usage beside any error.
  options.usage = parser.helpText();
  // Unlike process(), parse() neither prints nor exits: errors and the help flag go back to the
  // caller.
  if (!parser.parse(arguments)) {
    options.error = parser.errorText();
    return options;
  }
  options.help = parser.isSet(help);
  options.modem = parser.isSet(modem);
  options.callBack = parser.isSet(callBack);
  if (!parser.positionalArguments().isEmpty()) {
    options.error = "Unexpected argument: " + parser.positionalArguments().first();
    return options;
  }
  // The model comes before the brand because setModel sets both: "--model Tarn64 --brand 7" ends
  // with brand 7, not the model's 3.
  if (parser.isSet(model) && !panel.setModel(parser.value(model))) {
    options.error = "Unknown model: " + parser.value(model);
    return options;
  }
  int number = 0;
  if (parser.isSet(brand)) {
    if (!numberIn(parser.value(brand), 0, 255, &number)) {
      options.error = "The brand is a code from 0 to 255: " + parser.value(brand);
      return options;
    }
    panel.brand = static_cast<quint8>(number);
  }
  // The version must be set before setLoops, which reads it: with version 17 and two loops it also
  // sets bit 3 of statusBytes[7], which it leaves alone from 18 on.
  if (parser.isSet(version)) {
    if (!numberIn(parser.value(version), 0, 255, &number)) {
      options.error = "The database version is a number from 0 to 255: " + parser.value(version);
      return options;
    }
    panel.dbVersion = static_cast<quint8>(number);
  }
  if (parser.isSet(loops)) {
    if (!numberIn(parser.value(loops), 1, 4, &number)) {
      options.error = "The panel has 1 to 4 loops: " + parser.value(loops);
      return options;
    }
    panel.setLoops(number);
  }
  if (parser.isSet(password)) {
    const QString digits = parser.value(password);
    // Checked here because setPassword would quietly cut longer text to eight characters and store
    // 0 for a character that is no digit. Shorter text is padded there: "12" becomes "12000000",
    // first byte 0x21.
    if (digits.size() > 8 || !allDigits(digits)) {
      options.error = "The password is up to 8 digits: " + digits;
      return options;
    }
    panel.setPassword(digits);
  }
  return options;
}
