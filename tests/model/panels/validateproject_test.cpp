/*
 * Checks the validation that runs before a project is written to a panel. Validate compares
 * devices, zones, NACs and user keys, and saves its findings as numbered records in a document
 * that the tests read back. Which findings apply depends on the notification mode, and an
 * installed panel can be given for comparison with the configured one. ValidateBeforeWrite runs
 * the same checks and turns the findings into a decision, with a prompt and a report. Correlations
 * are hexadecimal sets, so "1", "2" and "4" are groups 1, 2 and 3.
 */
#include <gtest/gtest.h>

#include <utility>

#include "common/channelscope.h"
#include "common/errortext.h"
#include "foundation/common/globals.h"
#include "model/panels/vexo/validateproject.h"
#include "model/panels/vexodevicefixture.h"
#include "model/panels/vexoreportfakes.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/propuserkey.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexozone.h"

namespace {

// Each test builds its own panel, picks a notification mode and compares the complete list of
// findings, so an additional or missing record fails as well.
class Validation : public VexoDevicePanel {
 protected:
  // Starts with no NAC in any group, so an output counts as activated only where a test says so.
  Validation() { setAllNACOutputs("0"); }

  // The device type is set explicitly because the findings on missing outputs and zones concern
  // alarm devices. in1 is the set of groups that the device activates.
  TPropDevice* smoke(int loop, int address, const QString& in1) {
    TPropDevice* device = panel.AddDevice(loop, address, TDeviceModel::Drosk_PS, true, 1);
    EXPECT_NE(device, nullptr);
    device->setDevice_Type(TDeviceTypes::dtSmoke);
    device->setCorrelation_IN1(in1);
    return device;
  }
  TPropDetector* soundingDetector(int address, TDroskBaseFollowOption follow) {
    // Base and follow option belong to the detector class, so the general device pointer is cast.
    // The device starts without groups.
    auto* detector = dynamic_cast<TPropDetector*>(smoke(1, address, "0"));
    detector->setBase(TDroskBaseType::Sounder);
    detector->setFollow_Option(follow);
    // Confirms that the base was accepted; if it were not, the tests on sounder bases would check
    // an ordinary detector.
    EXPECT_EQ(detector->Base(), TDroskBaseType::Sounder);
    return detector;
  }
  void setAllNACOutputs(const QString& groups) {
    for (int n = 1; n <= panel.GetNumNACZones(); ++n)
      panel.GetPropVexoNACZone(n)->setCorrelation_OUT(groups);
  }
  void setMode(TEventNotification mode) { panel.PropPanel()->setEvent_Notification(mode); }

  // The records of the panel's validation document, "type: description" each.
  QStringList records() {
    // Reads the document from disk and not the validator's memory, so the checks cover what was
    // really saved.
    const auto document =
        validationdoc::LoadProjectValidation(VexoFiles().VexoProjectValidationFileName("Panel1"));
    QStringList result;
    for (int i = 0; i < document.Count(); ++i) {
      result << QStringLiteral("%1: %2").arg(document.Get_Record(i).Get_ErrorType()).arg(
                    document.Get_Record(i).Get_Description());
    }
    return result;
  }
  // Without an installed panel the comparison of configured and installed devices has nothing to
  // work on, so records 7 and 8 do not arise.
  QStringList validate(TVexoPanel* actual = nullptr) {
    TValidateProject validation;
    validation.setVexoPanel(&panel);
    validation.setVexoActualPanel(actual);
    validation.Validate();
    const QStringList result = records();
    // Checked on every run: the count that the validator reports must agree with the records in
    // its document.
    EXPECT_EQ(validation.ErrorCount(), result.size());
    return result;
  }

