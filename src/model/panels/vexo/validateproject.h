#pragma once

// The input/output check of an addressable panel's configuration, run on demand and before
// every write: alarm devices and alarm zones must activate a signaling output, every
// signaling output must be activated, a user key that disables groups must be able to
// disable them, and (with the panel as read from the hardware) the configured and the
// installed devices must match. The findings go to the panel's ".VAL" document, which the
// project validation report shows.

#include <QString>
#include <set>
#include <vector>

#include "documents/validation/projectvalidation.h"

class TPropDevice;
class TPropRelation;
class TPropUserKey;
class TPropVexoZone;
class TVexoPanel;

class TValidateProject {
 public:
  TValidateProject() = default;
  TValidateProject(const TValidateProject&) = delete;
  TValidateProject& operator=(const TValidateProject&) = delete;

  // The configured panel. Setting it creates the panel's ".VAL" file when it is missing,
  // binds it and empties it on disk, so the file never holds the findings of an earlier run.
  TVexoPanel* VexoPanel() const { return fVexoPanel; }
  void setVexoPanel(TVexoPanel* value);
  // The panel as read from the hardware; none when no panel was read.
  TVexoPanel* VexoActualPanel() const { return fVexoActualPanel; }
  void setVexoActualPanel(TVexoPanel* value) { fVexoActualPanel = value; }

  // Runs every check and saves the document. Raises when a device names a zone beyond the
  // panel's zones; the ".VAL" file is then removed, so no partial or empty result stands
  // for a validation that did not run.
  void Validate();
  // The findings in the document.
  int ErrorCount() const;

  // The whole description of a finding: the object text (empty for a correlation group)
  // followed by the message of its kind; "No definition" for an unknown kind.
  static QString Description(int ErrorType, const QString& ObjectText);
  static QString DeviceText(int Address, int Loop);
  static QString ZoneText(int ZoneNum);
  static QString NACText(int NACNum);

 private:
  struct Output {
    TPropRelation* item;
    QString text;
  };

  void prepare();
  void checkZoneMode(bool alsoDevices);
  void checkDeviceMode();
  void checkUserKeys();
  void compareInstalled();
  // Zones of alarm or water-flow type that are not valid, for every device of every loop.
  void checkDeviceZones();

  // The zone of the device (lowest member of its Zone set), 0 for none; raises naming the
  // device when that zone is beyond the panel's zones.
  int deviceZone(TPropDevice* device) const;
  bool isValidZone(int zone) const;
  bool activatesOutput(TPropDevice* device) const;
  bool activatedByDevice(const Output& output) const;
  bool activatedByZone(const Output& output) const;
  void addFinding(int ErrorType, const void* object, const QString& ObjectText);

  TVexoPanel* fVexoPanel = nullptr;
  TVexoPanel* fVexoActualPanel = nullptr;
  QString fFileName;
  validationdoc::TXMLProjectValidationType fDocument;
  // Each object carries at most its first finding.
  std::set<const void*> fReported;
  std::vector<TPropDevice*> fAlarmDevices;
  std::vector<Output> fOutputs;
  std::vector<int> fValidZones;
};

// Validates the panel against the panel read from the hardware (may be none). True without
// findings; with findings the panel shows its project validation report and the answer is
// false. False at once without a panel.
bool ValidateProjectAndReport(TVexoPanel* Panel, TVexoPanel* ActualPanel);
// Whether a write to the panel may go on: yes without findings; with findings the user is
// asked, except in the Canadian market, where the write is refused after a message. False
// without a panel.
bool ValidateBeforeWrite(TVexoPanel* Panel, TVexoPanel* ActualPanel);
// Whether the user key disables groups and some detector with a relay or sounder base is an
// output of group CorrelationNum: such a group cannot be disabled by the key.
bool HasRelDeviceInCorrelation(int CorrelationNum, TPropUserKey* UserKey, TVexoPanel* Panel);
