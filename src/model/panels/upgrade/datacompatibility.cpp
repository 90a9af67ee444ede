#include "model/panels/upgrade/datacompatibility.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <iterator>

#include "documents/vexo/vexopanelextension.h"
#include "foundation/common/globals.h"
#include "foundation/files/filewriters.h"
#include "foundation/files/savefile.h"
#include "foundation/quenbyerror.h"
#include "model/panels/upgrade/vexoconverters.h"

namespace {

// The four documents of one layout, in the order every step converts them.
constexpr const char* kPanelDocuments[] = {".XML", ".ACT", ".AMP", ".DIA"};
// Every file a step may change or create.
constexpr const char* kTouchedFiles[] = {".XML", ".ACT", ".AMP", ".DIA", ".EXT", ".DLS"};

int dataVersion(const vexodoc::TXMLVexoPanelType& panel) {
  const QString text = panel.Get_CUDBVersion();
  bool ok = false;
  const int version = text.trimmed().toInt(&ok);
  if (!ok) {
    throw QuenbyError(QStringLiteral("'%1' is not a valid integer value (CUDBVersion of %2)")
                          .arg(text, panel.OwnerDocument().fileName()));
  }
  return version;
}

// The backup folder's name starts so, and its mark of completeness and of a file that was
// missing are named so.
constexpr char kBackupPrefix[] = ".upgrade-";
constexpr char kCompleteMark[] = "backup-complete";
constexpr char kMissingMark[] = ".missing";

// The whole content of a file; false with the system's reason when it cannot be read.
bool readWhole(const QString& file, QByteArray& bytes, QString& reason) {
  if (QFileInfo(file).isDir()) {
    reason = qt_error_string(EISDIR);
    return false;
  }
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) {
    reason = in.errorString();
    return false;
  }
  bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) {
    reason = in.errorString();
    return false;
  }
  return true;
}

// Removes a backup folder, its mark of completeness first: a folder a kill leaves half
// removed is then no backup any more.
void removeBackupFolder(const QString& folder) {
  QFile::remove(folder + QLatin1String(kCompleteMark));
  QDir(folder).removeRecursively();
}

QString errorText(const std::exception& error) {
  if (const auto* quenby = dynamic_cast<const QuenbyError*>(&error)) return quenby->text();
  return QString::fromLocal8Bit(error.what());
}

}  // namespace

void TPanelDataCompatibilityItem::finish() const {
  fXMLVexoPanel.Set_CUDBVersion(QString::number(ToVersion()));
  fXMLVexoPanel.Refresh();
  fXMLVexoPanel.OwnerDocument().saveToFile();
}

TDataCompatibility::TDataCompatibility(const QString& aProjectPath, const QString& aPanelName)
    : fProjectPath(aProjectPath), fPanelName(aPanelName) {}

TDataCompatibility::TDataCompatibility(const QString& aProjectPath)
    : fProjectPath(aProjectPath) {}

TDataCompatibility::~TDataCompatibility() {
  if (!fKeepBackups) DeleteBackupFiles();
}

void TDataCompatibility::SetCompletePanelName(const QString& value) {
  const int slash = value.lastIndexOf(u'/');
  fProjectPath = value.left(slash + 1);
  fPanelName = value.mid(slash + 1);
}

QString TDataCompatibility::PanelFile(const char* extension) const {
  return CompletePanelName() + QLatin1String(extension);
}

int TDataCompatibility::CUDBVersion() const {
  // Only the roots are read: every open asks, and most find nothing to upgrade.
  int lowest = dataVersion(vexodoc::LoadVexoPanelRoot(PanelFile(".XML")));
  for (const char* extension : kPanelDocuments) {
    const QString file = PanelFile(extension);
    if (QLatin1String(extension) == QLatin1String(".XML") || !QFileInfo::exists(file)) continue;
    lowest = std::min(lowest, dataVersion(vexodoc::LoadVexoPanelRoot(file)));
  }
  return lowest;
}

bool TDataCompatibility::PanelXmlIsUpdated() const {
  return vexodoc::PanelXmlIsUpdated(vexodoc::LoadVexoPanel(PanelFile(".XML")));
}

bool TDataCompatibility::VexoExtended() const {
  const QString text = vexodoc::LoadVexoPanel(PanelFile(".XML")).Get_VexoExtended().trimmed();
  if (text.isEmpty()) return false;
  if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const int number = text.toInt(&ok);
  if (!ok) throw QuenbyError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
  return number != 0;
}

