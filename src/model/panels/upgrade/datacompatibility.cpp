#include "model/panels/upgrade/datacompatibility.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
  int lowest = dataVersion(vexodoc::LoadVexoPanel(PanelFile(".XML")));
  for (const char* extension : kPanelDocuments) {
    const QString file = PanelFile(extension);
    if (QLatin1String(extension) == QLatin1String(".XML") || !QFileInfo::exists(file)) continue;
    lowest = std::min(lowest, dataVersion(vexodoc::LoadVexoPanel(file)));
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
  QTemporaryDir folder(fProjectPath + QStringLiteral(".upgrade-XXXXXX"));
  if (!folder.isValid()) {
    throw QuenbyError(QStringLiteral("Cannot back up the panel files in %1: %2")
                          .arg(fProjectPath, folder.errorString()));
  }
  folder.setAutoRemove(false);
  fBackupFolder = folder.path() + u'/';
  for (const char* extension : kTouchedFiles) {
    Backup backup{PanelFile(extension), {}};
    if (QFileInfo::exists(backup.file)) {
      backup.copy = fBackupFolder + fPanelName + QLatin1String(extension);
      QFile source(backup.file);
      if (!source.copy(backup.copy)) {
        const QString reason = source.errorString();
        DeleteBackupFiles();
        throw QuenbyError(
            QStringLiteral("Cannot back up %1: %2").arg(backup.file, reason));
      }
    }
    fBackups.push_back(backup);
  }
}

bool TDataCompatibility::Rollback() {
  bool complete = true;
  for (const Backup& backup : fBackups) {
    if (backup.copy.isEmpty()) {
      if (QFileInfo::exists(backup.file) && !QFile::remove(backup.file)) complete = false;
      continue;
    }
    QFile copy(backup.copy);
    if (!copy.open(QIODevice::ReadOnly)) {
      complete = false;
      continue;
    }
    if (!SaveFileReplacing(backup.file, copy.readAll()).isEmpty()) complete = false;
  }
  if (!complete) fKeepBackups = true;
  return complete;
}

void TDataCompatibility::DeleteBackupFiles() {
  if (!fBackupFolder.isEmpty()) QDir(fBackupFolder).removeRecursively();
  fBackupFolder.clear();
  fBackups.clear();
  fKeepBackups = false;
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
  if (PanelXmlIsUpdated()) return;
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
                        fBackupFolder);
    }
    DeleteBackupFiles();
    throw QuenbyError(text);
  }
  DeleteBackupFiles();
}

void UpgradePanelDataVersion(const QString& aProjectPath, const QString& aPanelName) {
  TDataCompatibility(aProjectPath, aPanelName).Upgrade();
}
