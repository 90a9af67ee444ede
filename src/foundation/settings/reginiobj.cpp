#include "foundation/settings/reginiobj.h"

#include <QSettings>
#include <QStringList>
#include <memory>

#include "foundation/settings/datafolder.h"

#include <sys/stat.h>

#include <QFile>
#include <QHash>
#include <QList>
#include <mutex>
#include <optional>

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

// The files the store reads, first to last: with a data folder of its own, its one file;
// else the user's file, the user's file of every program of the maker, and the same two of
// the system, as the native store falls back from one to the next.
QStringList storeFiles() {
  if (!qEnvironmentVariable("QUENBY_HOME").isEmpty())
    return {QuenbyDataFolder() + QStringLiteral("/Mavro/Lumbra.conf")};
  static const QStringList native = [] {
    QStringList files;
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
      for (const QString& program : {QStringLiteral("Lumbra"), QString()})
        files << QSettings(QSettings::NativeFormat, scope, QStringLiteral("Mavro"), program).fileName();
    return files;
  }();
  return native;
}

// What tells one state of a file from another: absent, or its identity, size and times.
struct FileState {
  bool present = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  explicit FileState(const QString& name) {
    struct stat info {};
    if (::stat(QFile::encodeName(name).constData(), &info) != 0) return;
    present = true;
    device = info.st_dev;
    inode = info.st_ino;
    size = info.st_size;
    modified = info.st_mtim;
    changed = info.st_ctim;
  }
  bool operator==(const FileState& other) const {
    return present == other.present && device == other.device && inode == other.inode &&
           size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec && changed.tv_sec == other.changed.tv_sec &&
           changed.tv_nsec == other.changed.tv_nsec;
  }
};

// The value stored under `name`; none where the store has none or cannot be read.
std::optional<QString> storedText(const QString& name) {
  const auto store = openStore();
  if (store->status() != QSettings::NoError) return std::nullopt;
  const QVariant value = store->value(name);
  if (!value.isValid()) return std::nullopt;
  // A hand-edited value with unquoted commas comes back as a list; it is still one text.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(", ");
  return value.toString();
}

}  // namespace

// The values read from the store while its files stayed as they were. Opening the store
// for every read looked for its files several times over; one look at each tells whether
// what was read still holds.
class TRegIniObj::ReadValues {
 public:
  std::optional<QString> text(const QString& name) {
    const std::lock_guard<std::mutex> guard(lock_);
    ++looks_;
    const QStringList files = storeFiles();
    QList<FileState> states;
    for (const QString& file : files) states.append(FileState(file));
    if (files != files_ || states != states_) {
      values_.clear();
      files_ = files;
      states_ = states;
    }
    auto found = values_.constFind(name);
    if (found == values_.cend()) found = values_.insert(name, storedText(name));
    return *found;
  }
  // After a write: whatever was read is read again.
  void forget() {
    const std::lock_guard<std::mutex> guard(lock_);
    values_.clear();
    files_.clear();
  }
  quint64 looks() {
    const std::lock_guard<std::mutex> guard(lock_);
    return looks_;
  }

 private:
  std::mutex lock_;
  quint64 looks_ = 0;
  QStringList files_;
  QList<FileState> states_;
  QHash<QString, std::optional<QString>> values_;
};

TRegIniObj::TRegIniObj() : read_(std::make_unique<ReadValues>()) {}
TRegIniObj::~TRegIniObj() = default;

QString TRegIniObj::readText(const QString& name, const QString& def) const {
  return read_->text(name).value_or(def);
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
  read_->forget();
  ++writes_;
}

quint64 TRegIniObj::StoreLooks() const { return read_->looks(); }

QString TRegIniObj::FileName() const { return openStore()->fileName(); }

QString TRegIniObj::LastUser() const { return readText(QStringLiteral("LastUser"), {}); }
void TRegIniObj::SetLastUser(const QString& value) { writeText(QStringLiteral("LastUser"), value); }

QString TRegIniObj::FirmwarePath() const {
  return readText(QStringLiteral("FirmwarePath"), QuenbyDataFolder() + QStringLiteral("/Firmware"));
}
void TRegIniObj::SetFirmwarePath(const QString& value) {
  writeText(QStringLiteral("FirmwarePath"), value);
}
QString TRegIniObj::ReportExportPath() const {
  return readText(QStringLiteral("ReportExportPath"), {});
}
void TRegIniObj::SetReportExportPath(const QString& value) {
  writeText(QStringLiteral("ReportExportPath"), value);
}

namespace {
QString serialDeviceKey(TSerialPortUse use) {
  switch (use) {
    case TSerialPortUse::Conventional: return QStringLiteral("ConventionalSerialDevice");
    case TSerialPortUse::ConventionalModem: return QStringLiteral("ConventionalModemDevice");
    case TSerialPortUse::VexoComPort: return QStringLiteral("VexoSerialDevice");
    case TSerialPortUse::VexoModem: return QStringLiteral("VexoModemDevice");
  }
  return {};
}
}  // namespace

QString TRegIniObj::SerialDevice(TSerialPortUse use) const {
  return readText(serialDeviceKey(use), {}).trimmed();
}
void TRegIniObj::SetSerialDevice(TSerialPortUse use, const QString& device) {
  writeText(serialDeviceKey(use), device.trimmed());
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
