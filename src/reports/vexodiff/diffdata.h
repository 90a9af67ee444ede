#pragma once

// The data of the addressable difference report: the configuration read from the panel (the
// panel's .ACT document and the panel object read) beside the project's (.XML and the owner,
// the project's panel object), as paired datasets reduced to the rows that differ. Both panel
// objects are held only while they live.
//
// Preparing writes the per-loop device documents (.ADV, .EDV) from the two panel objects,
// reads both panel documents through VexoPanel.xtr and both device documents through
// Device.xtr, runs the comparison walk, and ends with the user-key documents (.AUK, .EUK) read
// through UserKeys.xtr. Only the datasets in memory change; the panel documents keep their
// content. Every failure reaches the caller.

#include <QPointer>
#include <QString>
#include <memory>

class Dataset;
class TVexoPanel;

// The datasets of the report; each has an actual and an expected side of the same fields.
enum class DiffSet {
  Panel,              // the panel document's one row
  Accounts,           // its telco accounts
  NACZones,
  NACZoneEvents,      // of the current NAC zone
  Zones,
  ZoneEvents,         // of the current zone
  SystemEvents,
  SystemEventEvents,  // of the current system event
  OffPremisesEvents,
  Annunciators,
  Correlations,
  CorrelationEvents,  // of the current correlation group
  UserKeys,           // the user keys of the panel document
  IPSettings,         // an IP dialer with its IP account; ID is the position from 1
  Loops,              // the device document's loops
  Devices,            // of the current loop
  DeviceEvents,       // of the current device
  KeyDocuments,       // the user keys of the user-key document
  KeyEntries,         // the correlation entries of the current user key, by number
};

enum class DiffSide { Actual, Expected };

// The set whose current row holds the nested set; a set that is no nested one is its own.
DiffSet MasterOf(DiffSet which);

class VexoDiffData {
 public:
  // `owner`: the report's panel object, the expected panel: its database version decides the
  // comparison, and its correlation groups' input counts limit the expected activation counts.
  explicit VexoDiffData(TVexoPanel* owner);
  ~VexoDiffData();
  VexoDiffData(const VexoDiffData&) = delete;
  VexoDiffData& operator=(const VexoDiffData&) = delete;

  // The panel object read from the hardware; nullptr once it went.
  TVexoPanel* ActualPanel() const { return actual_; }
  void SetActualPanel(TVexoPanel* panel) { actual_ = panel; }
  TVexoPanel* Owner() const { return owner_; }

  // Prepares everything for the panel's files in the open project version.
  void Prepare(const QString& panelName);

  // A dataset of one side: the nested ones are those of their master's current row; nullptr
  // before preparation and when the master has no row.
  Dataset* set(DiffSet which, DiffSide side) const;
  Dataset* actual(DiffSet which) const { return set(which, DiffSide::Actual); }
  Dataset* expected(DiffSet which) const { return set(which, DiffSide::Expected); }

  // The owner's Database_Version as a number; a QuenbyError when it is none.
  int DatabaseVersion() const;
  // From version 14 on, user keys are compared through their own documents.
  bool NewDatabase() const { return DatabaseVersion() >= 14; }

 private:
  void ProcessData();
  void dropEqual(DiffSet which, const char* name);
  void neutraliseDeviceUserKeys();
  void dropOldSystemEventEvents();
  void limitActivationCounts();
  void openUserKeys(const QString& panelName);

  QPointer<TVexoPanel> owner_;
  QPointer<TVexoPanel> actual_;
  QString panelName_;
  std::unique_ptr<Dataset> panel_[2];
  std::unique_ptr<Dataset> loops_[2];
  std::unique_ptr<Dataset> keys_[2];
};
