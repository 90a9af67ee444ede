// The conventional session against the panel simulator over a pseudo-terminal: passcodes,
// the panel check, the status and history reads and the panel block write and read.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include "wire/port/seriallinkport.h"
#include "wire/linkfakes.h"
#include "common/fixedfolder.h"
#include "common/localeguard.h"
#include "common/temphome.h"
#include "convfakes.h"
#include "convptysession.h"
#include "foundation/settings/inifile.h"
#include "model/properties/history/prophistory.h"
#include "sim/convsimulator.h"
#include "sim/simprogram.h"

namespace {

using Family = ConvLinkPanel::Family;

// Fixture for the tests below. It adds a fake memory map to the base session, whose link is handed
// a plain pointer to that map, so the base TearDown drops the link while the map still exists.
class ConvSession : public ConvPtySession {
 protected:
  // May be called again within a test: panel, link and recorder are then replaced, while
  // simulator, port, status and map carry on. What one case sets on those four is still set in the
  // next.
  void start(Family family, TPanelType type) { StartLink(family, type, &map); }
  // Each run clears the simulator's request list before it dials, so this returns the commands of
  // the latest operation, in the order they arrived.
  std::vector<int> commands() const {
    std::vector<int> out;
    for (const ConvSimRequest& r : simulator.requests()) out.push_back(r.command);
    return out;
  }
  // The two properties hold the candidates of a logon: Old_Passcode is sent first, and Passcode
  // follows if the panel refuses it.
  void setPasscodes(const QString& old, const QString& current) {
    panel->prop->SetPropValue("Old_Passcode", old);
    panel->prop->SetPropValue("Passcode", current);
  }

