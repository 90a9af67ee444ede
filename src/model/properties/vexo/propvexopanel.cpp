/*
 * Describes how the panel-wide settings are shown and limited, gives a new settings object its
 * starting values, and hand-codes the two properties whose access has side effects. Reading or
 * writing Daylight_Saving_Time also shows or hides the DST row. Switching the in-suite silence
 * timer off is carried on to the correlation groups, which are reached through the parent object.
 * A flag shared by that property's getter and setter keeps a mere read from touching the groups.
 */
#include "model/properties/vexo/propvexopanel.h"

#include <utility>

#include "foundation/common/globals.h"
#include "model/properties/propmeta.h"
#include "model/properties/vexo/propvexocorrelation.h"
#include "model/properties/vexo/vexopanelowner.h"

namespace {

// The four rows that use this text set both minLength and maxLength to 4; the number is written
// out here, so it has to change together with those limits.
constexpr const char* kPasswordMessage = "Password must be 4 digits long";
// Both rows that use this text set minValue and maxValue, 0 and 23, to go with the two
// placeholders.
constexpr const char* kHourMessage = "value must be between %d and %d";

}  // namespace

// clang-format off
QUENBY_PROPERTY_META(TPropVexoPanel, meta) {
  using enum TBaseType;
  // Each network address is held as four separate numbers of at most 255. The first part is the
  // visible row and carries the address editor and the caption, while parts 2 to 4 are hidden; a
  // new address needs all four rows.
  meta.Rows({
      {.name = "Model", .disabled = true},
      {.name = "Panel_Name", .caption = "Panel Name", .editor = btName, .maxLength = 32,
       .lengthMessage = "Panel name must be less than 33 characters"},
      {.name = "Firmware_Version", .caption = "Firmware Version", .disabled = true},
      {.name = "Database_Version", .caption = "DataBase Version", .disabled = true},
      {.name = "Version", .hidden = true, .disabled = true},
      {.name = "CUDBVersion", .caption = "CU DB Version", .hidden = true, .disabled = true},
      {.name = "Start_Date", .editor = btDate, .disabled = true},
      {.name = "Last_Modified", .editor = btDate, .disabled = true},
      {.name = "Annunciator_Class", .caption = "Annunciator Class"},
      {.name = "DST", .editor = btDaylightSaving},
      {.name = "DST_ADjustment", .maxValue = 255,
       .rangeMessage = "Adjustment value must be from 0 to %d", .hidden = true},
      {.name = "DST_Start_Month", .hidden = true},
      {.name = "DST_End_Month", .hidden = true},
      {.name = "DST_Start_Week", .hidden = true},
      {.name = "DST_End_Week", .hidden = true},
      {.name = "DST_Start_Weekday", .hidden = true},
      {.name = "DST_End_Weekday", .hidden = true},
      {.name = "DST_Start_Hour", .minValue = 0, .maxValue = 23, .rangeMessage = kHourMessage,
       .hidden = true},
      {.name = "DST_End_Hour", .minValue = 0, .maxValue = 23, .rangeMessage = kHourMessage,
       .hidden = true},
      {.name = "Day_Start", .caption = "Day Start", .editor = btTime},
      {.name = "Night_Start", .caption = "Night Start", .editor = btTime},
      {.name = "Event_Notification", .caption = "Event Notification"},
      {.name = "Gateway1", .caption = "Gateway", .editor = btIP, .maxLength = 3, .maxValue = 255},
      {.name = "Gateway2", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "Gateway3", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "Gateway4", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "IP1", .caption = "IP", .editor = btIP, .maxLength = 3, .maxValue = 255},
      {.name = "IP2", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "IP3", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "IP4", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "SubNetMask1", .caption = "Subnet Mask", .editor = btSubnetMask, .maxLength = 3,
       .maxValue = 255},
      {.name = "SubNetMask2", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "SubNetMask3", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "SubNetMask4", .maxLength = 3, .maxValue = 255, .hidden = true},
      {.name = "Language", .caption = "Language"},
      {.name = "MarketPlace", .caption = "Market Place"},
      {.name = "Number_of_Loops", .caption = "Number of Loops"},
      {.name = "Positive_Alarm", .hidden = true},
      {.name = "Password", .editor = btHex, .minLength = 4, .maxLength = 4,
       .lengthMessage = kPasswordMessage},
      {.name = "Old_Password", .hidden = true},
      {.name = "Level_1_Password", .caption = "Level 1 Password", .editor = btHex,
       .minLength = 4, .maxLength = 4, .lengthMessage = kPasswordMessage},
      {.name = "Level_2_Password", .caption = "Level 2 Password", .editor = btHex,
       .minLength = 4, .maxLength = 4, .lengthMessage = kPasswordMessage},
      {.name = "Annunciator_Password", .caption = "Annunciator Password", .editor = btCID,
       .minLength = 4, .maxLength = 4, .lengthMessage = kPasswordMessage},
      {.name = "Connection_Type", .hidden = true},
      {.name = "Zone_Resound", .caption = "Zone Resound"},
      {.name = "User_Key_1_Type", .hidden = true},
      {.name = "User_Key_2_Type", .hidden = true},
      {.name = "User_Key_1_Enabled", .hidden = true},
      {.name = "User_Key_2_Enabled", .hidden = true},
      {.name = "Byte_Pool", .hidden = true},
      {.name = "PANEL_LOCK_REMOTE_READ", .caption = "Panel Lock Remote Read"},
      {.name = "Voltage", .caption = "Voltage"},
      {.name = "StandAlone", .caption = "Standalone Mode"},
  });
}