void TDataCompatibility::BackupFiles() {
  DeleteBackupFiles();
  // A folder made with a name of its own: no file or folder of the user's can be in the way,
  // and nothing of the user's is ever restored over or deleted.
  QTemporaryDir folder(fProjectPath + QLatin1String(kBackupPrefix) + QStringLiteral("XXXXXX"));
  if (!folder.isValid()) {
    throw QuenbyError(QStringLiteral("Cannot back up the panel files in %1: %2")
                          .arg(fProjectPath, folder.errorString()));
  }
  folder.setAutoRemove(false);
  fBackupFolder = folder.path() + u'/';
  const auto fail = [this](const QString& file, const QString& reason) {
    DeleteBackupFiles();
    throw QuenbyError(QStringLiteral("Cannot back up %1: %2").arg(file, reason));
  };
  for (const char* extension : kTouchedFiles) {
    const QString file = PanelFile(extension);
    const QString copy = fBackupFolder + fPanelName + QLatin1String(extension);
    if (!QFileInfo::exists(file)) {
      if (const QString reason = SaveFileReplacing(copy + QLatin1String(kMissingMark), {});
          !reason.isEmpty())
        fail(file, reason);
      continue;
    }
    QByteArray bytes;
    QString reason;
    if (!readWhole(file, bytes, reason)) fail(file, reason);
    reason = SaveFileReplacing(copy, bytes);
    if (!reason.isEmpty()) fail(file, reason);
  }
  if (const QString reason = SaveFileReplacing(fBackupFolder + QLatin1String(kCompleteMark), {});
      !reason.isEmpty())
    fail(fBackupFolder, reason);
}

QStringList TDataCompatibility::restoreFrom(const QString& backupFolder) const {
  QStringList failures;
  for (const char* extension : kTouchedFiles) {
    const QString file = PanelFile(extension);
    const QString copy = backupFolder + fPanelName + QLatin1String(extension);
    if (QFileInfo::exists(copy)) {
      QByteArray saved;
      QString reason;
      if (!readWhole(copy, saved, reason)) {
        failures << file + QStringLiteral(": ") + reason;
        continue;
      }
      // A file that never changed is left alone: nothing to write, nothing to fail.
      QByteArray now;
      QString unreadable;
      if (QFileInfo(file).isFile() && readWhole(file, now, unreadable) && now == saved) continue;
      reason = SaveFileReplacing(file, saved);
      if (!reason.isEmpty()) failures << file + QStringLiteral(": ") + reason;
    } else if (QFileInfo::exists(copy + QLatin1String(kMissingMark)) && QFileInfo::exists(file)) {
      QFile made(file);
      if (!made.remove()) failures << file + QStringLiteral(": ") + made.errorString();
    }
  }
  return failures;
}

bool TDataCompatibility::Rollback() {
  fRollbackFailures = fBackupFolder.isEmpty() ? QStringList() : restoreFrom(fBackupFolder);
  if (!fRollbackFailures.isEmpty()) fKeepBackups = true;
  return fRollbackFailures.isEmpty();
}

void TDataCompatibility::DeleteBackupFiles() {
  if (!fBackupFolder.isEmpty()) removeBackupFolder(fBackupFolder);
  fBackupFolder.clear();
  fKeepBackups = false;
}

void TDataCompatibility::RecoverInterruptedUpgrade() {
  const QDir project(fProjectPath);
  // Looked for by their prefix as the folder is read: every open of a panel comes here, and
  // a name filter, or Qt's iterator at all, costs more than reading the few entries of a
  // project folder.
  QStringList folders;
  if (DIR* dir = ::opendir(QFile::encodeName(project.path()).constData())) {
    while (const dirent* entry = ::readdir(dir)) {
      // In any case of letters, as the listing by pattern matched it.
      if (::strncasecmp(entry->d_name, kBackupPrefix, std::size(kBackupPrefix) - 1) != 0)
        continue;
      const QString name = QFile::decodeName(entry->d_name);
      // A folder, or a link to one, as the folder listing took it.
      bool folder = entry->d_type == DT_DIR;
      if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
        struct stat status {};
        folder = ::stat(QFile::encodeName(project.filePath(name)).constData(), &status) == 0 &&
                 S_ISDIR(status.st_mode);
      }
      if (folder) folders << name;
    }
    ::closedir(dir);
  }
  std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  for (const QString& name : folders) {
    const QString folder = project.filePath(name) + u'/';
    if (folder == fBackupFolder) continue;
    // A backup killed before it was complete: no step ran, the files are as they were.
    if (!QFileInfo::exists(folder + QLatin1String(kCompleteMark))) {
      QDir(folder).removeRecursively();
      continue;
    }
    // Another panel's backup waits for that panel's next upgrade.
    if (!QFileInfo::exists(folder + fPanelName + QStringLiteral(".XML"))) continue;
    const QStringList failures = restoreFrom(folder);
    if (!failures.isEmpty()) {
      throw QuenbyError(QStringLiteral("An interrupted upgrade left the files of %1 half "
                                       "converted, and they cannot be put back from %2:\r\n")
                            .arg(fPanelName, folder) +
                        failures.join(QStringLiteral("\r\n")));
    }
    removeBackupFolder(folder);
  }
}

