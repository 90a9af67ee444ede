// The modem line's reading of what a modem sends: any bytes, in any batches, in each state of
// the line, are read without fault and never held beyond an answer's length; a line the line
// counts as a dialled call always has carrier, and the result words and answer texts keep
// their promises.

#include <QCoreApplication>

#include "wire/modem/modemline.h"
#include "wire/port/linkport.h"
#include "fuzzcheck.h"
#include "fuzzport.h"

namespace {

LinkPortSettings lineAt(const QString& device) {
  LinkPortSettings settings;
  settings.device = device;
  settings.baudRate = 2400;
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzApplication();
  if (size < 2) return 0;
  SilentPort port;
  port.setSettings(lineAt("fuzz"));
  ModemLine line(&port);
  line.InitCommand.clear();
  // The state the bytes find the line in: idle with a command waiting, dialling, or in a call.
  switch (data[0] % 3) {
    case 0:
      port.open();
      line.SendCommand("AT&C1");
      break;
    case 1:
      line.Dial("1");
      break;
    default:
      line.Dial("1");
      port.deliver("\r\nCONNECT 2400\r\n");
      FUZZ_CHECK(line.Connected() && line.Carrier(), "a CONNECT answers the dial");
      break;
  }
  const std::size_t batch = 1 + data[1] % 32;
  const QByteArray bytes = fuzzBytes(data + 2, size - 2);
  for (qsizetype at = 0; at < bytes.size(); at += static_cast<qsizetype>(batch)) {
    port.deliver(bytes.mid(at, static_cast<qsizetype>(batch)));
    FUZZ_CHECK(!line.Connected() || line.Carrier(), "a dialled call has carrier");
    FUZZ_CHECK(line.Speed() >= 0, "a speed is never negative");
    FUZZ_CHECK(line.HeldBytes() <= 512, "the line holds more than an answer's length");
  }
  const QString text = QString::fromLatin1(bytes);
  const ModemResultLine result = ParseModemResult(text);
  FUZZ_CHECK(result.speed == 0 || result.result == ModemResult::Connect,
             "only a CONNECT names a speed");
  const QString answer = ModemText(text);
  FUZZ_CHECK(answer.isEmpty() || (answer.front().unicode() > u' ' && answer.back().unicode() > u' '),
             "answer texts are trimmed");
  return 0;
}