  PromptRecorder prompt;
  RecordingVexoReports reports;
};

TEST_F(Validation, ACompletePanelHasNoFindingsAndIsWrittenWithoutAQuestion) {
  // The detector activates group 1 and each NAC answers to group 1, so every output is reached.
  smoke(1, 12, "1");
  setAllNACOutputs("1");
  // A finding left by an earlier run is gone.
  folder.write("Panel1.VAL",
               "<ProjectValidation><Record ErrorType=\"7\" Description=\"old\"/>"
               "</ProjectValidation>");
  // The detector has no zone, yet the combined mode accepts it: there a device needs either a
  // correlation or a zone, not both.
  for (TEventNotification mode :
       {TEventNotification::enDevice, TEventNotification::enZoneDevice}) {
    setMode(mode);
    EXPECT_TRUE(ValidateBeforeWrite(&panel, nullptr));
    EXPECT_EQ(records(), QStringList());
  }
  // With no findings the user sees neither a question nor a report.
  EXPECT_TRUE(prompt.shown.isEmpty());
  EXPECT_TRUE(reports.requests.empty());
  // Without a panel there is nothing to write, so the answer is false.
  EXPECT_FALSE(ValidateBeforeWrite(nullptr, nullptr));
}

// One alarm device without correlations or zone, and NACs that nothing activates, as each
// notification mode reports them.
TEST_F(Validation, FindingsFollowTheNotificationMode) {
  smoke(1, 12, "0");
  const QString device = "Device at address 12 on loop 1 ";
  // Each mode has its own pair of record numbers, 0 and 4, 1 and 5, or 2 and 6, the first for the
  // device and the second for the four NACs. The device comes before the NACs.
  const struct {
    TEventNotification mode;
    QStringList expected;
  } cases[] = {
      {TEventNotification::enDevice,
       {"0: " + device + "does not activate any signaling output. (See correlations)",
        "4: NAC 1 is not activated by any alarm device. (See correlations)",
        "4: NAC 2 is not activated by any alarm device. (See correlations)",
        "4: NAC 3 is not activated by any alarm device. (See correlations)",
        "4: NAC 4 is not activated by any alarm device. (See correlations)"}},
      {TEventNotification::enZone,
       {"1: " + device + "is not assigned to an alarm zone. (See zones)",
        "5: NAC 1 is not activated by any alarm zone. (See correlations)",
        "5: NAC 2 is not activated by any alarm zone. (See correlations)",
        "5: NAC 3 is not activated by any alarm zone. (See correlations)",
        "5: NAC 4 is not activated by any alarm zone. (See correlations)"}},
      {TEventNotification::enZoneDevice,
       {"2: " + device +
            "does not activate a signaling output or is not assigned to an alarm zone.",
        "6: NAC 1 is not activated by any alarm device or alarm zone. (See correlations)",
        "6: NAC 2 is not activated by any alarm device or alarm zone. (See correlations)",
        "6: NAC 3 is not activated by any alarm device or alarm zone. (See correlations)",
        "6: NAC 4 is not activated by any alarm device or alarm zone. (See correlations)"}},
  };
  // The same panel is validated three times; records of an earlier mode must not remain in the
  // document.
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.mode).toStdString());
    setMode(c.mode);
    EXPECT_EQ(validate(), c.expected);
  }
}

TEST_F(Validation, CorrelationTextsAreStoredWithoutLeadingZeros) {
  TPropDevice* device = smoke(1, 12, "0004");
  device->setCorrelation_OUT("00");
  panel.GetPropVexoNACZone(2)->setCorrelation_OUT("0010");
  setMode(TEventNotification::enDevice);
  // The findings do not matter here. The run is made for its side effect on the stored texts:
  // "0004" becomes "4", "00" becomes "0" and "0010" becomes "10".
  validate();
  EXPECT_EQ(device->Correlation_IN1(), "4");
  EXPECT_EQ(device->Correlation_OUT(), "0");
  EXPECT_EQ(panel.GetPropVexoNACZone(2)->Correlation_OUT(), "10");
  const auto detector = panel.XMLVexoPanel().Get_Devices().Get_Loops().Get_Loop(0).Get_Detectors();
  // The shortened text must also reach the XML element, since that is what gets saved.
  EXPECT_EQ(TVexoPanel::GetXMLDetector(detector.Get_Detector(0), "Correlation_IN1"), "4");
}

TEST_F(Validation, AZoneWithoutOutputsIsReportedOnceAndAClassANACTakesItsPartner) {
  panel.GetPropZone(3)->setZone_Type(TVexoZoneType::szAlarm);
  // The text "2" is bit 1, so the zone activates group 2.
  panel.GetPropZone(3)->setCorrelation_IN1("2");
  // Zones are bits too: 1 << 2 is zone 3. Two devices on different loops share it, and the zone
  // must still be reported only once.
  smoke(1, 12, "0")->setZone(1 << 2);
  smoke(2, 40, "0")->setZone(1 << 2);
  // NAC 1 of class A: NAC 3 is its return path and no output of its own.
  panel.GetPropVexoNACZone(1)->setNAC_Class(TClassType::A);
  setAllNACOutputs("1");  // group 1: not the zone's group 2
  setMode(TEventNotification::enZone);
  // The devices themselves give no record, because having a zone is enough for them in this mode.
  // NAC 3 is left out as the partner of NAC 1.
  EXPECT_EQ(validate(),
            QStringList({"3: Alarm Zone 3 has devices, but does not activate any signaling "
                         "output. (See correlations)",
                         "5: NAC 1 is not activated by any alarm zone. (See correlations)",
                         "5: NAC 2 is not activated by any alarm zone. (See correlations)",
                         "5: NAC 4 is not activated by any alarm zone. (See correlations)"}));

  // An output in the zone's group makes the zone valid, and with it every output that has a
  // group (only that both sides have groups is asked).
  panel.GetPropVexoNACZone(2)->setCorrelation_OUT("2");
  // NACs 1 and 4 still have only group 1, which the zone does not activate, and are no longer
  // reported.
  EXPECT_EQ(validate(), QStringList());
}

