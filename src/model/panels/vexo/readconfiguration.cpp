/*
 * Replaces the project's panel with the one read from the hardware and fits the result to the
 * current device defaults. OverwritePanelWithRead copies project-owned settings into the read
 * panel, saves that to its own file, puts the bytes in place of the project's panel file and opens
 * it again. ApplyDefaultsAfterRead then goes through the devices of each loop, converts photo-heat
 * detectors from older databases and takes their base settings from the read panel. Errors in the
 * overwrite are thrown as QuenbyError.
 */
#include "model/panels/vexo/readconfiguration.h"

#include <QFile>

#include "foundation/common/displaymsg.h"
#include "foundation/files/savefile.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/userhold.h"
#include "model/properties/vexo/defaultdevices.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexocomport.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexopanel.h"

namespace {

// Copies one settings object of the project's panel into the read panel's, when both exist.
void cloneInto(TPropBase* target, TPropBase* source) {
  if (target && source) target->Clone(*source);
}

// Database versions from this one on take photo-heat detectors as smoke-verified.
constexpr int kVerifiedSmokeDatabaseVersion = 20;

// Text that is not a number gives 0, so such a panel is handled as an older database. The caller
// checks that the panel has its settings object, which is dereferenced here.
int databaseVersion(TVexoPanel& panel) {
  bool ok = false;
  const int version = panel.PropPanel()->Database_Version().trimmed().toInt(&ok);
  return ok ? version : 0;
}

// The smoke-heat type a smoke-verified photo-heat detector of this model becomes; false when
// the detector keeps its type.
bool verifiedSmokeReplacement(TPropDetector& detector, TDeviceTypes& replacement) {
  // The replacement is written only when the result is true. Models without a CO part become
  // smoke-heat, those with one the latching supervisory CO type; both must have a verified smoke
  // type now.
  const TDeviceModel model = detector.Model();
  const TDeviceTypes type = detector.Device_Type();
  if ((model == TDeviceModel::Drosk_PHS || model == TDeviceModel::Tarn_PHD) &&
      IsVerifiedSmokeType(type)) {
    replacement = TDeviceTypes::dtSmoke_Heat;
    return true;
  }
  if ((model == TDeviceModel::Drosk2_PHCOS || model == TDeviceModel::Tarn_PHCD) &&
      IsVerifiedSmokeType(type)) {
    replacement = TDeviceTypes::dtSmokeHeat_CO_Supv_Latching;
    return true;
  }
  return false;
}

}  // namespace

void OverwritePanelWithRead(TVexoPanel& Panel, TVexoPanel& ActualPanel) {
  TPropVexoPanel* projectPanel = Panel.PropPanel();
  if (!projectPanel) throw QuenbyError(QStringLiteral("The project's panel is not open"));
  // What belongs to the project rather than to the panel read.
  const QString name = projectPanel->Panel_Name();
  // Taken as values before the panel is opened again, because the file opened then carries the
  // read panel's own values.
  const QString password = projectPanel->Password();
  const TConnectionType connection = projectPanel->Connection_Type();
  const TPanelType model = projectPanel->Model();

  Panel.MatchDualAddressDevices();
  ActualPanel.MatchDualAddressDevices();
  // Has to come before the save, since the saved file is what replaces the project's panel.
  CopyProjectSettingsIntoRead(Panel, ActualPanel);

  const QString panelName = Panel.GetPanelName();
  const QString actualFile = VexoFiles().ActualPanelFileName(panelName);
  const QString panelFile = VexoFiles().PanelFileName(panelName);
  // The read panel goes to a file of its own first, so a failure up to the replacement leaves the
  // project's panel file as it was.
  if (!ActualPanel.SavePanelAs(actualFile))
    throw QuenbyError(TranslateString(QStringLiteral("Cannot save file: ")) + actualFile);
  QFile read(actualFile);
  if (!read.open(QIODevice::ReadOnly))
    throw QuenbyError(TranslateString(QStringLiteral("Cannot open file: ")) + actualFile +
                      QStringLiteral(" (") + read.errorString() + u')');
  const QByteArray bytes = read.readAll();
  read.close();
  // The panel file is replaced whole or not at all.
  const QString failure = SaveFileReplacing(panelFile, bytes);
  if (!failure.isEmpty())
    throw QuenbyError(TranslateString(QStringLiteral("Cannot save file: ")) + panelFile +
                      QStringLiteral(" (") + failure + u')');
  if (!Panel.OpenPanel(panelFile))
    throw QuenbyError(TranslateString(QStringLiteral("Cannot open panel: ")) + panelFile);
  // The name is set again after the open, which was given a file path and not this name.
  Panel.SetPanelName(panelName);

  // Fetched again instead of using the earlier pointer, since opening the panel may have built a
  // new settings object.
  projectPanel = Panel.PropPanel();
  projectPanel->setPassword(password);
  projectPanel->setConnection_Type(connection);
  projectPanel->setPanel_Name(name);
  projectPanel->setModel(model);
}

