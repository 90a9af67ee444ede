#pragma once

// What a panel of a given database version can take of a project's addressable panel, checked
// before anything is written to it. Every check runs, none stops the others; each failure is
// one finding, in the order the checks run. The device checks report each text at most once,
// however many devices fail them; the NAC check reports once per zone.

#include <QString>
#include <QStringList>

class TPropRelation;
class TVexoPanel;

class TConfigurationValidation {
 public:
  // The panel being written; the checks use its Database_Version.
  explicit TConfigurationValidation(TVexoPanel& aPanel);

  // Runs every check; the findings' texts in order (empty: the panel can be written).
  QStringList Run();

  // Up to database version 13 correlation groups 33 to 36 belong to the two user keys: true
  // when a group the user keys leave free beyond 32 is in use, or a relation is a member of a
  // user key's group in a way the panel cannot hold.
  bool HasCorrelationBeyond32();
  // The texts of the device checks, each once.
  QStringList CheckDeviceFirmwareSupport();

  int DatabaseVersion() const { return fDatabaseVersion; }

 private:
  bool UsesLatchingDevices();
  bool ResetEventInCorrelation();
  // The first group number no user key uses (33 to 37).
  int FirstFreeUserKeyGroup();
  bool RelationBeyond32(TPropRelation& aRelation, bool aIsOutput, int aFirstFree);

  TVexoPanel& fPanel;
  int fDatabaseVersion;
};
