// A configuration read from the panel, accepted as the project's: the catalogue applied again
// with the rules of older database versions, and the read panel file made the project's.
#include <gtest/gtest.h>

#include <QFile>

#include "common/recordingprompt.h"
#include "foundation/common/displaymsg.h"
#include "foundation/files/vexofiles.h"
#include "model/panels/vexo/readconfiguration.h"
#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/propdetector.h"
#include "model/properties/vexo/proptcpip.h"

namespace {

using enum TDeviceTypes;

class ReadDefaults : public VexoDevicePanel {
 protected:
  ReadDefaults() {
    actual.panel->PropPanel()->setNumber_of_Loops(TNumLoop::nl4);
    DisplayMsg().SetShowVerifiedDeviceInfo(false);
  }

  // A detector of the model and type at loop 1, address `address` of the project's panel,
  // and the detector the panel read there with a relay base that follows an alarm.
  TPropDetector* detector(int address, TDeviceModel model, TDeviceTypes type) {
    auto* device = dynamic_cast<TPropDetector*>(panel.AddDevice(1, address, model, true, 1));
    EXPECT_TRUE(device);
    if (!device) return nullptr;
    device->setDevice_Type(type);
    device->setBase(TDroskBaseType::Standard);
    auto* read =
        dynamic_cast<TPropDetector*>(actual.panel->AddDevice(1, address, model, true, 1));
    EXPECT_TRUE(read);
    if (read) {
      read->setBase(TDroskBaseType::Relay);
      read->setFollow_Option(TDroskBaseFollowOption::foFollow_Alarm);
      read->setLatched(TNoYes::Yes);
    }
    return device;
  }
  int notices() const { return int(prompts.shown.count(kNotice)); }

  static inline const QString kNotice = QString::fromUtf8(
      "To comply with UL 864 10th\u00a0edition, PHS/PHD and PHCOS/PHCD devices \r\ncannot be "
      "configured as a Smoke Verified device type.\r\nPHS/PHD and PHCOS/PHCD devices that were "
      "previously configured for \r\nSmoke Verified will be automatically changed to their "
      "default setting.");

  PromptRecorder prompts;
  OpenedPanel actual{folder, TPanelType::Olvar4, QStringLiteral("Panel1.ACT")};
};

TEST_F(ReadDefaults, VerifiedSmokePhotoHeatDetectorsChangeOnlyBelowVersion20) {
  struct Case {
    const char* version;
    TDeviceModel model;
    TDeviceTypes type;
    TDeviceTypes expected;
  };
  const Case cases[] = {
      {"19", TDeviceModel::Drosk_PHS, dtSmoke_Verified, dtSmoke_Heat},
      {"13", TDeviceModel::Drosk2_PHCOS, dtSmoke_Verified_COAlarm, dtSmokeHeat_CO_Supv_Latching},
      // A version that is no number counts as the oldest.
      {"n/a", TDeviceModel::Drosk_PHS, dtSmoke_Verified, dtSmoke_Heat},
      {"20", TDeviceModel::Drosk_PHS, dtSmoke_Verified, dtSmoke_Verified},
      {"19", TDeviceModel::Drosk_PHS, dtSmoke, dtSmoke},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + enumToStr(c.type).toStdString());
    panel.DeleteAllDevices();
    actual.panel->DeleteAllDevices();
    prompts.shown.clear();
    panel.PropPanel()->setDatabase_Version(QLatin1String(c.version));
    TPropDetector* device = detector(7, c.model, c.type);
    ASSERT_TRUE(device);

    ApplyDefaultsAfterRead(&panel, actual.panel.get());

    EXPECT_EQ(device->Device_Type(), c.expected);
    const bool changed = c.expected != c.type;
    EXPECT_EQ(notices(), changed ? 1 : 0);
    // A changed detector keeps the base the panel has, with its follow settings.
    EXPECT_EQ(device->Base(), changed ? TDroskBaseType::Relay : TDroskBaseType::Standard);
    if (changed) {
      EXPECT_EQ(device->Follow_Option(), TDroskBaseFollowOption::foFollow_Alarm);
      EXPECT_EQ(device->Latched(), TNoYes::Yes);
    }
  }
}

