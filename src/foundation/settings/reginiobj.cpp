#include "foundation/settings/reginiobj.h"

#include <QSettings>
#include <QStringList>
#include <memory>

#include "foundation/settings/datafolder.h"

namespace {

const QString kSection = QStringLiteral("Settings");

std::unique_ptr<QSettings> openStore() {
  std::unique_ptr<QSettings> settings;
  const QString home = qEnvironmentVariable("QUENBY_HOME");
  if (!home.isEmpty())
    settings = std::make_unique<QSettings>(
        QuenbyDataFolder() + QStringLiteral("/Mavro/Lumbra.conf"), QSettings::IniFormat);
  else
    settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("Mavro"), QStringLiteral("Lumbra"));
  settings->beginGroup(kSection);
  return settings;
}

}  // namespace

QString TRegIniObj::readText(const QString& name, const QString& def) const {
  const auto store = openStore();
  if (store->status() != QSettings::NoError) return def;
  const QVariant value = store->value(name);
  if (!value.isValid()) return def;
  // A hand-edited value with unquoted commas comes back as a list; it is still one text.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(", ");
  return value.toString();
}

int TRegIniObj::readInteger(const QString& name, int def) const {
  bool ok = false;
  const int value = readText(name, QString()).trimmed().toInt(&ok);
  return ok ? value : def;
}

bool TRegIniObj::readBool(const QString& name, bool def) const {
  return readInteger(name, def ? 1 : 0) != 0;
}

void TRegIniObj::writeText(const QString& name, const QString& value) {
  const auto store = openStore();
  if (store->status() != QSettings::NoError) return;
  store->setValue(name, value);
  store->sync();
}

QString TRegIniObj::FileName() const { return openStore()->fileName(); }

QString TRegIniObj::LastUser() const { return readText(QStringLiteral("LastUser"), {}); }
void TRegIniObj::SetLastUser(const QString& value) { writeText(QStringLiteral("LastUser"), value); }

QString TRegIniObj::FirmwarePath() const {
  return readText(QStringLiteral("FirmwarePath"), QuenbyDataFolder() + QStringLiteral("/Firmware"));
}
void TRegIniObj::SetFirmwarePath(const QString& value) {
  writeText(QStringLiteral("FirmwarePath"), value);
}

#define QUENBY_SETTING(Name, Type, read, def, toText)                        \
  Type TRegIniObj::Name() const { return read(QStringLiteral(#Name), def); } \
  void TRegIniObj::Set##Name(Type value) { writeText(QStringLiteral(#Name), toText); }

QUENBY_SETTING(Debug, bool, readBool, false, QString::number(value ? 1 : 0))
QUENBY_SETTING(DisplayPacket, bool, readBool, false, QString::number(value ? 1 : 0))
QUENBY_SETTING(Firmware, bool, readBool, false, QString::number(value ? 1 : 0))
QUENBY_SETTING(Diagnostics, bool, readBool, false, QString::number(value ? 1 : 0))
QUENBY_SETTING(HelpLinks, bool, readBool, false, QString::number(value ? 1 : 0))
QUENBY_SETTING(Training, bool, readBool, false, QString::number(value ? 1 : 0))
QUENBY_SETTING(TftpPort, int, readInteger, 69, QString::number(value))
QUENBY_SETTING(LastSelCorr, int, readInteger, 0, QString::number(value))
QUENBY_SETTING(LastSelZone, int, readInteger, 0, QString::number(value))
QUENBY_SETTING(LastSelUserKey, int, readInteger, 0, QString::number(value))

#undef QUENBY_SETTING

TRegIniObj& RegIniObj() {
  static TRegIniObj instance;
  return instance;
}