void TDataCompatibility::executePanelStep(
    std::unique_ptr<TPanelDataCompatibilityItem> aPanelDataCompatibilityItem) {
  TPanelDataCompatibilityItem& item = *aPanelDataCompatibilityItem;
  item.fOwner = this;
  fCompatibilityItem = &item;
  struct Reset {
    TDataCompatibility* driver;
    ~Reset() {
      TestFrequencyDefaulted = false;
      driver->fCompatibilityItem = nullptr;
    }
  } reset{this};
  try {
    for (const char* extension : kPanelDocuments) {
      const bool own = QLatin1String(extension) == QLatin1String(".XML");
      const QString file = PanelFile(extension);
      // The panel's own file must be there; a companion that is not is made later, from
      // the converted panel, by whoever needs it.
      if (!own && !QFileInfo::exists(file)) continue;
      item.fXMLVexoPanel = vexodoc::LoadVexoPanel(file);
      // A document that already had this step (a companion written by a newer program, or
      // left from a run that converted it) must not get its rows a second time.
      if (dataVersion(item.fXMLVexoPanel) >= item.ToVersion()) continue;
      TestFrequencyDefaulted = own;
      item.Execute();
      TestFrequencyDefaulted = false;
    }
  } catch (const std::exception& error) {
    throw QuenbyError(errorText(error));
  }
}

void TDataCompatibility::executeStep(
    std::unique_ptr<TDataCompatibilityItem> aDataCompatibilityItem) {
  aDataCompatibilityItem->fOwner = this;
  fCompatibilityItem = aDataCompatibilityItem.get();
  try {
    aDataCompatibilityItem->Execute();
  } catch (const std::exception& error) {
    fCompatibilityItem = nullptr;
    throw QuenbyError(errorText(error));
  }
  fCompatibilityItem = nullptr;
}

void TDataCompatibility::Upgrade() {
  RecoverInterruptedUpgrade();
  // Every document counts: a companion behind the .XML is brought up from its own version.
  if (CUDBVersion() >= QString::fromLatin1(vexodoc::kCurrentDataVersion).toInt()) return;
  BackupFiles();
  try {
    if (CUDBVersion() == 1) {
      Execute(std::make_unique<TVexo1ToVexo2>());
      const QString extension = PanelFile(".EXT");
      WriteFileIfMissing(extension, vexoextdoc::NewVexoPanelExtensionDocument());
    }
    if (CUDBVersion() == 2) Execute(std::make_unique<TVexo2ToVexo3>());
    if (CUDBVersion() == 3) Execute(std::make_unique<TVexo3ToVexo4>());
    if (CUDBVersion() <= 5) Execute(std::make_unique<TVexoToVexoExtended>());
    if (CUDBVersion() == 6) Execute(std::make_unique<TVexo6ToVexo7>());
    if (CUDBVersion() == 7) Execute(std::make_unique<TVexo7ToVexo8>());
  } catch (const std::exception& error) {
    const QString text = errorText(error);
    if (!Rollback()) {
      throw QuenbyError(text + QStringLiteral("\r\nThe panel files could not all be restored; "
                                              "their copies are kept in ") +
                        fBackupFolder + QStringLiteral(":\r\n") +
                        fRollbackFailures.join(QStringLiteral("\r\n")));
    }
    DeleteBackupFiles();
    throw QuenbyError(text);
  }
  DeleteBackupFiles();
}

void UpgradePanelDataVersion(const QString& aProjectPath, const QString& aPanelName) {
  TDataCompatibility(aProjectPath, aPanelName).Upgrade();
}