TEST_F(ReadDefaults, SeveralChangedDetectorsShowTheNoticeOnceAndSupervisorySmokeLosesPreAlarm) {
  panel.PropPanel()->setDatabase_Version("18");
  TPropDetector* first = detector(3, TDeviceModel::Drosk_PHS, dtSmoke_Verified);
  TPropDetector* second = detector(4, TDeviceModel::Drosk_PHS, dtSmoke_Verified);
  TPropDetector* supervisory = detector(5, TDeviceModel::Drosk_PHS, dtSupervisory_Latching);
  ASSERT_TRUE(first && second && supervisory);
  supervisory->setPre_Alarm(TDroskPreAlarm::pa60);
  supervisory->setAlt_Pre_Alarm(TDroskPreAlarm::pa70);

  ApplyDefaultsAfterRead(&panel, actual.panel.get());

  EXPECT_EQ(first->Device_Type(), dtSmoke_Heat);
  EXPECT_EQ(second->Device_Type(), dtSmoke_Heat);
  EXPECT_EQ(notices(), 1);
  EXPECT_FALSE(DisplayMsg().ShowVerifiedDeviceInfo());
  EXPECT_EQ(supervisory->Device_Type(), dtSupervisory_Latching);
  EXPECT_EQ(supervisory->Pre_Alarm(), TDroskPreAlarm::paNone);
  EXPECT_EQ(supervisory->Alt_Pre_Alarm(), TDroskPreAlarm::paNone);
}

// The project panel and the panel read, under the panel's own file names.
class OverwriteWithRead : public ::testing::Test {
 protected:
  OverwriteWithRead() {
    for (TVexoPanel* p : {project.panel.get(), read.panel.get()}) p->SetPanelName("Panel1");
    TPropVexoPanel* own = project.panel->PropPanel();
    own->setPassword("1234");
    own->setConnection_Type(TConnectionType::ctTcpIp);
    project.panel->PropTCPIP()->setTCP_IP_Port(3001);
    read.panel->PropPanel()->setPassword("9999");
    read.panel->PropPanel()->setConnection_Type(TConnectionType::ctModem);
    read.panel->PropPanel()->setPanel_Name("FROMPANEL");
    read.panel->PropPanel()->setNumber_of_Loops(TNumLoop::nl2);
    EXPECT_TRUE(project.panel->SavePanel());
  }

  ProjectFolder folder;
  ProcessCatalogue catalogue;
  PromptRecorder prompts;
  OpenedPanel project{folder, TPanelType::Pelm500, QStringLiteral("Panel1.XML")};
  OpenedPanel read{folder, TPanelType::Pelm500, QStringLiteral("Panel1.ACT")};
};

TEST_F(OverwriteWithRead, ThePanelFileBecomesTheReadOneKeepingTheProjectsOwnValues) {
  read.panel->PropPanel()->setNumber_of_Loops(TNumLoop::nl2);
  ASSERT_TRUE(read.panel->AddDevice(2, 9, TDeviceModel::Drosk_PHS, true, 1));

  OverwritePanelWithRead(*project.panel, *read.panel);

  TVexoPanel& panel = *project.panel;
  EXPECT_EQ(panel.PropPanel()->Password(), "1234");
  EXPECT_EQ(panel.PropPanel()->Connection_Type(), TConnectionType::ctTcpIp);
  EXPECT_EQ(panel.PropPanel()->Panel_Name(), "Panel1");
  EXPECT_EQ(panel.PropPanel()->Model(), TPanelType::Pelm500);
  // What the panel holds came with the file.
  EXPECT_EQ(panel.PropPanel()->Number_of_Loops(), TNumLoop::nl2);
  EXPECT_TRUE(panel.FindDevice(2, 9));
  // The read panel's file carries the project's connection settings.
  std::unique_ptr<TVexoPanel> act = CreateVexoPanel(TPanelType::Pelm500);
  ASSERT_TRUE(act->OpenPanel(folder.path("Panel1.ACT")));
  act->Initialize();
  EXPECT_EQ(act->PropTCPIP()->TCP_IP_Port(), 3001);
  EXPECT_EQ(act->PropPanel()->Password(), "9999");
  // The panel file on disk holds the read configuration.
  std::unique_ptr<TVexoPanel> xml = CreateVexoPanel(TPanelType::Pelm500);
  ASSERT_TRUE(xml->OpenPanel(folder.path("Panel1.XML")));
  xml->Initialize();
  EXPECT_TRUE(xml->FindDevice(2, 9));
}

TEST_F(OverwriteWithRead, AReadFileThatCannotBeSavedLeavesThePanelFileAsItWas) {
  const QByteArray before = folder.read("Panel1.XML");
  // A folder in the way of the read panel's file: it cannot be written.
  QFile::remove(folder.path("Panel1.ACT"));
  ASSERT_TRUE(QDir().mkpath(folder.path("Panel1.ACT")));

  EXPECT_THROW(OverwritePanelWithRead(*project.panel, *read.panel), QuenbyError);

  EXPECT_EQ(folder.read("Panel1.XML"), before);
  EXPECT_EQ(project.panel->PropPanel()->Password(), "1234");
}

}  // namespace
