#pragma once

// The upgrade of an addressable panel's files from older data versions.
//
// A panel's configuration lives in four documents of one layout: the project's own (.XML),
// the one read from the panel (.ACT), the mapped one (.AMP) and the diagnostic copy (.DIA).
// Each carries its data version in CUDBVersion. Before a panel is shown, the upgrade brings
// every one of them to the current version, one converter step per version, each document
// from the version it holds. The files a step may change are copied aside first; when a
// step fails every one of them is put back as it was and the error is raised again. An
// upgrade that was killed leaves its copies; the next upgrade of the panel puts the files
// back from them before it starts, so a panel never stays half converted.

#include <QString>
#include <QStringList>
#include <memory>
#include <type_traits>
#include <vector>

#include "documents/vexo/vexopanel.h"

class TDataCompatibility;

// One converter step.
class TDataCompatibilityItem {
 public:
  virtual ~TDataCompatibilityItem() = default;
  virtual void Execute() = 0;

  // The driver running the step; set by the driver before Execute.
  TDataCompatibility* fOwner = nullptr;
};

// A step that rewrites one panel document: the driver binds each of the panel's documents in
// turn and runs Execute, which ends by writing ToVersion into CUDBVersion and saving the
// document to the file it came from.
class TPanelDataCompatibilityItem : public TDataCompatibilityItem {
 public:
  // The data version the step brings a document to.
  virtual int ToVersion() const = 0;

  vexodoc::TXMLVexoPanelType fXMLVexoPanel;

 protected:
  // Writes ToVersion into CUDBVersion and saves the document to its own file.
  void finish() const;
};

class TDataCompatibility {
 public:
  // Binds nothing yet; aProjectPath is the project version folder with its closing "/".
  TDataCompatibility(const QString& aProjectPath, const QString& aPanelName);
  explicit TDataCompatibility(const QString& aProjectPath);
  // Deletes the backup copies this driver made, unless a roll-back could not put every
  // file back (the copies then stay for the user).
  virtual ~TDataCompatibility();

  TDataCompatibility(const TDataCompatibility&) = delete;
  TDataCompatibility& operator=(const TDataCompatibility&) = delete;

  const QString& ProjectPath() const { return fProjectPath; }
  void SetProjectPath(const QString& value) { fProjectPath = value; }
  const QString& PanelName() const { return fPanelName; }
  // The folder followed by the panel's name; writing it splits a full path into both.
  QString CompletePanelName() const { return fProjectPath + fPanelName; }
  void SetCompletePanelName(const QString& value);
  // The panel's file with this extension (".XML", ".ACT", ...).
  QString PanelFile(const char* extension) const;

  // The lowest data version among the panel's documents that exist: the version the next
  // step starts from. A document without CUDBVersion is of version 1; a version that is no
  // number raises. Raises when the .XML cannot be read.
  int CUDBVersion() const;
  // Whether the .XML document is of the current data version.
  bool PanelXmlIsUpdated() const;
  // The .XML document's VexoExtended read as a Boolean; false when empty.
  bool VexoExtended() const;
  // The step Execute is running; none outside Execute.
  TDataCompatibilityItem* CompatibilityItem() const { return fCompatibilityItem; }

  // Copies each of the panel's files that a step may change and that exists (.XML, .ACT,
  // .AMP, .DIA, .EXT, .DLS) into a backup folder of its own inside the project folder, whose
  // name no file of the user's can have; each copy is synced. Files that do not exist are
  // marked, so that a roll-back removes them when a step created them. A mark that the backup
  // is complete is written last: a folder without it was never used. A copy that fails
  // raises with the system's reason, and nothing is left behind.
  void BackupFiles();
  // Puts back every backed-up file whose content differs from its copy and removes the files
  // that were missing then; a file that never changed is not written. False when some file
  // could not be put back; the backup folder is then kept and RollbackFailures says why.
  bool Rollback();
  // Per file that could not be put back by the last roll-back: the file and the reason.
  const QStringList& RollbackFailures() const { return fRollbackFailures; }
  // Deletes the backup folder and everything in it, its mark of completeness first.
  virtual void DeleteBackupFiles();
  // Puts the panel's files back from the complete backup an interrupted upgrade of this panel
  // left in the project folder, and deletes it; deletes an incomplete one (its files were
  // never changed). Raises, keeping the backup, when a file cannot be put back.
  void RecoverInterruptedUpgrade();

  // Runs a step and frees it. A step bound to a panel document runs over the panel's .XML,
  // .ACT, .AMP and .DIA documents in this order: a companion that is missing is skipped, and
  // so is a document already at or beyond the step's version; TestFrequencyDefaulted is true
  // while the .XML is converted and false afterwards. Any other step runs once. An error of
  // the step leaves as a QuenbyError with its text; documents converted before it stay
  // converted until the caller rolls back.
  template <class Step>
  void Execute(std::unique_ptr<Step> step) {
    if constexpr (std::is_base_of_v<TPanelDataCompatibilityItem, Step>)
      executePanelStep(std::move(step));
    else
      executeStep(std::move(step));
  }

  // The whole upgrade: first the recovery of an interrupted one; then nothing when every
  // document of the panel is current; otherwise backup, the steps from the lowest version to
  // the current one (writing an empty .EXT after the first step when the panel has none), and
  // on an error a roll-back and the error raised again. The backup is deleted in every case
  // but a roll-back that could not put every file back.
  void Upgrade();

 private:
  void executePanelStep(std::unique_ptr<TPanelDataCompatibilityItem> step);
  void executeStep(std::unique_ptr<TDataCompatibilityItem> step);

  // Puts the panel's files back from a complete backup folder; the failures, one per file.
  QStringList restoreFrom(const QString& backupFolder) const;

  QString fProjectPath;
  QString fPanelName;
  TDataCompatibilityItem* fCompatibilityItem = nullptr;
  QString fBackupFolder;
  QStringList fRollbackFailures;
  bool fKeepBackups = false;
};

// Upgrades the panel's files in the project version folder (with its closing "/"); see
// TDataCompatibility::Upgrade.
void UpgradePanelDataVersion(const QString& aProjectPath, const QString& aPanelName);