TEST_F(Validation, ADetectorWhoseSounderFollowsItsHeadIsNeverReported) {
  // This detector has no groups and is absent from the installed panel, so without its exemption
  // it would give two findings, 0 and 7.
  soundingDetector(7, TDroskBaseFollowOption::foFollow_Head);
  setAllNACOutputs("1");
  smoke(1, 12, "1");
  setMode(TEventNotification::enDevice);
  // On this channel devices are matched by address, so the detector at 12 pairs with the installed
  // one at 12.
  ChannelScope channel(TChannel::Vexo_Tarn);
  auto actual = CreateVexoPanel(TPanelType::Olvar4);
  // The installed panel lives in a file of its own beside the project's and is opened and
  // initialized before devices are added to it.
  ASSERT_TRUE(actual->OpenPanel(folder.writePanel(TPanelType::Olvar4, "Panel1.ACT")));
  actual->Initialize();
  actual->AddDevice(1, 12, TDeviceModel::Drosk_PS, true, 1);
  EXPECT_EQ(validate(actual.get()), QStringList());

  // Following an alarm instead, the same detector is an alarm device like any other.
  soundingDetector(8, TDroskBaseFollowOption::foFollow_Alarm);
  // The new detector at 8 gets both findings, while the one at 7, still in the same panel, gets
  // none.
  EXPECT_EQ(validate(actual.get()),
            QStringList({"0: Device at address 8 on loop 1 does not activate any signaling "
                         "output. (See correlations)",
                         "7: Device at address 8 on loop 1 is configured but not installed."}));
}

// Configured and installed devices are matched by address or by serial number as the
// channel's panels identify their devices.
TEST_F(Validation, InstalledAndConfiguredDevicesAreMatchedAsTheChannelDoes) {
  smoke(1, 5, "1")->setSerial_Number("2100000120");
  setAllNACOutputs("1");
  setMode(TEventNotification::enDevice);
  auto actual = CreateVexoPanel(TPanelType::Olvar4);
  ASSERT_TRUE(actual->OpenPanel(folder.writePanel(TPanelType::Olvar4, "Panel1.ACT")));
  actual->Initialize();
  // The same serial number as the configured device, but at address 9 instead of 5, so the two
  // ways of matching give different results.
  actual->AddDevice(1, 9, TDeviceModel::Drosk_PS, true, 1)->setSerial_Number("2100000120");

  const QString configured = "7: Device at address 5 on loop 1 is configured but not installed.";
  const QString installed = "8: Device at address 9 on loop 1 is installed but not configured.";
  // Matching by serial number pairs the two devices and gives no finding. Matching by address
  // pairs neither, so each is reported once from its own side: 5 as not installed, 9 as not
  // configured.
  const struct {
    TChannel channel;
    QStringList expected;
  } cases[] = {
      {TChannel::Vexo_Mavro, {}},
      {TChannel::Vexo_Yorl, {}},
      {TChannel::Vexo_Tarn, {configured, installed}},
      {TChannel::Vexo_Fennic, {configured, installed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.channel).toStdString());
    ChannelScope channel(c.channel);
    // Both panels stay the same in each pass; only the channel changes the outcome.
    EXPECT_EQ(validate(actual.get()), c.expected);
  }
}