// clang-format on

TPropVexoPanel::TPropVexoPanel(QObject* owner) : TPropBase(owner) {
  HelpFolder = QStringLiteral("Vexo\\");
  HelpPrefix = QStringLiteral("Panel_");
  // The starting values go straight into the fields rather than through the setters, so no write
  // is relayed while the object is still being built.
  fVersion = QStringLiteral("1");
  fAC_Fail_Delay = TVexoACFailDelay::sa15_hours;
  fAuto_Signal_Silence = TVexoAutoSignalSilence::si30;
  fIn_Suite_Auto_Signal_Silence_Timer = TVexoInSuiteAutoSignalSilenceTimer::isss10;
  fDay_Start = QStringLiteral("06:00");
  fNight_Start = QStringLiteral("00:01");
  fEvent_Notification = TEventNotification::enZoneDevice;
  fReset_Inhibit = TVexoResetInhibit::ri1_Minute;
  fZone_Resound = TNoYes::Yes;
  // The flag is tested during construction, so it has to be set for the selected model before this
  // object is created.
  if (!FourLoopPanel) {
    HideEnum(Relay::Number_of_Loops(), QStringLiteral("nl3"));
    HideEnum(Relay::Number_of_Loops(), QStringLiteral("nl4"));
  }
}

// Tests the stored field, not the getter: the getter calls this method, so asking it here would
// recurse without end.
void TPropVexoPanel::ShowDaylightSavingRow() {
  Show(Relay::DST(), fDaylight_Saving_Time == TNoYes::Yes);
}

// The relay call comes first, so that a value stored while it runs decides both whether the row
// shows and what is returned.
TNoYes TPropVexoPanel::Daylight_Saving_Time() {
  BeforePropertyRead(Relay::Daylight_Saving_Time());
  ShowDaylightSavingRow();
  return fDaylight_Saving_Time;
}

// The field is set before the write is relayed, so a handler that looks at the property finds the
// new value. The row is updated last and from the field, so it follows the final state even if the
// handler changed the value again.
void TPropVexoPanel::setDaylight_Saving_Time(TNoYes value) {
  fDaylight_Saving_Time = value;
  AfterPropertyWrite(Relay::Daylight_Saving_Time());
  ShowDaylightSavingRow();
}

TVexoInSuiteAutoSignalSilenceTimer TPropVexoPanel::In_Suite_Auto_Signal_Silence_Timer() {
  // The owner's answer is stored through the setter; taking it is no change of the setting,
  // so showing a panel never rewrites its groups.
  const bool wasReading = std::exchange(fReadingInSuiteTimer, true);
  // The setter may run inside this call, and it then sees the flag as true and leaves the groups
  // alone.
  BeforePropertyRead(Relay::In_Suite_Auto_Signal_Silence_Timer());
  // Puts back the earlier flag rather than false, so that a read nested in another read does not
  // end the outer one's protection.
  fReadingInSuiteTimer = wasReading;
  return fIn_Suite_Auto_Signal_Silence_Timer;
}

// Stores and relays the value in any case, then clears in-suite silence in the groups if this is a
// real write of isssOff. Writing isss10, for example, stops after the relay; it does not turn
// silence back on in groups that an earlier isssOff cleared.
void TPropVexoPanel::setIn_Suite_Auto_Signal_Silence_Timer(
    TVexoInSuiteAutoSignalSilenceTimer value) {
  fIn_Suite_Auto_Signal_Silence_Timer = value;
  AfterPropertyWrite(Relay::In_Suite_Auto_Signal_Silence_Timer());
  if (fReadingInSuiteTimer || value != TVexoInSuiteAutoSignalSilenceTimer::isssOff) return;
  // Without the in-suite timer no group may keep in-suite signal silence; each change goes
  // through the group's setter so that it reaches the document.
  auto* panel = dynamic_cast<TVexoPanelOwner*>(parent());
  // An object without a parent, or with one that is no panel owner, keeps the new timer value but
  // has no groups to update.
  if (!panel) return;
  const int count = panel->GetNumCorrelation();
  // The count leaves out the hidden extra group: with 199 groups the loop covers indexes 0 to 198,
  // and the group object at 199 keeps its setting.
  for (int index = 0; index < count; ++index)
    panel->GetCorrelation(index)->setInSuite_Signal_Silence(false);
}
