#include "model/properties/conv/propcomport.h"

#include "foundation/settings/datafolder.h"

namespace {
const QString kSection = QStringLiteral("Communication");
}

TPropComPort::TPropComPort(QObject* owner)
    : TPropBase(owner),
      ZorvikIni(std::make_unique<TIniFile>(QuenbyDataFolder() + QStringLiteral("/Zorvik.INI"))) {
  fComPort = TComPort::COM1;
}

TPropComPort::~TPropComPort() = default;

QUENBY_PROPERTY_META(TPropComPort, meta) {}

TIniFile& TPropComPort::file() {
  // Other objects (the link's own settings, the Settings dialog's) write the same file: each
  // read and write starts from what the file holds now, never from an older copy.
  ZorvikIni = std::make_unique<TIniFile>(ZorvikIni->FileName());
  return *ZorvikIni;
}

TNoYes TPropComPort::readNoYes(const char* key, TNoYes& field) {
  // Only "No" (any letter case) is No; a missing key reads as "No", any other text, even an
  // empty one, as Yes.
  const QString text =
      file().ReadString(kSection, QString::fromLatin1(key), QStringLiteral("No"));
  field = text.toUpper() == QStringLiteral("NO") ? TNoYes::No : TNoYes::Yes;
  return field;
}

void TPropComPort::writeText(const char* key, const QString& value) {
  TIniFile& ini = file();
  ini.WriteString(kSection, QString::fromLatin1(key), value);
  ini.UpdateFile();
}

TNoYes TPropComPort::UseComPort() { return readNoYes("UseComport", fUseComPort); }
TNoYes TPropComPort::UseNetwork() { return readNoYes("UseNetwork", fUseNetwork); }

void TPropComPort::setUseComPort(TNoYes value) {
  fUseComPort = value;
  writeText("UseComport", enumToStr(value));
}

void TPropComPort::setUseNetwork(TNoYes value) {
  fUseNetwork = value;
  writeText("UseNetwork", enumToStr(value));
}

TComPort TPropComPort::ComPort() {
  // Only the first character after "COM" counts ("COM12" is COM1). A text without a digit
  // 1 to 8 there reads as COM1 rather than failing.
  const QString text =
      file().ReadString(kSection, QStringLiteral("ComPort"), QStringLiteral("COM1"));
  const int digit = text.size() >= 4 ? text.at(3).digitValue() : -1;
  fComPort = digit >= 1 && digit <= 8 ? static_cast<TComPort>(digit - 1) : TComPort::COM1;
  return fComPort;
}

void TPropComPort::setComPort(TComPort value) {
  fComPort = value;
  writeText("ComPort", QStringLiteral("COM") + QString::number(static_cast<int>(value) + 1));
}
