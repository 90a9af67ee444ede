// A whole conventional configuration written to the panel simulator and read back into another
// document of the same model, over a pseudo-terminal: every value the memory carries comes
// back, and only what the panel and its dialer cannot hold is lost.
#include "comm/conventional/maps/convpanelvalues.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>

#include "comm/conventional/convpanellink.h"
#include "wire/port/seriallinkport.h"
#include "wire/linkfakes.h"
#include "common/fixedfolder.h"
#include "common/temphome.h"
#include "convfakes.h"
#include "convptysession.h"
#include "documents/builtin/builtinfiles.h"
#include "model/panels/base/panelservices.h"
#include "model/panels/conventional/brellmodels.h"
#include "model/panels/conventional/korrmodels.h"
#include "model/panels/conventional/convpanel.h"
#include "model/properties/conv/propkorr.h"
#include "sim/convsimulator.h"

namespace {

using Dump = std::map<QString, QString>;

// Every value of every property object of the panel, as "Object.Property".
Dump dump(TPanelBase& panel) {
  Dump out;
  for (TPropBase* object : panel.findChildren<TPropBase*>(Qt::FindDirectChildrenOnly))
    for (const QString& name : object->GetAllPropNames())
      out[object->objectName() + '.' + name] = object->GetPropValue(name);
  return out;
}

enum Case : unsigned {
  BrellOwnDialer = 1,   // a Brell panel with its own dialer
  BrellKorrDialer = 2,  // a Brell panel with a Korr-type dialer
  Korr = 4,             // a Korr panel
  AnyBrell = BrellOwnDialer | BrellKorrDialer,
};

struct Setting {
  unsigned cases;
  const char* object;
  const char* property;
  const char* value;
};

// Values other than the new documents' for every field the blocks carry, within what the
// panel and its dialer can hold.
const Setting kSettings[] = {
    // The panel block.
    {AnyBrell, "PANEL", "Auto_Signal_Silence", "as20Minutes"},
    {AnyBrell, "PANEL", "Aux_Power_Reset", "Yes"},
    {AnyBrell | Korr, "PANEL", "Reset_Inhibit", "ss1Minute"},
    {AnyBrell, "IDC_Zone_1", "Zone_Type", "WaterFlow_Retard"},
    {AnyBrell, "IDC_Zone_2", "Zone_Type", "Supervisory_Latching"},
    {AnyBrell, "IDC_Zone_3", "Zone_Type", "Monitor_nonLatching"},
    {AnyBrell | Korr, "IDC_Zone_1", "IDC_Class", "A"},
    {AnyBrell | Korr, "IDC_Zone_1", "NAC_Zone_2", "No"},
    {AnyBrell | Korr, "IDC_Zone_2", "NAC_Zone_1", "No"},
    {AnyBrell, "NAC_Zone_1", "Output_Type", "Temporal"},
    {AnyBrell, "NAC_Zone_1", "NAC_Class", "A"},
    {AnyBrell, "NAC_Zone_1", "Silenceable", "No"},
    {AnyBrell, "NAC_Zone_2", "Output_Type", "Continuous"},
    {Korr, "PANEL", "AC_Fail_Delay", "9"},
    {Korr, "PANEL", "Panel_Operating_Mode", "FACom"},
    {Korr, "PANEL", "Enable_Passcode", "Yes"},
    {Korr, "PANEL", "Auto_NAC_Silence", "17"},
    {Korr, "PANEL", "RRM_Mode", "Matrix"},
    {Korr, "PANEL", "WaterFlow_Delay", "wd45"},
    {Korr, "PANEL", "Disable_Lockout", "loAll"},
    {Korr, "IDC_Zone_1", "Zone_Type", "ppWaterFlow_Retard_with_Supervisory"},
    {Korr, "IDC_Zone_2", "Zone_Type", "ppMonitor"},
    {Korr, "IDC_Zone_1", "Matrix_RRM_Relay", "3"},
    {Korr, "IDC_Zone_1", "Coder1", "1"},
    {Korr, "IDC_Zone_1", "Coder2", "12"},
    {Korr, "IDC_Zone_1", "Coder3", "7"},
    {Korr, "IDC_Zone_1", "Coder4", "15"},
    {Korr, "IDC_Zone_2", "Service_Detector_Enable", "Yes"},
    {Korr, "IDC_Zone_3", "Non_Latching", "Yes"},
    {Korr, "NAC_Zone_1", "Output_Type", "ppCoder"},
    {Korr, "NAC_Zone_1", "NAC_Class", "ppParallel"},
    {Korr, "NAC_Zone_1", "Silenceable", "No"},
    {Korr, "NAC_Zone_2", "Output_Type", "ppTemporal"},
    {Korr, "NAC_Zone_2", "NAC_Class", "ppA"},
    // The zones' reporting accounts, carried by the event tables.
    {AnyBrell | Korr, "IDC_Zone_1", "Act_Reporting", "Both"},
    {AnyBrell | Korr, "IDC_Zone_1", "Trbl_Reporting", "Account_2"},
    {AnyBrell | Korr, "IDC_Zone_2", "Act_Reporting", "None"},
    {AnyBrell | Korr, "IDC_Zone_3", "Trbl_Reporting", "None"},
    {AnyBrell | Korr, "NAC_Zone_1", "Trbl_Reporting", "Account_2"},
    {AnyBrell | Korr, "NAC_Zone_2", "Trbl_Reporting", "Both"},
    // Accounts.
    {AnyBrell | Korr, "@Account_1", "Account_ID", "12AB"},
    {AnyBrell | Korr, "@Account_1", "Primary_Phone", "9,123*4#"},
    {AnyBrell | Korr, "@Account_1", "Secondary_Phone", "18005550199"},
    {AnyBrell | Korr, "@Account_2", "Account_ID", "3F9E"},
    {AnyBrell | Korr, "@Account_2", "Primary_Phone", "12345678901234567890"},
    {AnyBrell | Korr, "@Account_1", "Retry_Count", "7"},
    {AnyBrell | Korr, "@Account_2", "Event_Format", "rf42"},
    {AnyBrell | Korr, "@Account_1", "Retry_Time", "9"},
    {BrellOwnDialer, "@Account_2", "Send_Restoral", "No"},
    // A Korr panel's accounts restore as its dialer's flags say.
    {Korr, "@Account_2", "Send_Restoral", "No"},
    {Korr, "@Dialer", "Account_2_Restore", "No"},
    // Settings.
    {AnyBrell | Korr, "@Dialer", "Rings_To_Answer", "9"},
    {AnyBrell | Korr, "@Dialer", "Ring_Type", "Normal"},
    {AnyBrell | Korr, "@Config", "Calling_Party_Disconnect", "33"},
    {AnyBrell | Korr, "@Dialer", "Line_1_Dialing", "Tone"},
    {AnyBrell | Korr, "@Dialer", "CallBack_Enable", "Yes"},
    {AnyBrell | Korr, "@Dialer", "CallBack_Number", "5550100"},
    {AnyBrell | Korr, "@Dialer", "Transmission_Test_Time", "07:05"},
    {AnyBrell | Korr, "@Dialer", "Swinger_Shutdown", "4"},
    {AnyBrell | Korr, "PANEL", "Marketplace", "Canada"},
    {BrellOwnDialer, "PANEL", "Daylight_Saving_Time", "No"},
    {BrellOwnDialer, "@Dialer", "Transmission_Test_Frequency", "tfMonthly"},
    {BrellOwnDialer, "@Dialer", "Dialer_Mode", "Modem_Only"},
    {BrellOwnDialer, "@Dialer", "AC_Fail_Delay", "ac15_hours"},
    {BrellKorrDialer | Korr, "@Dialer", "Dialer_Mode", "LCD_Only"},
    {BrellKorrDialer | Korr, "@Config", "Line_1_Cut_Duration", "150"},
    {BrellKorrDialer | Korr, "@Config", "Line_2_Cut_Duration", "90"},
    {BrellKorrDialer | Korr, "@Config", "Dial_Tone_TimeOut", "12"},
    {BrellKorrDialer | Korr, "@Dialer", "Ground_Fault", "No"},
    {BrellKorrDialer | Korr, "@Dialer", "Blind_Call_Dial", "Yes"},
    {BrellKorrDialer | Korr, "@Dialer", "Test_Message_Frequency", "24"},
    {BrellKorrDialer | Korr, "@Dialer", "DST_ADjustment", "30"},
    {BrellKorrDialer | Korr, "@Dialer", "DST_Start_Month", "April"},
    {BrellKorrDialer | Korr, "@Dialer", "DST_End_Month", "October"},
    {BrellKorrDialer | Korr, "@Dialer", "DST_Start_Week", "Third"},
    {BrellKorrDialer | Korr, "@Dialer", "DST_End_Week", "Last"},
    {BrellKorrDialer | Korr, "@Dialer", "DST_Start_Weekday", "Saturday"},
    {BrellKorrDialer | Korr, "@Dialer", "DST_End_Weekday", "Monday"},
    {BrellKorrDialer | Korr, "@Dialer", "DST_Start_Hour", "3"},
    {BrellKorrDialer | Korr, "@Dialer", "DST_End_Hour", "1"},
    {BrellKorrDialer, "Korr_Dialer_Basic_Configuration", "Conv_Korr_AC_Fail_Delay", "11"},
    // Display lines: one full line, one empty.
    {AnyBrell | Korr, "Banner", "Line_1", "NORTH WING PANEL"},
    {AnyBrell | Korr, "Banner", "Line_2", ""},
    {Korr, "IDC_Zone_1", "Description", "LOBBY NORTH 0001"},
    {Korr, "IDC_Zone_2", "Description", "STAIRS     EAST "},
    {Korr, "IDC_Zone_3", "Description", "                "},
    // Event codes: the system events, IDC and NAC events of the dialer in use.
    {AnyBrell, "Event_System_AC_Failure", "CID", "302"},
    {AnyBrell, "Event_System_AC_Failure", "Account", "Both"},
    {AnyBrell, "Event_System_AC_Failure", "_42_Event_Digit_1", "7"},
    {AnyBrell, "Event_System_AC_Failure", "_42_Event_Digit_2", "A"},
    {AnyBrell, "Event_System_Walk_Test", "Account", "None"},
    {AnyBrell, "Event_System_CMS_Test_Normal", "CID", "603"},
    {BrellOwnDialer, "Event_IDC_Alarm", "CID", "111"},
    {BrellOwnDialer, "Event_IDC_Alarm", "_42_Event_Digit_2", "3"},
    {BrellOwnDialer, "Event_IDC_Trouble", "_42_Event_Digit_2", "Z"},
    {BrellOwnDialer, "Event_IDC_Monitor", "_42_Event_Digit_1", "C"},
    {BrellOwnDialer, "Event_NAC_Trouble", "CID", "321"},
    {BrellOwnDialer, "Event_NAC_Trouble", "_42_Event_Digit_1", "B"},
    {BrellOwnDialer, "Event_NAC_Trouble", "_42_Event_Digit_2", "Z"},
    {BrellOwnDialer, "Event_Restore_Restore", "NAC_42_Restore_First_Digit", "4"},
    {BrellOwnDialer, "Event_Restore_Restore", "IDC_42_Restore_First_Digit", "5"},
    {BrellOwnDialer, "Event_Restore_Restore", "System_42_Restore_First_Digit", "6"},
    {BrellKorrDialer, "Event_Restore_Restore", "System_42_Restore_First_Digit", "8"},
    {Korr, "Event_System_AC_Failure", "CID", "302"},
    {Korr, "Event_System_AC_Failure", "Account", "Account_2"},
    {Korr, "Event_System_AC_Failure", "Act_42_Digit_1", "7"},
    {Korr, "Event_System_AC_Failure", "Res_42_Digit_1", "8"},
    {Korr, "Event_System_AC_Failure", "Act_42_Digit_2", "A"},
    {Korr, "Event_System_AC_Failure", "Res_42_Digit_2", "B"},
    {Korr, "Event_System_RRM_Disable", "CID", "551"},
    {Korr, "Event_System_RRM_Disable", "Account", "Both"},
    {Korr, "Event_IDC_Disable", "CID", "571"},
    {Korr, "Event_IDC_Disable", "Act_42_Digit_2", "4"},
    {Korr, "Event_IDC_Disable", "Res_42_Digit_2", "Z"},
    {Korr, "Event_IDC_Alarm", "Res_42_Digit_1", "9"},
    {Korr, "Event_NAC_Trouble", "CID", "321"},
    {Korr, "Event_NAC_Trouble", "Act_42_Digit_1", "2"},
    {Korr, "Event_NAC_Trouble", "Res_42_Digit_2", "Z"},
    {BrellKorrDialer, "Korr_Event_IDC_Disable", "CID", "571"},
    {BrellKorrDialer, "Korr_Event_IDC_Disable", "Act_42_Digit_2", "4"},
    {BrellKorrDialer, "Korr_Event_IDC_Disable", "Res_42_Digit_2", "Z"},
    {BrellKorrDialer, "Korr_Event_IDC_Alarm", "Res_42_Digit_1", "9"},
    {BrellKorrDialer, "Korr_Event_NAC_Trouble", "CID", "321"},
    {BrellKorrDialer, "Korr_Event_NAC_Trouble", "Act_42_Digit_1", "2"},
    {BrellKorrDialer, "Korr_Event_NAC_Trouble", "Res_42_Digit_2", "Z"},
};

struct Model {
  TPanelType type;
  quint8 code;
  Case kind;
  std::unique_ptr<TPanelBase> (*make)();
  int dialerWrites;  // dialer requests of a whole write
};

template <class Panel>
std::unique_ptr<TPanelBase> make() {
  return std::make_unique<Panel>();
}

class ConvPanelValuesRoundTrip : public ConvPtySession {
 protected:
  std::unique_ptr<TPanelBase> open(const Model& m, const QString& file) {
    EXPECT_TRUE(SaveStringToFile(home.file(file), NewPanelDocumentText(m.type, "P1").toLatin1()));
    std::unique_ptr<TPanelBase> panel = m.make();
    EXPECT_TRUE(panel->OpenPanel(home.file(file))) << panel->GetLastError().toStdString();
    panel->Initialize();
    if (m.kind == BrellKorrDialer)
      object(*panel, "PANEL")->SetPropValue("Dialer_Model", QStringLiteral("KorrDACT"));
    return panel;
  }
  static TPropBase* object(TPanelBase& panel, const char* name) {
    return panel.findChild<TPropBase*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
  }
  // The object a setting names; "@Dialer", "@Config" and "@Account_n" stand for the objects
  // of the dialer in use.
  static TPropBase* object(TPanelBase& panel, Case kind, const char* name) {
    QString n = QLatin1String(name);
    const QString korr = kind == BrellOwnDialer ? QString() : QStringLiteral("Korr_");
    if (n == "@Dialer") n = (kind == BrellKorrDialer ? korr : QString()) + "Dialer_Basic_Configuration";
    if (n == "@Config") n = (kind == BrellKorrDialer ? korr : QString()) + "Dialer_Advanced_Configuration";
    if (n.startsWith("@Account_")) n = korr + n.mid(1);
    return panel.findChild<TPropBase*>(n, Qt::FindDirectChildrenOnly);
  }
  // Runs one operation with the link serving `panel`; the events it raised.
  QStringList run(TPanelBase& panel, quint8 operation) {
    ConvPanelLink linkPanel(&panel);
    SerialLinkPort port;
    TCommunication link(&port, nullptr, 0);
    linkPanel.Attach(link);
    link.Status = &status;
    ConvRecorder recorder(link);
    RunConvOperation(link, recorder, simulator, operation);
    link.ClosePort();
    return recorder.events;
  }
  int dialerRequests() const {
    int n = 0;
    for (const ConvSimRequest& r : simulator.requests())
      if ((r.command == 0x83 || r.command == 0x84) && !r.payload.isEmpty() && r.payload[0] == 1)
        ++n;
    return n;
  }
};

TEST_F(ConvPanelValuesRoundTrip, WhatIsWrittenReadsBackIntoAnotherDocument) {
  const Model models[] = {
      {TPanelType::Brell302, 3, BrellOwnDialer, &make<TPanelBrell302>, 13},
      {TPanelType::Brell502, 5, BrellOwnDialer, &make<TPanelBrell502>, 15},
      {TPanelType::Brell1004, 10, BrellOwnDialer, &make<TPanelBrell1004>, 22},
      {TPanelType::Brell302, 3, BrellKorrDialer, &make<TPanelBrell302>, 12},
      {TPanelType::Brell502, 5, BrellKorrDialer, &make<TPanelBrell502>, 14},
      {TPanelType::Brell1004, 10, BrellKorrDialer, &make<TPanelBrell1004>, 21},
      {TPanelType::Korr302, 4, Korr, &make<TPanelKorr302>, 15},
      {TPanelType::Korr502, 6, Korr, &make<TPanelKorr502>, 19},
      {TPanelType::Korr1004, 11, Korr, &make<TPanelKorr1004>, 31},
  };
  // What the dialer holds in the Korr-type table's last slot before the write: Both, CID 551,
  // digits 1 2 3 4.
  const QByteArray slot22 = QByteArray::fromHex("53 15 21 43");
  for (const Model& m : models) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(enumToStr(m.type)).arg(m.kind).toStdString());
    std::unique_ptr<TPanelBase> written = open(m, "A.XML");
    std::unique_ptr<TPanelBase> read = open(m, "B.XML");
    for (const Setting& s : kSettings) {
      if (!(s.cases & m.kind)) continue;
      TPropBase* o = object(*written, m.kind, s.object);
      ASSERT_NE(o, nullptr) << s.object;
      o->SetPropValue(QLatin1String(s.property), QLatin1String(s.value));
      ASSERT_EQ(o->GetPropValue(QLatin1String(s.property)), QLatin1String(s.value))
          << s.object << '.' << s.property;
    }
    simulator.panel.modelCode = m.code;
    simulator.panel.dialerVersion[0] = m.kind == BrellOwnDialer ? 1 : 2;
    simulator.panel.setPasscode(
        object(*written, "PANEL")->GetPropValue("Old_Passcode").toLatin1().constData());
    simulator.panel.setMemory(1, 0x013D, slot22);