  // The link reads blocks to write from this map and hands it the blocks it has read. Its call
  // list and module bytes persist until a test resets them.
  FakeMemoryMap map;
};

// A passcode travels as four bytes with the digits of each pair swapped and zeros behind: "1234"
// becomes 21 43 00 00. At most eight digits fit, so "123456789" is sent as 21 43 65 87. An
// accepted second passcode moves into Old_Passcode; a refusal of both leaves it as it was.
TEST_F(ConvSession, ThePasscodeLastKnownToThePanelIsTriedFirst) {
  struct Case {
    const char* what;
    const char* oldPasscode;
    const char* passcode;
    const char* panelPasscode;
    std::vector<const char*> sent;  // the Initiate Session payloads
    const char* oldAfter;
    bool refused;
  } const cases[] = {
      {"old right", "1234", "5678", "1234", {"21 43 00 00"}, "1234", false},
      {"old wrong, new right", "1234", "5678", "5678", {"21 43 00 00", "65 87 00 00"}, "5678",
       false},
      {"both wrong", "1234", "5678", "9999", {"21 43 00 00", "65 87 00 00"}, "1234", true},
      {"nine characters", "123456789", "", "12345678", {"21 43 65 87"}, "123456789", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(Family::Brell, TPanelType::Brell302);
    setPasscodes(c.oldPasscode, c.passcode);
    simulator.panel.setPasscode(c.panelPasscode);
    // Code 0 requests nothing after the panel check, so the last command shows directly whether
    // the logon got through.
    run(0);
    std::vector<QByteArray> sent;
    // 0x86 is the Initiate Session command. Filtering on it leaves one payload for each passcode
    // tried, in order.
    for (const ConvSimRequest& r : simulator.requests())
      if (r.command == 0x86) sent.push_back(r.payload.toHex(' '));
    std::vector<QByteArray> expected;
    // toHex writes its digits in lower case, so the expected text is lowered to compare equal.
    for (const char* payload : c.sent) expected.push_back(QByteArray(payload).toLower());
    EXPECT_EQ(sent, expected);
    // In the nine-character case the property keeps all nine characters although eight were sent.
    EXPECT_EQ(panel->prop->GetPropValue("Old_Passcode"), c.oldAfter);
    if (c.refused) {
      EXPECT_EQ(recorder->errors(), QStringList{"popup:6:Passcode Incorrect"});
      EXPECT_EQ(commands().back(), 0x86) << "nothing follows the refusal";
    } else {
      EXPECT_TRUE(recorder->errors().isEmpty());
      EXPECT_EQ(commands().back(), 0x81) << "the panel check follows the session";
    }
  }
}

// The checks run on the reply to the first 0x81 request. A wrong model or dialer ends the session
// with 0x85, while missing programming access stops the operation and leaves the session open.
// Either flag, 0x01 for the jumper or 0x10 for unattended download, is enough to pass.
TEST_F(ConvSession, ThePanelCheckStopsOnAnotherModelDialerOrNoProgrammingAccess) {
  const QString crlf = "\r\n";
  struct Case {
    const char* what;
    Family family;
    TPanelType type;
    const char* dialerModel;
    quint8 modelCode;
    quint8 dialerByte;
    quint8 flags;
    QString error;  // empty: the status read goes through
    bool terminates;
  } const cases[] = {
      {"Brell panel, other model", Family::Brell, TPanelType::Brell302, "BrellDACT", 4, 1, 0x01,
       "popup:5:Panel Mismatched" + crlf + "Project Panel is a Brell302 Panel" + crlf +
           "Connected Panel is a ",
       true},
      {"Korr panel, Brell model", Family::Korr, TPanelType::Korr302, "BrellDACT", 3, 1, 0x01,
       "popup:5:Panel Mismatched" + crlf + "Project Panel is a Korr302 Panel" + crlf +
           "Connected Panel is a Brell302 Panel",
       true},
      {"project dialer Korr type, panel dialer Brell", Family::Brell, TPanelType::Brell502,
       "KorrDACT", 5, 1, 0x01,
       "popup:10000:Dialer Mismatchted" + crlf + "Project dialer is a Ostrel-DACT" + crlf +
           "Panel dialer is a BrellDACT",
       true},
      {"project dialer Brell, panel dialer Korr type", Family::Brell, TPanelType::Brell1004,
       "BrellDACT", 10, 2, 0x01,
       "popup:10000:Dialer Mismatchted" + crlf + "Project dialer is a BrellDACT" + crlf +
           "Panel dialer is a Ostrel-DACT",
       true},
      {"a Korr panel has no dialer check", Family::Korr, TPanelType::Korr1004, "BrellDACT", 11, 9,
       0x01, "", false},
      {"jumper out, unattended download off", Family::Brell, TPanelType::Brell302, "BrellDACT",
       3, 1, 0x00,
       "popup:0:Please put in the program jumper or " + crlf + "enable the unattended download mode",
       false},
      {"unattended download on", Family::Brell, TPanelType::Brell302, "BrellDACT", 3, 1, 0x10, "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(c.family, c.type);
    panel->prop->SetPropValue("Dialer_Model", c.dialerModel);
    simulator.panel.modelCode = c.modelCode;
    // The check turns on the first dialer byte: 1 is reported as BrellDACT and 2 as Ostrel-DACT,
    // and the project's KorrDACT is also shown as Ostrel-DACT. The Korr1004 case sends 9, which
    // matches neither, and still passes.
    simulator.panel.dialerVersion = {c.dialerByte, 0, 0};
    simulator.panel.programmingFlags = c.flags;
    run(ConvOperation::ReadStatus);
    EXPECT_EQ(recorder->only("status").size(), 1) << "the status is shown before any check";
    if (c.error.isEmpty()) {
      EXPECT_TRUE(recorder->errors().isEmpty()) << recorder->errors().join('|').toStdString();
      // The two 0x81 requests are different steps: the first serves the panel check, the second is
      // the status read the operation asked for.
      EXPECT_EQ(commands(), (std::vector<int>{0x86, 0x81, 0x81}));
      EXPECT_EQ(recorder->only("upload").size(), 1);
    } else {
      EXPECT_EQ(recorder->errors(), QStringList{c.error});
      EXPECT_FALSE(recorder->events.contains("upload"));
      // Without programming access the check's own 0x81 stays the last command, since no terminate
      // request is sent.
      EXPECT_EQ(commands().back(), c.terminates ? 0x85 : 0x81);
      EXPECT_EQ(simulator.panel.sessionOpen(), !c.terminates);
    }
  }
}

// What each operation code sends after the session and the panel check.
TEST_F(ConvSession, EachOperationCodeStartsItsOwnRequest) {
  // The last request is compared by its start, so a row may leave out the payload bytes that
  // follow. In the block reads 0x23 is 35 bytes for Brell and 0x2f is 47 for Korr, the same
  // lengths the block round trip below uses.
  struct Case {
    quint8 code;
    Family family;
    const char* lastRequest;  // command and payload of the last request, hex
    const char* mapCall;      // what the memory map was asked, or ""
  } const cases[] = {
      {ConvOperation::ReadStatus, Family::Brell, "81", ""},
      {ConvOperation::ReadHistory, Family::Brell, "82 00 00", ""},
      {ConvOperation::ReadHistory, Family::Other, "81", ""},
      {ConvOperation::WalkTest, Family::Brell, "90 00 01 01", ""},
      {ConvOperation::WritePanelBlock, Family::Brell, "83 00 00 00", ""},
      {ConvOperation::ReadPanelBlock, Family::Brell, "84 00 23 00 00", ""},
      {ConvOperation::ReadPanelBlock, Family::Korr, "84 00 2f 00 00", ""},
      {ConvOperation::ReadPanelBlock, Family::Other, "81", ""},
      {ConvOperation::WriteDialer, Family::Brell, "81", "dialer write"},
      {ConvOperation::ReadDialer, Family::Korr, "81", "dialer read"},
      {ConvOperation::ReadDialer, Family::Other, "81", ""},
      {ConvOperation::ChangePasscode, Family::Brell, "81", "access code"},
      {145, Family::Brell, "81", ""},  // device status: the session and the check only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("code %1, family %2").arg(c.code).arg(int(c.family)).toStdString());
    // The Other family borrows the Brell502 type and its model code 5. That way it passes the
    // panel check, and the operation itself is what finds nothing to do.
    start(c.family, c.family == Family::Korr ? TPanelType::Korr502 : TPanelType::Brell502);
    simulator.panel.modelCode = c.family == Family::Korr ? 6 : 5;
    // The panel write needs a block to send. One byte will do, because the expected text stops
    // before the block data.
    map.block = QByteArray(1, '\x55');
    run(c.code);
    // A panel of neither family has nothing to read or write: the operation ends at once.
    EXPECT_EQ(recorder->errors().join('|').toStdString(),
              c.family == Family::Other ? "popup:2:The operation with the panel failed: there "
                                          "is nothing of this panel to read or write."
                                        : "");
    // Stops the test when fewer than two requests arrived, as the indexing below would then run
    // past the end of the list.
    ASSERT_GE(simulator.requests().size(), 2u);
    EXPECT_EQ(commands()[0], 0x86);
    EXPECT_EQ(commands()[1], 0x81);
    const ConvSimRequest& last = simulator.requests().back();
    EXPECT_TRUE((QByteArray(1, static_cast<char>(last.command)) + last.payload)
                    .toHex(' ')
                    .startsWith(c.lastRequest));
    EXPECT_EQ(map.calls.join(','), c.mapCall);
    // The map outlives the case, so a call left in its list would show up in the next comparison.
    map.calls.clear();
  }
}

// A panel set to call back accepts the session and then expects to ring in. The link therefore
// posts WM_CONV_AUTOANSWER and holds back the 0x81 check. This window merely records messages, so
// nothing answers and the state stays put for the second half.
TEST_F(ConvSession, CallBackAndTerminateAreHandedToTheMainWindow) {
  FakeMainWindow window;
  start(Family::Brell, TPanelType::Brell302);
  simulator.panel.callBack = true;
  run(ConvOperation::ReadStatus);
  EXPECT_EQ(window.messages, std::vector<int>{WM_CONV_AUTOANSWER});
  EXPECT_TRUE(recorder->events.contains("info:Waiting for callback"));
  EXPECT_EQ(commands(), std::vector<int>{0x86}) << "the panel check waits for the call";

  // Both lists are emptied so that what follows shows the terminate step alone.
  window.messages.clear();
  simulator.panel.clearRequests();
  // Called directly rather than through run, because no dial belongs to it. The wait ends once the
  // reply to 0x85 is in, and drainEvents then lets the posted hang-up message reach the window.
  link->TerminateCommunications();
  ASSERT_TRUE(waitUntil([&] { return !link->RequestInFlight(); }));
  drainEvents();
  EXPECT_EQ(commands(), std::vector<int>{0x85});
  EXPECT_EQ(window.messages, std::vector<int>{WM_CONV_HANGUP});
  EXPECT_TRUE(link->Connected()) << "a direct cable stays connected";
}

// The status is saved before the model code is judged, so P1.STA exists even though the operation
// ends in an error. Unlike a model mismatch, FF sends no 0x85: the check stays the last command.
TEST_F(ConvSession, AModelCodeOfFFStopsAfterTheStatusIsStored) {
  start(Family::Brell, TPanelType::Brell302);
  simulator.panel.modelCode = 0xFF;
  run(ConvOperation::ReadStatus);
  EXPECT_EQ(commands(), (std::vector<int>{0x86, 0x81}));
  EXPECT_EQ(recorder->errors(), QStringList{"popup:8:The panel did not report its model (code FF)"});
  EXPECT_EQ(recorder->only("status").size(), 1);
  EXPECT_TRUE(QFileInfo::exists(home.file("P1.STA")));
}

// Follows raw status bytes into both places they end up: the status file P1.STA and the version
// properties of the project panel. Each zone, NAC and system byte is a set of bits, so 0x48 is
// 0x40 plus 0x08 and sets two fields of one zone at once.
TEST_F(ConvSession, ReadStatusWritesTheStatusDocumentAndThePanelVersions) {
  start(Family::Brell, TPanelType::Brell302);  // three IDC zones
  ConvSimPanel& sim = simulator.panel;
  // Version bytes are shown as two hexadecimal digits each, giving "01.0A.23", whereas the
  // revision below is shown in decimal, so 12 stays "12".
  sim.firmware = {0x01, 0x0A, 0x23};
  sim.dialerVersion = {0x01, 0xB2, 0x03};
  sim.revision = 12;
  // 0x11 sets both access bits, which the document shows as Jumper "In" and UnattendedDownload
  // "Enabled".
  sim.programmingFlags = 0x11;
  sim.idc[0] = 0x01;   // Alarm
  sim.idc[2] = 0x48;   // WaterFlow, Service_Detector
  sim.idc[3] = 0xFF;   // beyond the panel's zones
  sim.nac[1] = 0x06;   // Shorted, Over_Current
  sim.nac[3] = 0x08;   // Disabled
  sim.system = {0x10, 0x04, 0x84};  // AC_Failure; Annunciator_Disabled; Lamp_Test, Walk_Test
  run(ConvOperation::ReadStatus);
  ASSERT_TRUE(recorder->errors().isEmpty()) << recorder->errors().join('|').toStdString();
  EXPECT_EQ(recorder->only("status").size(), 1);
  EXPECT_EQ(recorder->only("upload").size(), 1);
  EXPECT_EQ(panel->newStatusCalls, 2) << "the check and the status reply both decode";

  // Loaded back from disk, so the checks cover the saved file and not just the values held in
  // memory.
  const auto doc = convstatusdoc::LoadStatus(home.file("P1.STA"));
  const auto statusPanel = doc.Get_StatusPanel();
  EXPECT_EQ(statusPanel.Get_Version(), "01.0A.23");
  EXPECT_EQ(statusPanel.Get_DialerVersion(), "01.B2.03");
  EXPECT_EQ(statusPanel.Get_RevisionLevel(), "12");
  EXPECT_EQ(statusPanel.Get_Jumper(), "In");
  EXPECT_EQ(statusPanel.Get_UnattendedDownload(), "Enabled");
  const auto idc = doc.Get_StatusIDCs();
  EXPECT_EQ(idc.Get_StatusIDC(0).Get_Alarm(), "Yes");
  EXPECT_EQ(idc.Get_StatusIDC(0).Get_Trouble(), "No");
  EXPECT_EQ(idc.Get_StatusIDC(2).Get_WaterFlow(), "Yes");
  EXPECT_EQ(idc.Get_StatusIDC(2).Get_ServiceDetector(), "Yes");
  EXPECT_EQ(idc.Get_StatusIDC(2).Get_Alarm(), "No");
  // Index 3 was sent as 0xFF, yet the panel has three zones, so that byte must not reach the
  // document. The rows beyond the panel's zones keep the "No" of a new document.
  for (int zone = 3; zone < 10; ++zone)
    EXPECT_EQ(idc.Get_StatusIDC(zone).Get_Alarm(), "No") << "zone " << zone + 1;
  const auto nac = doc.Get_StatusNACs();
  EXPECT_EQ(nac.Get_StatusNAC(0).Get_Shorted(), "No");
  EXPECT_EQ(nac.Get_StatusNAC(1).Get_Shorted(), "Yes");
  EXPECT_EQ(nac.Get_StatusNAC(1).Get_OverCurrent(), "Yes");
  EXPECT_EQ(nac.Get_StatusNAC(3).Get_Disabled(), "Yes");
  const auto system = doc.Get_StatusSystem();
  EXPECT_EQ(system.Get_ACFailure(), "Yes");
  EXPECT_EQ(system.Get_BatteryBad(), "No");
  EXPECT_EQ(system.Get_AnnunciatorDisabled(), "Yes");
  EXPECT_EQ(system.Get_LampTest(), "Yes");
  EXPECT_EQ(system.Get_WalkTest(), "Yes");
  EXPECT_EQ(system.Get_RemoteDisconnect(), "No");

  EXPECT_EQ(panel->prop->GetPropValue("Version"), "01.0A.23");
  EXPECT_EQ(panel->prop->GetPropValue("Revision_Level"), "12");
  EXPECT_EQ(panel->prop->GetPropValue("Dialer_Version"), "01.B2.03");
}

// The zone count of the panel limits which rows a status read may write. Rows past it keep what
// the file already held, including the zone name and any alarm.
TEST_F(ConvSession, AFiveZoneReadLeavesTheStatusOfZonesSixToTenAsItWas) {
  start(Family::Brell, TPanelType::Brell502);
  panel->idcZones = 5;
  simulator.panel.modelCode = 5;
  // The status of an earlier read that reported zones 6 and 7 in alarm and in trouble.
  QByteArray earlier = NewPanelStatusDocument().toLatin1();
  // Works on the exact text of a new document, attribute order included. If that text ever
  // changes, replace finds nothing and does so silently.
  earlier.replace("IDCName=\"IDC Zone 6\" Disabled=\"No\" Trouble=\"No\" WaterFlow=\"No\" "
                  "Supervisory=\"No\" Monitor=\"No\" Alarm=\"No\"",
                  "IDCName=\"Lobby\" Disabled=\"No\" Trouble=\"No\" WaterFlow=\"No\" "
                  "Supervisory=\"No\" Monitor=\"No\" Alarm=\"Yes\"");
  earlier.replace("IDCName=\"IDC Zone 7\" Disabled=\"No\" Trouble=\"No\"",
                  "IDCName=\"IDC Zone 7\" Disabled=\"No\" Trouble=\"Yes\"");
  // Proves that both replacements took hold; without them the later checks would fail for a reason
  // hard to trace.
  ASSERT_TRUE(earlier.contains("Lobby") && earlier.contains("Trouble=\"Yes\""));
  SaveStringToFile(home.file("P1.STA"), earlier);
  ConvSimPanel& sim = simulator.panel;
  sim.idc.fill(0x00);
  sim.idc[4] = 0x01;  // zone 5 in alarm
  // Zones 6 to 10 are sent with all bits set, the opposite of most stored values, so a single row
  // written by mistake shows as a wrong "Yes".
  for (int zone = 6; zone <= 10; ++zone) sim.idc[zone - 1] = 0xFF;
  run(ConvOperation::ReadStatus);
  ASSERT_TRUE(recorder->errors().isEmpty()) << recorder->errors().join('|').toStdString();

  const auto idc = convstatusdoc::LoadStatus(home.file("P1.STA")).Get_StatusIDCs();
  EXPECT_EQ(idc.Get_StatusIDC(4).Get_Alarm(), "Yes");
  EXPECT_EQ(idc.Get_StatusIDC(5).Get_IDCName(), "Lobby");
  EXPECT_EQ(idc.Get_StatusIDC(5).Get_Alarm(), "Yes");
  EXPECT_EQ(idc.Get_StatusIDC(5).Get_Trouble(), "No");
  EXPECT_EQ(idc.Get_StatusIDC(6).Get_Trouble(), "Yes");
  for (int zone = 8; zone <= 10; ++zone) {
    const auto row = idc.Get_StatusIDC(zone - 1);
    // Joins four fields to check them in one comparison: an untouched row gives "NoNoNoNo".
    EXPECT_EQ(row.Get_Alarm() + row.Get_Trouble() + row.Get_Disabled() + row.Get_WaterFlow(),
              "NoNoNoNo")
        << "zone " << zone;
  }
}

// The history entry `n` (1-based) of the panel's history file, as "date|time|state|code|id|
// success|delivery".
QString historyEntry(int n) {
  // The panel name selects the history file and HistoryID the entry, so both are set before a
  // field is read. Empty fields keep their place between the bars: an entry without a valid date
  // starts with "|".
  TPropHistory history;
  history.setPanelName("P1");
  history.HistoryID = n;
  return QStringList{history.Date(),  history.Time(),    history.State(),   history.Code(),
                     history.ID(),    history.Success(), history.Delivery()}
      .join('|');
}

TEST_F(ConvSession, HistoryIsNumberedAcrossPagesWithSlashDatesInAnyLocale) {
  // The German short date uses dots, so a date formatted through the locale would come out as
  // 15.03.2024 in place of 03/15/2024.
  LocaleGuard locale("de_DE.UTF-8");
  // Guards against a system without this locale, where the test would pass and prove nothing.
  ASSERT_TRUE(QLocale().dateFormat(QLocale::ShortFormat).contains('.'));
  start(Family::Korr, TPanelType::Korr302);
  simulator.panel.modelCode = 4;
  using S = ConvSimPanel;
  // Arguments are month, day, year, hour, minute, activation, event code, id, success and
  // delivery. The year counts from 2001, so 23 gives 2024 and 22 gives 2023. For success and
  // delivery, 1 and 2 name an account and 3 means both; 0, 4 and 15 come out as "None". Codes 0
  // and 31 have no text.
  simulator.panel.history = {
      S::historyRecord(3, 15, 23, 9, 5, true, 12, 7, 1, 3),
      S::historyRecord(13, 1, 23, 10, 0, false, 23, 8, 2, 0),   // no month 13
      S::historyRecord(2, 29, 23, 11, 30, true, 0, 9, 4, 15),    // 2024 is a leap year
      S::historyRecord(2, 29, 22, 23, 59, false, 31, 10, 0, 2),  // 2023 is not
      S::historyRecord(12, 31, 0, 0, 0, true, 30, 255, 3, 1),
  };
  // With two records a page, five records take requests at offsets 0, 2 and 4. A fourth at offset
  // 5 returns no record, and that ends the read.
  simulator.panel.historyPageSize = 2;
  run(ConvOperation::ReadHistory);
  ASSERT_TRUE(recorder->errors().isEmpty()) << recorder->errors().join('|').toStdString();

  std::vector<QByteArray> offsets;
  for (const ConvSimRequest& r : simulator.requests())
    if (r.command == 0x82) offsets.push_back(r.payload.toHex(' '));
  EXPECT_EQ(offsets, (std::vector<QByteArray>{"00 00", "00 02", "00 04", "00 05"}));
  // Numbering starts at 1, and after the read the counter stands one past the last entry: five
  // records leave 6.
  EXPECT_EQ(link->HistoryID(), 6);
  EXPECT_EQ(recorder->only("info:Event History"),
            (QStringList{"info:Event History", "info:Event History", "info:Event History",
                         "info:Event History", "info:Event History Read Successful"}));
  EXPECT_EQ(recorder->only("upload").size(), 1);
  EXPECT_EQ(panel->savePanelCalls, 1);

  EXPECT_EQ(historyEntry(1), "03/15/2024|09:05|Activation|Alarm ON / Drill|7|Account 1|Both");
  // An impossible date empties the date field alone; time and the rest of the record are kept.
  EXPECT_EQ(historyEntry(2), "|10:00|Restoration|Alarm|8|Account 2|None");
  EXPECT_EQ(historyEntry(3), "02/29/2024|11:30|Activation||9|None|None");
  EXPECT_EQ(historyEntry(4), "|23:59|Restoration||10|None|Account 2");
  EXPECT_EQ(historyEntry(5), "12/31/2001|00:00|Activation|NAC Disabled|255|Both|Account 1");

  // Dates read back in either form.
  EXPECT_EQ(historydoc::ParseHistoryDate("03/15/2024"), QDate(2024, 3, 15));
  EXPECT_EQ(historydoc::ParseHistoryDate("03.15.2024"), QDate(2024, 3, 15));
  EXPECT_FALSE(historydoc::ParseHistoryDate("15.03.2024").isValid());
  EXPECT_FALSE(historydoc::ParseHistoryDate("").isValid());
}

// The second read stores ids 2 and 3 ahead of the earlier entry 1 and keeps their own order, so
// the file reads 2, 3, 1. Section 4, counted from zero, is the id field of historyEntry.
TEST_F(ConvSession, ASecondHistoryReadPutsItsEntriesInFront) {
  start(Family::Brell, TPanelType::Brell302);
  simulator.panel.history = {ConvSimPanel::historyRecord(1, 2, 3, 4, 5, true, 6, 1, 0, 0)};
  run(ConvOperation::ReadHistory);
  simulator.panel.history = {ConvSimPanel::historyRecord(1, 2, 3, 4, 5, true, 6, 2, 0, 0),
                             ConvSimPanel::historyRecord(1, 2, 3, 4, 5, true, 6, 3, 0, 0)};
  run(ConvOperation::ReadHistory);
  EXPECT_EQ(historyEntry(1).section('|', 4, 4), "2");
  EXPECT_EQ(historyEntry(2).section('|', 4, 4), "3");
  EXPECT_EQ(historyEntry(3).section('|', 4, 4), "1");
}

TEST_F(ConvSession, RefusedReadsReportTheirError) {
  struct Case {
    quint8 operation;
    // A pointer to member lets each row pick the simulator switch that makes its own request fail.
    bool ConvSimPanel::*refuse;
    const char* error;
  } const cases[] = {
      {ConvOperation::ReadPanelBlock, &ConvSimPanel::refuseMemoryRead, "error:10:Error Reading Panel"},
      {ConvOperation::ReadHistory, &ConvSimPanel::refuseHistory,
       "error:16:Error Reading event History"},
  };
  for (const Case& c : cases) {
    start(Family::Brell, TPanelType::Brell302);
    simulator.panel.*c.refuse = true;
    run(c.operation);
    // The step's error in the log, and the panel's refusal in a box.
    EXPECT_EQ(recorder->errors(), (QStringList{c.error, "popup:2:The operation with the panel failed: the panel refused the request (code 2)."}));
    EXPECT_FALSE(recorder->events.contains("update"));
    EXPECT_FALSE(recorder->events.contains("upload"));
    // The simulator is shared by the cases, so the switch is put back before the next row runs.
    simulator.panel.*c.refuse = false;
  }
}

// Blocks holding both frame bytes are written, echoed and read back unharmed.
TEST_F(ConvSession, PanelBlocksWithFrameBytesWriteAndReadBack) {
  // The lengths are the full block of each family, 47 bytes for Korr and 35 for Brell, so the
  // round trip covers a whole block.
  struct Case {
    Family family;
    TPanelType type;
    quint8 modelCode;
    int length;
  } const cases[] = {
      {Family::Korr, TPanelType::Korr302, 4, 47},
      {Family::Brell, TPanelType::Brell1004, 10, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    start(c.family, c.type);
    simulator.panel.modelCode = c.modelCode;
    simulator.panel.modules = {0x44, 0x81};
    QByteArray block(c.length, '\0');
    // The values run from 0x70 to 0x7F and repeat, so 0x7D and 0x7E appear at index 13 and 14 and
    // again at 29 and 30. Setting the first byte to 0x7E below also covers the very start of the
    // block.
    for (int i = 0; i < c.length; ++i) block[i] = static_cast<char>(0x70 + i % 16);
    block[0] = 0x7E;  // e.g. a Korr flags byte with AC-fail delay 14
    map.block = block;
    run(ConvOperation::WritePanelBlock);
    EXPECT_TRUE(recorder->errors().isEmpty()) << recorder->errors().join('|').toStdString();
    EXPECT_TRUE(recorder->events.contains("info:Panel Write Successful"));
    EXPECT_EQ(recorder->only("download").size(), 1);
    // Looks at the simulator's memory itself, so an error made alike in writing and reading back
    // cannot cancel out.
    EXPECT_EQ(simulator.panel.memory(0, 0, c.length).toHex(' '), block.toHex(' '));
    EXPECT_EQ(map.modules, (std::array<quint8, 2>{0x44, 0x81}));

    // Clears what the write left in the map; the values checked after the read must then come from
    // the read.
    map.modules = {0, 0};
    run(ConvOperation::ReadPanelBlock);
    EXPECT_TRUE(recorder->errors().isEmpty());
    EXPECT_EQ(map.decoded.toHex(' '), block.toHex(' '));
    EXPECT_EQ(map.modules, (std::array<quint8, 2>{0x44, 0x81}));
    EXPECT_EQ(recorder->only("update").size(), 1);
    // The success line after a block read appears for Brell and not for Korr, though both raise
    // "update".
    EXPECT_EQ(recorder->events.contains("info:Panel Read Successful"), c.family == Family::Brell);
  }
}

// A panel block the panel object could not keep whole is no successful read.
TEST_F(ConvSession, APanelBlockThatCannotBeStoredIsReported) {
  start(Family::Brell, TPanelType::Brell302);
  simulator.panel.modelCode = 3;
  // Makes the fake map report that the block could not be kept. The link then gives a warning in
  // place of the success line and still raises "update", so the display follows whatever was
  // stored.
  map.storable = false;
  run(ConvOperation::ReadPanelBlock);
  EXPECT_TRUE(recorder->events.contains("info:Warning: a value read from the panel could not be stored"));
  EXPECT_FALSE(recorder->events.contains("info:Panel Read Successful"));
  EXPECT_EQ(recorder->only("update").size(), 1);
}

// A block write counts as done when the panel's echo equals what was sent. The combined operation
// is used here because its dialer half must not start after a failed panel half.
TEST_F(ConvSession, AnEchoThatDiffersIsAWriteError) {
  start(Family::Brell, TPanelType::Brell302);
  map.block = QByteArray(35, '\x11');
  simulator.panel.damageEcho = true;
  run(ConvOperation::WritePanelAndDialer);
  EXPECT_EQ(recorder->errors(),
            (QStringList{"error:9:Panel Write Error",
                         "popup:2:The operation with the panel failed: the panel's echo differs "
                         "from the block written."}));
  EXPECT_FALSE(recorder->events.contains("info:Panel Write Successful"));
  EXPECT_TRUE(map.calls.isEmpty()) << "the dialer write does not start";
}

// Each combined operation handles the panel block first and then calls the memory map for the
// dialer part. The call list holds both runs, since run does not clear it.
TEST_F(ConvSession, PanelAndDialerOperationsHandOverToTheDialerChains) {
  start(Family::Brell, TPanelType::Brell302);
  map.block = QByteArray(35, '\x11');
  run(ConvOperation::WritePanelAndDialer);
  run(ConvOperation::ReadPanelAndDialer);
  EXPECT_EQ(map.calls, (QStringList{"dialer write", "dialer read"}));
  EXPECT_EQ(link->fAccountNum, 1);
  EXPECT_TRUE(recorder->errors().isEmpty());
}

// The simulator plays every conventional model the program knows, each with the model code
// the program's panel check expects of it.
TEST(ConvSimulatorModels, EveryConventionalModelIsPlayedWithTheCodeThePanelCheckExpects) {
  QStringList played;
  for (const QString& name : enumType<TPanelType>().names()) {
    // A result of 0 marks a type the conventional check has no code for, and the simulator must
    // refuse exactly those names.
    const quint8 expected = ExpectedPanelModelCode(strToEnum(name, TPanelType::Pelm64));
    ConvSimPanel panel;
    // Cleared first, so the code compared below can come from setModel alone and not from a
    // default.
    panel.modelCode = 0;
    // The name is passed in capitals, which shows that letter case does not matter.
    EXPECT_EQ(panel.setModel(name.toUpper()), expected != 0) << name.toStdString();
    if (expected == 0) continue;
    EXPECT_EQ(panel.modelCode, expected) << name.toStdString();
    played << name;
  }
  // Compares order as well as content: modelNames must list the models in the order of the enum.
  EXPECT_EQ(played, ConvSimPanel::modelNames());
}

// Runs the simulator program with `arguments` to its end; its exit code, what it printed.
struct ProgramRun {
  // Stays -1 when the program timed out or crashed, so it cannot be mistaken for a real exit code
  // of 0 or 2.
  int exitCode = -1;
  QString out;
  QString err;
};
// Meant for arguments that make the program exit by itself. One that goes on serving is killed
// after 20 seconds, and the result then has empty output and exit code -1.
ProgramRun runSimulatorToItsEnd(const QStringList& arguments) {
  QProcess program;
  program.start(QUENBY_CONVSIM, arguments);
  ProgramRun run;
  if (!program.waitForFinished(20000)) {
    program.kill();
    // Waits for the killed process to end, since destroying a QProcess that is still running is an
    // error in Qt.
    program.waitForFinished();
    return run;
  }
  run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(program.readAllStandardError());
  return run;
}

TEST(ConvSimulatorProgram, HelpListsTheOptionsAndServesNothing) {
  const ProgramRun help = runSimulatorToItsEnd({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--model", "--passcode", "--history", "--byte-delay", "--modem",
                             "--guard-time", "--callback", "Sundle1004", "Brell1004"})
    EXPECT_TRUE(help.out.contains(option)) << option << help.out.toStdString();
  // A served line is announced as "pty /dev/pts/N" on a line of its own.
  EXPECT_FALSE(help.out.contains(
      QRegularExpression("^(pty|modem) /", QRegularExpression::MultilineOption)))
      << "no line is served";
}

// A bad argument must give exit code 2, a message on the error stream and nothing on standard
// output, where a caller looks for the line's name. The values sit at the edges: -1 and 256 around
// 0 to 255, and nine digits against a limit of eight.
TEST(ConvSimulatorProgram, RefusesWhatItCannotPlay) {
  struct Case {
    QStringList arguments;
    const char* says;
  };
  const Case cases[] = {
      {{"--model", "Pelm500"}, "unknown model \"Pelm500\""},
      {{"--passcode", "12a4"}, "the passcode \"12a4\" is not up to 8 digits"},
      {{"--passcode", "123456789"}, "is not up to 8 digits"},
      {{"--history", "-1"}, "the history count \"-1\" is not 0 to 255"},
      {{"--history", "256"}, "is not 0 to 255"},
      {{"--byte-delay", "soon"}, "the byte delay \"soon\""},
      {{"stray"}, "unexpected argument \"stray\""},
  };
  for (const Case& c : cases) {
    const ProgramRun run = runSimulatorToItsEnd(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.says;
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << c.says;
  }
}

// The model, passcode and history chosen on the command line are what a session meets.
TEST(ConvSimulatorProgram, PlaysTheModelPasscodeAndHistoryChosen) {
  // The simulator runs as a separate process here, so its requests cannot be inspected and the
  // link's own events are the evidence. The model name is given in lower case and still accepted.
  SimProgram program(QUENBY_CONVSIM,
                     {"--model", "sundle1004", "--passcode", "2468", "--history", "5"});
  ASSERT_FALSE(program.line().isEmpty());
  TempHome home;
  FixedFolder folder{home.path() + '/'};
  VexoFiles().SetPropProject(&folder);
  UseDirectPort(home.file("Zorvik.INI"), program.line());
  FakeConvStatus status;
  SerialLinkPort port;
  struct Case {
    TPanelType type;
    const char* passcode;
    QString error;  // the pop-up the session ends with; none when the history was read
  };
  const Case cases[] = {
      {TPanelType::Sundle1004, "2468", {}},
      {TPanelType::Sundle1004, "1357", "popup:6:Passcode Incorrect"},
      {TPanelType::Korr502, "2468",
       "popup:5:Panel Mismatched\r\nProject Panel is a Korr502 Panel\r\nConnected Panel is a "
       "Korr1004 Panel"},
  };
  for (const Case& c : cases) {
    FakeConvPanel panel(Family::Korr, c.type, status);
    // Both properties get the same value, so no second passcode can rescue a wrong one.
    panel.prop->SetPropValue("Old_Passcode", c.passcode);
    panel.prop->SetPropValue("Passcode", c.passcode);
    TCommunication link(&port, nullptr, 0);
    link.Panel = &panel;
    link.Status = &status;
    ConvRecorder recorder(link);
    link.SetCommand(ConvOperation::ReadHistory);
    link.Dial();
    // A refused session or failed check never reaches "upload", so an error has to end the wait
    // too.
    const auto ended = [&] {
      return recorder.events.contains("upload") || !recorder.errors().isEmpty();
    };
    ASSERT_TRUE(waitUntil(ended)) << recorder.events.join('|').toStdString();
    drainEvents();
    if (c.error.isEmpty()) {
      EXPECT_TRUE(recorder.errors().isEmpty()) << recorder.events.join('|').toStdString();
      // One past the five entries, as the counter points at the next free number.
      EXPECT_EQ(link.HistoryID(), 6) << "five records read";
    } else {
      EXPECT_EQ(recorder.errors(), QStringList{c.error});
    }
    // The port object is shared by the cases, and closing it lets the next link start from a
    // closed line.
    port.close();
  }
  // The global settings object holds a pointer to the local folder, so it is cleared before that
  // folder goes out of scope.
  VexoFiles().SetPropProject(nullptr);
}

// Starts the program without arguments, so its defaults must suit a Brell302 with the passcode of
// a new fake panel.
TEST(ConvSimulatorProgram, AnswersTheSessionAndAStatusRead) {
  QProcess program;
  program.start(QUENBY_CONVSIM, {});
  ASSERT_TRUE(program.waitForStarted());
  // Waits for a whole line, because the announcement may arrive in pieces.
  ASSERT_TRUE(waitUntil([&] { return program.canReadLine(); }));
  const QString first = QString::fromLatin1(program.readLine()).trimmed();
  ASSERT_TRUE(first.startsWith("pty ")) << first.toStdString();
  TempHome home;
  FixedFolder folder{home.path() + '/'};
  VexoFiles().SetPropProject(&folder);
  TIniFile ini(home.file("Zorvik.INI"));
  ini.WriteString("Communication", "UseComport", "Yes");
  // Cuts off the four characters "pty ", so "pty /dev/pts/3" gives "/dev/pts/3". No ComPort entry
  // is written, and the session therefore relies on COM1 being the port used without one.
  ini.WriteString("Ports", "COM1", first.mid(4));
  ini.UpdateFile();
  FakeConvStatus status;
  FakeConvPanel panel(Family::Brell, TPanelType::Brell302, status);
  SerialLinkPort port;
  TCommunication link(&port, nullptr, 0);
  link.Panel = &panel;
  link.Status = &status;
  ConvRecorder recorder(link);
  link.SetCommand(ConvOperation::ReadStatus);
  link.Dial();
  // An expectation and not an assertion, so that a timeout still reaches the clean-up below.
  EXPECT_TRUE(waitUntil([&] { return recorder.events.contains("upload"); }))
      << recorder.events.join('|').toStdString();
  EXPECT_TRUE(recorder.errors().isEmpty());
  VexoFiles().SetPropProject(nullptr);
  // The program serves its line until stopped, so it is killed here and waited for before the
  // QProcess is destroyed.
  program.kill();
  program.waitForFinished();
}

}  // namespace