TEST_F(Validation, UserKeysThatCannotDisableTheirGroupsGiveOneFinding) {
  // This detector reaches every NAC through group 1, which leaves only findings about user keys.
  smoke(1, 12, "1");
  setAllNACOutputs("1");
  setMode(TEventNotification::enDevice);
  for (int address : {20, 21}) {
    TPropDetector* relay = soundingDetector(address, TDroskBaseFollowOption::foFollow_Alarm);
    // These detectors follow an alarm and so count as alarm devices. Group 1 as input keeps them
    // from being reported for lacking an output.
    relay->setCorrelation_IN1("1");
    relay->setCorrelation_OUT(address == 20 ? "2" : "4");  // groups 2 and 3
  }
  // Key 1 disables group 2 and key 2 disables group 3. Each group holds one of the sounder bases,
  // so both keys are at fault, yet a single record is expected.
  panel.GetUserKey(0)->setUser_Key_Function(TUserKeyFunction::ufDisable);
  panel.GetUserKey(0)->setCorrelation_Groups("2");
  panel.GetUserKey(1)->setUser_Key_Function(TUserKeyFunction::ufDisable);
  panel.GetUserKey(1)->setCorrelation_Groups("4");
  // The group number is asked together with a key: group 3 holds the detector at 21, group 4 holds
  // nothing.
  EXPECT_TRUE(HasRelDeviceInCorrelation(3, panel.GetUserKey(1), &panel));
  EXPECT_FALSE(HasRelDeviceInCorrelation(4, panel.GetUserKey(1), &panel));
  EXPECT_EQ(validate(), QStringList({"9: Correlation group(s) has devices with Sounder/Relay "
                                     "bases,which cannot be disabled by this user key."}));

  // Only disabling such a group is a finding. With the same groups and another function, both the
  // query and the validation come back empty.
  panel.GetUserKey(0)->setUser_Key_Function(TUserKeyFunction::ufActivate);
  panel.GetUserKey(1)->setUser_Key_Function(TUserKeyFunction::ufActivate);
  EXPECT_FALSE(HasRelDeviceInCorrelation(3, panel.GetUserKey(1), &panel));
  EXPECT_EQ(validate(), QStringList());
}

TEST_F(Validation, WithFindingsTheWriteIsRefusedInCanadaAndAskedElsewhere) {
  smoke(1, 12, "0");
  setMode(TEventNotification::enDevice);
  const QString question =
      "Input/Output Correlation Warnings found in project.\n\nWould you like to continue "
      "writing to panel?";
  const QString refusal =
      "Input/Output Correlation Errors found in project!\n\nWriting to the Panel is not "
      "allowed until these errors are addressed.";
  // Elsewhere the user's answer decides. In Canada the prompt is an error, and the write is
  // refused even though the recorder is set to answer Yes.
  const struct {
    TCountry market;
    Prompt::Button answer;
    bool written;
    QString shown;
    Prompt::Kind kind;
  } cases[] = {
      {TCountry::US, Prompt::No, false, question, Prompt::Kind::Confirmation},
      {TCountry::International, Prompt::Yes, true, question, Prompt::Kind::Confirmation},
      {TCountry::Canada, Prompt::Yes, false, refusal, Prompt::Kind::Error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.market).toStdString());
    panel.PropPanel()->setMarketplace(c.market);
    // The recorder collects over all passes, so it is emptied to let each case expect exactly one
    // prompt.
    prompt.shown.clear();
    prompt.kinds.clear();
    prompt.answer = c.answer;
    EXPECT_EQ(ValidateBeforeWrite(&panel, nullptr), c.written);
    EXPECT_EQ(prompt.shown, QStringList({c.shown}));
    ASSERT_EQ(prompt.kinds.size(), 1u);
    EXPECT_EQ(prompt.kinds[0], c.kind);
    // One record for the detector and one for each of the four NACs.
    EXPECT_EQ(records().size(), 5);
    // The findings are shown in the validation report.
    ASSERT_EQ(reports.requests.size(), 1u);
    // The report is requested once in each case, whether the write goes ahead, is declined or is
    // refused.
    EXPECT_EQ(reports.requests[0].kind, VexoReportKind::ProjectValidation);
    EXPECT_EQ(reports.requests[0].panel, &panel);
    reports.requests.clear();
  }
}

// A device in a zone the panel does not have stops the validation, and with it the write,
// with an error that says which device; no result is left that reads as "no findings".
TEST_F(Validation, ADeviceInAZoneBeyondThePanelsStopsTheRunAndLeavesNoResult) {
  // Bit 40 is zone 41. The shift is made in 64 bits because a 32-bit int cannot hold it.
  smoke(1, 12, "1")->setZone(qint64(1) << 40);
  setAllNACOutputs("1");
  setMode(TEventNotification::enZone);
  const QString file = VexoFiles().VexoProjectValidationFileName("Panel1");
  // The error leaves ValidateBeforeWrite itself, so no return value could be taken for permission
  // to write.
  EXPECT_EQ(errorText([&] { ValidateBeforeWrite(&panel, nullptr); }),
            "Device at address 12 on loop 1 is in zone 41, but the panel has 32 zones.");
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_TRUE(prompt.shown.isEmpty());

  // Zones are not asked in device mode.
  setMode(TEventNotification::enDevice);
  // The same device passes once zones no longer count.
  EXPECT_TRUE(ValidateBeforeWrite(&panel, nullptr));
  // A run without findings still writes its document, so a file that is absent means that no
  // validation was completed.
  EXPECT_TRUE(QFileInfo::exists(file));
}

}  // namespace