    const QStringList writeEvents = run(*written, ConvOperation::WritePanelAndDialer);
    EXPECT_TRUE(writeEvents.contains("download")) << writeEvents.join('|').toStdString();
    EXPECT_EQ(dialerRequests(), m.dialerWrites);
    const QStringList readEvents = run(*read, ConvOperation::ReadPanelAndDialer);
    EXPECT_TRUE(readEvents.contains("update")) << readEvents.join('|').toStdString();
    for (const QStringList* events : {&writeEvents, &readEvents})
      for (const QString& e : *events)
        EXPECT_FALSE(e.startsWith("error") || e.startsWith("popup") || e.contains("Warning"))
            << e.toStdString();

    Dump before = dump(*written);
    Dump after = dump(*read);
    // Known losses, each checked for what it reads back as.
    const auto lost = [&](const QString& key, const QString& readAs) {
      EXPECT_EQ(after[key].toStdString(), readAs.toStdString()) << key.toStdString();
      before.erase(key);
      after.erase(key);
    };
    for (const char* stamp : {"PANEL.Start_Date", "PANEL.Last_Modified"}) {
      before.erase(stamp);
      after.erase(stamp);
    }
    const Dump fresh = dump(*open(m, "C.XML"));
    if (m.kind != BrellOwnDialer) {
      // The Korr-type dialer keeps the daylight-saving bit but does not report it.
      lost("PANEL.Daylight_Saving_Time", fresh.at("PANEL.Daylight_Saving_Time"));
    }
    for (auto& [key, value] : before) {
      // A system event has no zone for a digit that follows the zone number.
      static const QRegularExpression kSystemDigit2(
          QStringLiteral("^Event_System_.*Digit_2$"));
      if (value == "Z" && kSystemDigit2.match(key).hasMatch()) value = "0";
      // The display fills a text up with blanks: blanks at its end cannot be told from the
      // filling and do not come back.
      if (m.kind == Korr && key.endsWith(".Description") && key.startsWith("IDC_Zone_"))
        while (value.endsWith(u' ')) value.chop(1);
      // The flags of NAC zones 3 and 4 go out only from a ten-zone Korr panel: a read into a
      // panel of fewer zones leaves that panel's own.
      if (m.kind == Korr && written->GetNumIDCZones() < 10 &&
          (key.endsWith(".NAC_Zone_3") || key.endsWith(".NAC_Zone_4")))
        value = fresh.at(key);
    }
    if (m.kind == BrellKorrDialer) {
      const QString restore = before.at("Event_Restore_Restore.System_42_Restore_First_Digit");
      lost("Event_Restore_Restore.System_42_Restore_First_Digit",
           fresh.at("Event_Restore_Restore.System_42_Restore_First_Digit"));
      // The Brell panel's own system events go out in the Korr-type table and come back into
      // the Korr-type list; the last slot, which the Brell list has no event for, comes back
      // as the dialer held it.
      const QStringList brellNames = TConvPanel::SystemEventNames();
      const QStringList korrNames = TConvPanel::KorrSystemEventNames();
      for (int slot = 0; slot < 21; ++slot) {
        const ConvMap::BrellInKorrSlot& s = ConvMap::kBrellInKorrSystemSlots[slot];
        const QString from = "Event_System_" + brellNames[s.brellIndex - 1] + '.';
        const QString to = "Korr_Event_System_" + korrNames[ConvMap::kKorrSystemOrder[slot] - 1] + '.';
        SCOPED_TRACE(to.toStdString());
        EXPECT_EQ(after[to + "CID"], before[from + "CID"]);
        EXPECT_EQ(after[to + "Account"], before[from + "Account"]);
        EXPECT_EQ(after[to + "Act_42_Digit_1"], before[from + "_42_Event_Digit_1"]);
        EXPECT_EQ(after[to + "Act_42_Digit_2"], before[from + "_42_Event_Digit_2"]);
        EXPECT_EQ(after[to + "Res_42_Digit_1"],
                  s.restoreDigit ? restore : before[from + "_42_Event_Digit_1"]);
        EXPECT_EQ(after[to + "Res_42_Digit_2"], before[from + "_42_Event_Digit_2"]);
      }
      const QString last = "Korr_Event_System_RRM_Disable.";
      EXPECT_EQ(QStringList({after[last + "Account"], after[last + "CID"],
                             after[last + "Act_42_Digit_1"], after[last + "Act_42_Digit_2"],
                             after[last + "Res_42_Digit_1"], after[last + "Res_42_Digit_2"]})
                    .join(' ')
                    .toStdString(),
                "Both 551 1 2 3 4");
      // The Brell list itself is not read back: it stays as the other document had it.
      for (auto it = before.begin(); it != before.end();) {
        const bool system = it->first.startsWith("Event_System_") ||
                            it->first.startsWith("Korr_Event_System_");
        if (system) {
          if (it->first.startsWith("Event_System_")) {
            EXPECT_EQ(after[it->first], fresh.at(it->first)) << it->first.toStdString();
          }
          after.erase(it->first);
          it = before.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (const auto& [key, value] : before) {
      // A system entry has no zone: its 'Z' and 0 are one byte, and a document that holds 'Z'
      // keeps it for the 0 read.
      const bool systemZone = key.startsWith("Event_System_") && key.endsWith("Digit_2") &&
                              value == "0" && after[key] == "Z";
      if (after[key] != value && !systemZone)
        ADD_FAILURE() << qPrintable(key) << " written '" << qPrintable(value) << "' read '"
                      << qPrintable(after[key]) << "'";
    }
    EXPECT_EQ(before.size(), after.size());
  }
}

// The rules of storing what a block reads, on one document without a line.
class ConvPanelValuesDecode : public ::testing::Test {
 protected:
  void SetUp() override { VexoFiles().SetPropProject(&folder); }
  void TearDown() override { VexoFiles().SetPropProject(nullptr); }
  template <class Panel>
  std::unique_ptr<TPanelBase> open(TPanelType type, bool korrDialer = false) {
    EXPECT_TRUE(SaveStringToFile(home.file("P.XML"), NewPanelDocumentText(type, "P").toLatin1()));
    auto panel = std::make_unique<Panel>();
    EXPECT_TRUE(panel->OpenPanel(home.file("P.XML")));
    panel->Initialize();
    if (korrDialer) prop(*panel, "PANEL")->SetPropValue("Dialer_Model", QStringLiteral("KorrDACT"));
    return panel;
  }
  static TPropBase* prop(TPanelBase& panel, const char* name) {
    return panel.findChild<TPropBase*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
  }

  TempHome home;
  FixedFolder folder{home.path() + '/'};
};

// A second digit that differs between the tables of zones 1 and 2 follows the zone number; one
// that is the same in both is a fixed digit.
TEST_F(ConvPanelValuesDecode, ZoneTwoTellsWhichDigitsFollowTheZone) {
  struct Case {
    const char* what;
    bool korr;
    quint8 zone1;  // byte 2 of every entry of zone 1's table (and byte 3 of a Korr entry)
    quint8 zone2;
    const char* digit2;
  } const cases[] = {
      {"Brell: 1 then 2", false, 0x11, 0x21, "Z"},
      {"Brell: 7 in both", false, 0x71, 0x71, "7"},
      {"Korr: 1 then 2", true, 0x1E, 0x2E, "Z"},
      {"Korr: A in both", true, 0xA3, 0xA3, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto panel = c.korr ? open<TPanelKorr1004>(TPanelType::Korr1004)
                        : open<TPanelBrell1004>(TPanelType::Brell1004);
    ConvPanelValues values(panel.get());
    const int entries = c.korr ? 6 : 5;
    const auto table = [&](quint8 digits) {
      QByteArray bytes;
      for (int i = 0; i < entries; ++i) {
        // CID 3 6 1, account 2; the restore digits of a Korr entry as its activation ones.
        bytes += QByteArray::fromHex("32 16");
        bytes += static_cast<char>(digits);
        if (c.korr) bytes += static_cast<char>(digits);
      }
      return bytes;
    };
    ASSERT_TRUE(values.DecodeDialerBlock(ConvMap::DialerBlock::IDCEvents, 1, table(c.zone1)));
    ASSERT_TRUE(values.DecodeDialerBlock(ConvMap::DialerBlock::IDCEvents, 2, table(c.zone2)));
    TPropBase* alarm = prop(*panel, "Event_IDC_Alarm");
    const QString digit1 = ConvMap::HexChar(c.zone1 & 0x0F);
    if (c.korr) {
      EXPECT_EQ(alarm->GetPropValue("Act_42_Digit_2"), QLatin1String(c.digit2));
      EXPECT_EQ(alarm->GetPropValue("Res_42_Digit_2"), QLatin1String(c.digit2));
      EXPECT_EQ(alarm->GetPropValue("Res_42_Digit_1"), digit1);
    } else {
      EXPECT_EQ(alarm->GetPropValue("_42_Event_Digit_2"), QLatin1String(c.digit2));
      EXPECT_EQ(alarm->GetPropValue("_42_Event_Digit_1"), digit1);
    }
    EXPECT_EQ(alarm->GetPropValue("CID"), QStringLiteral("361"));
    EXPECT_EQ(prop(*panel, "IDC_Zone_2")->GetPropValue("Act_Reporting"), QStringLiteral("Account_2"));
  }
}

TEST_F(ConvPanelValuesDecode, ASystemAccountCodeWithoutANameKeepsOrClearsTheAccount) {
  struct Case {
    const char* what;
    TPanelType type;
    bool korrDialer;
    const char* event;  // the event of the first entry of the table
    const char* account;
  } const cases[] = {
      {"Brell dialer keeps it", TPanelType::Brell502, false, "Event_System_Internal_Comm_Trouble",
       "Account_2"},
      {"Korr-type dialer of a Brell panel clears it", TPanelType::Brell502, true,
       "Korr_Event_System_Internal_Comm_Trouble", "None"},
      {"Korr panel clears it", TPanelType::Korr502, false, "Event_System_Internal_Comm_Trouble",
       "None"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto panel = c.type == TPanelType::Korr502 ? open<TPanelKorr502>(c.type)
                                               : open<TPanelBrell502>(c.type, c.korrDialer);
    prop(*panel, c.event)->SetPropValue("Account", QStringLiteral("Account_2"));
    ConvPanelValues values(panel.get());
    const QByteArray entries = QByteArray::fromHex("35 16 21 43").repeated(10);
    ASSERT_TRUE(values.DecodeDialerBlock(ConvMap::DialerBlock::SystemRead1, 1, entries));
    EXPECT_EQ(prop(*panel, c.event)->GetPropValue("Account"), QLatin1String(c.account));
    EXPECT_EQ(prop(*panel, c.event)->GetPropValue("CID"), QStringLiteral("361"));
  }
}

// What the dialer reports of the market is only stored: the Korr panel's own reaction to a
// new market does not run for it, and stays in place afterwards.
TEST_F(ConvPanelValuesDecode, TheKorrMarketIsStoredWithoutThePanelsUpdateHandler) {
  auto panel = open<TPanelKorr302>(TPanelType::Korr302);
  TPropBase* panelObject = prop(*panel, "PANEL");
  QStringList updates;
  panelObject->OnUpdate = [&](TPropBase*, const QString& name) {
    updates << name;
    return true;
  };
  ConvPanelValues values(panel.get());
  QByteArray settings = values.DialerBlockData(ConvMap::DialerBlock::Settings, 1);
  settings[22] = 0x02;  // Canada
  settings[11] = static_cast<char>((settings[11] & 0x0F) | 0x70);  // AC fail delay 7
  ASSERT_TRUE(values.DecodeDialerBlock(ConvMap::DialerBlock::Settings, 1, settings));
  EXPECT_EQ(panelObject->GetPropValue("Marketplace"), QStringLiteral("Canada"));
  EXPECT_EQ(panelObject->GetPropValue("AC_Fail_Delay"), QStringLiteral("7"));
  EXPECT_EQ(updates, QStringList{"AC_Fail_Delay"});
  ASSERT_TRUE(panelObject->OnUpdate);
}

// A test time the dialer holds that is no time of day is reported and leaves the document's.
TEST_F(ConvPanelValuesDecode, ATestTimeThatIsNoTimeKeepsTheDocumentsTime) {
  struct Case {
    const char* what;
    bool korrDialer;
    int hourOffset;
  } const cases[] = {{"Brell dialer", false, 5}, {"Korr-type dialer", true, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto panel = open<TPanelBrell302>(TPanelType::Brell302, c.korrDialer);
    TPropBase* dialer = prop(*panel, c.korrDialer ? "Korr_Dialer_Basic_Configuration"
                                                  : "Dialer_Basic_Configuration");
    dialer->SetPropValue("Transmission_Test_Time", QStringLiteral("06:30"));
    dialer->SetPropValue("Swinger_Shutdown", QStringLiteral("3"));
    ConvPanelValues values(panel.get());
    QByteArray settings = values.DialerBlockData(ConvMap::DialerBlock::Settings, 1);
    settings[c.hourOffset] = 24;
    settings[c.hourOffset + 1] = 0;
    settings[c.korrDialer ? 23 : 19] = 9;  // the swinger shutdown count
    EXPECT_FALSE(values.DecodeDialerBlock(ConvMap::DialerBlock::Settings, 1, settings));
    EXPECT_EQ(dialer->GetPropValue("Transmission_Test_Time"), QStringLiteral("06:30"));
    EXPECT_EQ(dialer->GetPropValue("Swinger_Shutdown"), QStringLiteral("9"));
  }
}

TEST_F(ConvPanelValuesRoundTrip, TheAccessCodeChangeWritesThePasscodeAndMakesItTheOldOne) {
  struct Case {
    Model model;
    const char* passcode;
    int address;
    const char* bytes;
  } const cases[] = {
      {{TPanelType::Brell302, 3, BrellOwnDialer, &make<TPanelBrell302>, 0}, "1234567", 0x0070,
       "21 43 65 07"},
      {{TPanelType::Brell302, 3, BrellKorrDialer, &make<TPanelBrell302>, 0}, "7654321", 0x0095,
       "67 45 23 01"},
      {{TPanelType::Korr502, 6, Korr, &make<TPanelKorr502>, 0}, "2468", 0x0095, "42 86 00 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passcode);
    std::unique_ptr<TPanelBase> panel = open(c.model, "A.XML");
    TPropBase* panelObject = object(*panel, "PANEL");
    simulator.panel.modelCode = c.model.code;
    simulator.panel.dialerVersion[0] = c.model.kind == BrellOwnDialer ? 1 : 2;
    simulator.panel.setPasscode(panelObject->GetPropValue("Old_Passcode").toLatin1().constData());
    panelObject->SetPropValue("Passcode", QLatin1String(c.passcode));
    const QStringList events = run(*panel, ConvOperation::ChangePasscode);
    EXPECT_EQ(events.last(), QStringLiteral("info:Access Code Changed"));
    EXPECT_EQ(simulator.panel.memory(1, c.address, 4).toHex(' '), QByteArray(c.bytes));
    EXPECT_EQ(panelObject->GetPropValue("Old_Passcode"), QLatin1String(c.passcode));
  }
}

// A test time the dialer holds that is no time of day: the read goes on to its end, says so in
// its log and keeps the document's time.
TEST_F(ConvPanelValuesRoundTrip, AReadOfATimeThatIsNoTimeIsLoggedAndGoesOn) {
  const Model m{TPanelType::Brell502, 5, BrellOwnDialer, &make<TPanelBrell502>, 15};
  std::unique_ptr<TPanelBase> panel = open(m, "A.XML");
  TPropBase* dialer = object(*panel, "Dialer_Basic_Configuration");
  dialer->SetPropValue("Transmission_Test_Time", QStringLiteral("06:30"));
  simulator.panel.modelCode = m.code;
  simulator.panel.dialerVersion[0] = 1;
  simulator.panel.setPasscode(
      object(*panel, "PANEL")->GetPropValue("Old_Passcode").toLatin1().constData());
  simulator.panel.setMemory(1, 0x00A4 + 5, QByteArray::fromHex("19 00"));  // 25:00
  const QStringList events = run(*panel, ConvOperation::ReadDialer);
  EXPECT_TRUE(events.contains("info:Warning: a value read from the dialer could not be stored"));
  EXPECT_EQ(events.last(), QStringLiteral("update"));
  EXPECT_EQ(dialer->GetPropValue("Transmission_Test_Time"), QStringLiteral("06:30"));
}

}  // namespace

namespace {

// A panel value the document refuses: the read goes on to its end, says so in its log instead
// of reporting a successful read, and keeps the document's value.
TEST_F(ConvPanelValuesRoundTrip, APanelValueThatCannotBeStoredIsReported) {
  const Model m{TPanelType::Brell302, 3, BrellOwnDialer, &make<TPanelBrell302>, 0};
  std::unique_ptr<TPanelBase> written = open(m, "A.XML");
  std::unique_ptr<TPanelBase> read = open(m, "B.XML");
  object(*written, "PANEL")->SetPropValue("Auto_Signal_Silence", QStringLiteral("as20Minutes"));
  simulator.panel.modelCode = m.code;
  simulator.panel.dialerVersion[0] = 1;
  simulator.panel.setPasscode(
      object(*written, "PANEL")->GetPropValue("Old_Passcode").toLatin1().constData());
  ASSERT_TRUE(run(*written, ConvOperation::WritePanelBlock).contains("info:Panel Write Successful"));

  TPropBase* panelObject = object(*read, "PANEL");
  ASSERT_EQ(panelObject->GetPropValue("Auto_Signal_Silence"), QStringLiteral("asOff"));
  panelObject->OnSetProperty = [bridge = panelObject->OnSetProperty](
                                   TPropBase* sender, const QString& name, const QString& value) {
    if (name == u"Auto_Signal_Silence")
      throw QuenbyError(QStringLiteral("The panel document cannot be written"));
    return bridge(sender, name, value);
  };
  const QStringList events = run(*read, ConvOperation::ReadPanelBlock);
  EXPECT_TRUE(events.contains("info:Warning: a value read from the panel could not be stored"))
      << events.join('|').toStdString();
  EXPECT_FALSE(events.contains("info:Panel Read Successful"));
  EXPECT_EQ(events.last(), QStringLiteral("update"));
}

}  // namespace