void ApplyDefaultsAfterRead(TVexoPanel* Panel, TVexoPanel* ActualPanel) {
  if (!Panel || !::DefaultDevices) return;
  // The settings object is tested before the version is read from it. Without one the database
  // does not count as older, and no detector is converted.
  const bool olderDatabase =
      Panel->PropPanel() && databaseVersion(*Panel) < kVerifiedSmokeDatabaseVersion;
  for (int loop = 1; loop <= Panel->GetNumOfLoop(); ++loop) {
    for (const auto& [address, device] : Panel->LoopDevices(loop)) {
      if (!device) continue;
      bool SetDefaultValue = false;
      auto* detector = dynamic_cast<TPropDetector*>(device);
      if (olderDatabase && detector) {
        // Supervisory smoke types lose both pre-alarms; this is separate from the type replacement
        // below and does not ask for default values.
        if (IsSupervisorySmokeType(detector->Device_Type())) {
          detector->setPre_Alarm(TDroskPreAlarm::paNone);
          detector->setAlt_Pre_Alarm(TDroskPreAlarm::paNone);
        }
        TDeviceTypes replacement{};
        if (verifiedSmokeReplacement(*detector, replacement)) {
          detector->setDevice_Type(replacement);
          // Tells the catalogue call below to set default values, which is done only for a
          // detector whose type was replaced.
          SetDefaultValue = true;
          DisplayMsg().SetShowVerifiedDeviceInfo(true);
        }
      }
      ::DefaultDevices->SetProperties(*device, SetDefaultValue);
      // What follows restores settings for replaced detectors, and needs the read panel to take
      // them from.
      if (!SetDefaultValue || !ActualPanel) continue;
      // The defaults of the new type must not undo how the base was wired and set up.
      const auto& readDevices = ActualPanel->LoopDevices(loop);
      const auto read = readDevices.find(address);
      auto* readDetector =
          read == readDevices.end() ? nullptr : dynamic_cast<TPropDetector*>(read->second);
      // The read panel may have no device at this address, or one that is not a detector; the
      // defaults then stand.
      if (!readDetector) continue;
      // Written after the defaults, which would otherwise overwrite these four values.
      detector->setBase(readDetector->Base());
      detector->setFollow_Option(readDetector->Follow_Option());
      detector->setFollow_CO(readDetector->Follow_CO());
      detector->setLatched(readDetector->Latched());
    }
  }
  // Called once after the last loop, so the converted detectors are reported together.
  DisplayMsg().DisplayVerifiedDeviceInformation();
}

void CopyProjectSettingsIntoRead(TVexoPanel& Panel, TVexoPanel& ActualPanel) {
  // The read copy is the same whoever read it.
  const TUserHold::ProgramRecord copied(TProgramRecord::ReadCopySettings);
  // The read panel is the target and the project's panel the source. A settings object that one of
  // the two lacks is skipped without an error.
  cloneInto(ActualPanel.PropPanelContact(), Panel.PropPanelContact());
  cloneInto(ActualPanel.PropCUDialer(), Panel.PropCUDialer());
  cloneInto(ActualPanel.PropComPort(), Panel.PropComPort());
  cloneInto(ActualPanel.PropTCPIP(), Panel.PropTCPIP());
}
