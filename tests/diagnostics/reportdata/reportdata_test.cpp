/*
 * Checks how replies uploaded from a panel become report documents. Helpers build the raw bytes of
 * history, device status and sensitivity records; a test feeds them to the matching report object
 * and reads the records back from its document or from the saved file. The report objects are
 * shared, so the fixture binds them to files in a project folder before a test and frees them
 * afterwards. History and walk test records gather until they are saved, whereas status and
 * sensitivity replies are saved as they arrive.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>

#include "common/errortext.h"
#include "diagnostics/dispatch/diagnosticdispatcher.h"
#include "diagnostics/reportdata/reportdataobjects.h"
#include "diagnostics/reportdata/reportsdevicestatus.h"
#include "diagnostics/reportdata/reportshistory.h"
#include "diagnostics/reportdata/reportssensitivity.h"
#include "foundation/bits/byteorder.h"
#include "foundation/common/textroutines.h"
#include "model/panels/vexodevicefixture.h"
#include "model/properties/vexo/propdevice.h"

namespace {

// A file that cannot be opened gives a text of its own, so it is not taken for an empty one.
QByteArray bytesOf(const QString& name) {
  QFile in(name);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
}

// Pads the text with blanks to the 41 bytes of a message field. The text may have at most 41
// characters, or the result grows and shifts whatever follows it in a record.
QByteArray message(const char* text) {
  QByteArray bytes(41, ' ');
  bytes.replace(0, qsizetype(qstrlen(text)), text);
  return bytes;
}

// One 79-byte history record.
struct Event {
  // With 0x80 the tests below get statuses starting with Active, with 0x7F a Restore.
  quint8 flags = 0x80;
  quint16 states = 0;
  quint8 loop = 1;
  // On a loop the address counts from zero, so 4 is the device at address 5.
  quint16 address = 4;
  QDateTime at{QDate(2019, 12, 3), QTime(14, 5, 7)};
  // Each set bit gives a record of its own; with no bit set the event still gives one.
  quint32 mask = 0;
  QByteArray text = message("Hall smoke");

  QByteArray bytes() const {
    // Layout: flags at 2, states at 3 to 4, loop at 9, address at 10 to 11, seconds to month at 13
    // to 17, year at 18 to 19, mask at 22 to 25 and the message at 26 to 66. Numbers of more than
    // one byte have the high byte first.
    QByteArray r(79, '\x5A');  // bytes the decoder does not read hold anything
    byteorder::putBE16(r, 0, 17);
    byteorder::put8(r, 2, flags);
    byteorder::putBE16(r, 3, states);
    byteorder::put8(r, 9, loop);
    byteorder::putBE16(r, 10, address);
    byteorder::put8(r, 13, quint8(at.time().second()));
    byteorder::put8(r, 14, quint8(at.time().minute()));
    byteorder::put8(r, 15, quint8(at.time().hour()));
    byteorder::put8(r, 16, quint8(at.date().day()));
    byteorder::put8(r, 17, quint8(at.date().month()));
    byteorder::putBE16(r, 18, quint16(at.date().year()));
    byteorder::putBE32(r, 22, mask);
    // The text has to be 41 bytes long, or the record is no longer 79 and the ones after it are
    // cut in the wrong place.
    r.replace(26, 41, text);
    return r;
  }
};

// A device status or sensitivity reply: the 3-byte header, then the records.
QByteArray page(const QList<QByteArray>& records) {
  // The length is given because the first byte is zero, which would otherwise end the string at
  // once.
  QByteArray r("\x00\x07\x01", 3);
  for (const QByteArray& record : records) r += record;
  return r;
}

// Builds a 60-byte record: address, loop, 32 state bits from byte 3 and the message at 7 to 47.
// The address counts from zero here too.
QByteArray deviceStatus(quint16 address, quint8 loop, quint32 states, const char* text) {
  QByteArray r(60, '\x5A');
  byteorder::putBE16(r, 0, address);
  byteorder::put8(r, 2, loop);
  byteorder::putBE32(r, 3, states);
  r.replace(7, 41, message(text));
  return r;
}

// Builds a 58-byte record: the message is at 5 to 45, the life counter at 46 to 47 and the
// hardware type at 48.
QByteArray sensitivity(quint16 address, quint8 loop, quint8 dirty, quint8 code, quint16 life,
                       quint8 hardwareType) {
  QByteArray r(58, '\x5A');
  byteorder::putBE16(r, 0, address);
  byteorder::put8(r, 2, loop);
  byteorder::put8(r, 3, dirty);
  byteorder::put8(r, 4, code);
  r.replace(5, 41, message("Lobby"));
  byteorder::putBE16(r, 46, life);
  byteorder::put8(r, 48, hardwareType);
  return r;
}

// Asks the node itself, so an attribute that was never written is told from one that is empty.
bool hasAttribute(const XmlElement& element, const char* name) {
  return element.node().attribute(name);
}

// The report data objects of a panel of four loops with the Drosk-series catalogue, bound to
// the panel's files in its project folder.
class ReportData : public VexoDevicePanel {
 protected:
  // The walk test object gets no file here; a test that uses it sets one first.
  void SetUp() override {
    history().SetVexoPanel(&panel);
    history().SetFilename(folder.path("Panel1.HST"));
    ReportsDeviceStatus().SetFilename(folder.path("Panel1.ADS"));
    ReportsSensitivity().SetFilename(folder.path("Panel1.SEN"));
  }
  // Freeing the objects keeps records and file names from reaching the next test. The locale is
  // reset because one test changes it for the whole process.
  void TearDown() override {
    FreeReportDataObjects();
    QLocale::setDefault(QLocale::c());
  }
  static TReports_History& history() { return ReportsHistory(); }
  historyreportdoc::TXMLRecordType event(int i) const {
    return ReportsHistory().XMLHistory().Get_Record(i);
  }
};

TEST_F(ReportData, EachTroubleOfAnEventIsARecordFromBitZeroUpOtherwiseAlike) {
  Event e;
  // Bits 27 and 5 are set. Bit 5 comes first as Active Line Initialization, then bit 27 as Active
  // Open.
  e.mask = 0x08000020;
  history().FromStream(e.bytes());
  ASSERT_EQ(history().XMLHistory().Count(), 2);
  EXPECT_EQ(event(0).Get_Status(), "Active Line Initialization");
  EXPECT_EQ(event(1).Get_Status(), "Active Open");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(event(i).Get_Loop(), 1);
    EXPECT_EQ(event(i).Get_Address(), 5);
    EXPECT_EQ(event(i).Get_Message(), message("Hall smoke"));
    EXPECT_FALSE(hasAttribute(event(i), "State"));
  }

  Event restore;
  // The top bit is clear and the mask is empty, which adds a single record to the two already
  // there.
  restore.flags = 0x7F;
  history().FromStream(restore.bytes());
  ASSERT_EQ(history().XMLHistory().Count(), 3);
  EXPECT_EQ(event(2).Get_Status(), "Restore");
}

TEST_F(ReportData, TheHighestStateBitNamesTheState) {
  const struct {
    quint16 states;
    const char* state;  // nullptr: no State attribute
  } cases[] = {{0x0840, "Alarm"}, {0x8000, nullptr}, {0x4001, "Trouble"},
               {0x0020, "Maintenance Alert"}, {0x0001, "N/A"}, {0x0500, "Alarm Verify"}};
  // 0x0840 has bits 11 and 6 set, and bit 11 gives Alarm; 0x4001 has bits 14 and 0, and bit 14
  // gives Trouble rather than the N/A of bit 0. Bit 15 alone leaves the attribute out.
  for (const auto& c : cases) {
    Event e;
    e.states = c.states;
    history().FromStream(e.bytes());
    // Records gather over the cases, so the newest one is the last.
    const auto item = event(history().XMLHistory().Count() - 1);
    if (c.state)
      EXPECT_EQ(item.Get_State(), c.state) << c.states;
    else
      EXPECT_FALSE(hasAttribute(item, "State")) << c.states;
  }
}

TEST_F(ReportData, AnAddressCountsFromOneOnALoopAndStaysOffTheLoops) {
  Event panelEvent;
  panelEvent.loop = 0;
  panelEvent.address = 5;
  panelEvent.mask = 1u << 16;  // a device lookup would fail on loop 0
  // Copied before the loop changes, so the two events differ in nothing but the loop: address 5
  // stays 5 on loop 0 and becomes 6 on loop 2.
  Event deviceEvent = panelEvent;
  deviceEvent.loop = 2;
  history().FromStream(panelEvent.bytes() + deviceEvent.bytes());
  EXPECT_EQ(event(0).Get_Address(), 5);
  EXPECT_EQ(event(0).Get_Loop(), 0);
  EXPECT_EQ(event(0).Get_Status(), "Active General Fault");
  EXPECT_EQ(event(1).Get_Address(), 6);
  EXPECT_EQ(event(1).Get_Loop(), 2);
}

TEST_F(ReportData, BitSixteenIsNamedByTheModelOfThePanelsDevice) {
  const struct {
    int model;
    const char* status;
  } cases[] = {{80, "Active CO EOL"},
               {84, "Active CO EOL"},
               {2, "Active Sensor Bypass"},
               {5, "Active General Fault"}};
  for (const auto& c : cases) {
    // Each pass puts a device of another model at the same address, so only the model can change
    // the status.
    ASSERT_NE(panel.AddDevice(1, 5, TDeviceModel(c.model), true, 1), nullptr) << c.model;
    Event e;
    e.address = 4;  // the device at address 5
    e.mask = 1u << 16;
    history().FromStream(e.bytes());
    EXPECT_EQ(event(history().XMLHistory().Count() - 1).Get_Status(), c.status) << c.model;
  }
  // Without a panel there is no model to ask, and the general name is used.
  history().SetVexoPanel(nullptr);
  Event e;
  e.mask = 1u << 16;
  history().FromStream(e.bytes());
  EXPECT_EQ(event(history().XMLHistory().Count() - 1).Get_Status(), "Active General Fault");
}

// The panel an upload was started for is freed while its replies still come (its project
// closed): the records are named as without a panel, never from the freed devices.
TEST_F(ReportData, APanelFreedDuringItsUploadIsNotReadAgain) {
  {
    OpenedPanel gone{folder, TPanelType::Olvar4};
    gone.panel->PropPanel()->setNumber_of_Loops(TNumLoop::nl4);
    // Model 2 would name bit 16 Active Sensor Bypass, so the general name expected below shows
    // that this device was not consulted. The panel is freed where the inner block ends.
    ASSERT_NE(gone.panel->AddDevice(1, 5, TDeviceModel(2), true, 1), nullptr);
    history().SetVexoPanel(gone.panel.get());
  }
  // The history object must have let go of the panel by itself, as nothing here resets it.
  EXPECT_EQ(history().VexoPanel(), nullptr);
  Event e;
  e.address = 4;
  e.mask = 1u << 16;
  history().FromStream(e.bytes());
  EXPECT_EQ(event(history().XMLHistory().Count() - 1).Get_Status(), "Active General Fault");
}

TEST_F(ReportData, DateAndTimeAreTheUsersShortDateAndLongTime) {
  // The default locale applies to the whole process; TearDown puts it back.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  history().FromStream(Event().bytes());
  const QDateTime at(QDate(2019, 12, 3), QTime(14, 5, 7));
  // The date is compared with what Qt gives for the locale, not with a fixed text, so it follows
  // the locale data in use.
  EXPECT_EQ(event(0).Get_Date(), QLocale().toString(at.date(), QLocale::ShortFormat));
  EXPECT_EQ(event(0).Get_Date(), FormatDateTime("ddddd", at));
  EXPECT_EQ(event(0).Get_Time(), "2:05:07 PM");
}

TEST_F(ReportData, AnEventThatCannotBeDecodedKeepsWhatItHasAndSaysSo) {
  Event e;
  e.mask = 1u << 27;
  QByteArray bad = e.bytes();
  // The month is at byte 17. A zero there makes no valid date, so the date and time are left out
  // and the message gives way to the error text, while status, loop and address stay.
  byteorder::put8(bad, 17, 0);  // month 0
  history().FromStream(bad + Event().bytes());
  ASSERT_EQ(history().XMLHistory().Count(), 2);
  EXPECT_EQ(event(0).Get_Status(), "Active Open");
  EXPECT_EQ(event(0).Get_Address(), 5);
  EXPECT_EQ(event(0).Get_Loop(), 1);
  EXPECT_EQ(event(0).Get_Message(), "Error Retrieving Record");
  EXPECT_FALSE(hasAttribute(event(0), "Date"));
  EXPECT_FALSE(hasAttribute(event(0), "Time"));
  // One bad record must not stop the next one in the same reply from being read.
  EXPECT_EQ(event(1).Get_Message(), message("Hall smoke"));
}

TEST_F(ReportData, OnlyWholeRecordsAreReadAndSavingEmptiesTheDocument) {
  const QByteArray one = Event().bytes();
  // One byte too many is ignored, and 78 bytes, one too few, add nothing.
  history().FromStream(one + QByteArray(1, '\x01'));
  EXPECT_EQ(history().XMLHistory().Count(), 1);
  history().FromStream(one.left(78));
  EXPECT_EQ(history().XMLHistory().Count(), 1);
  // Read before the first save, so the file may be missing; bytesOf then returns a text without
  // records and the check still holds.
  const QByteArray before = bytesOf(folder.path("Panel1.HST"));
  EXPECT_FALSE(before.contains("<Record"));  // nothing is saved while decoding

  history().Save();
  EXPECT_EQ(history().XMLHistory().Count(), 0);
  const auto saved = historyreportdoc::LoadHistory(folder.path("Panel1.HST"));
  ASSERT_EQ(saved.Count(), 1);
  EXPECT_EQ(saved.Get_Record(0).Get_Message(), message("Hall smoke"));

  history().FromStream(one);
  // Clearing drops the new record from memory only. The file keeps the one saved before, where
  // Save would have written first.
  history().Clear();
  EXPECT_EQ(history().XMLHistory().Count(), 0);
  EXPECT_EQ(historyreportdoc::LoadHistory(folder.path("Panel1.HST")).Count(), 1);
}

TEST_F(ReportData, MessageBytesBelowBlankAreStoredAsBlanksKeepingFortyOneCharacters) {
  // XML 1.0 cannot hold characters such as 0 and 7, so the message has to be cleaned before it is
  // stored. Blanks in their place keep its length.
  QByteArray text = message("A");
  text[1] = '\0';
  text[2] = '\x07';
  text[3] = '\x1F';
  text[4] = char(0xE9);  // Latin-1 stays as it is
  text[40] = '\0';
  Event e;
  e.text = text;
  history().FromStream(e.bytes());
  // Four characters, the accented letter and 36 blanks make 41, the last blank standing for the
  // zero at index 40.
  const QString expected = QStringLiteral("A   ") + QChar(0xE9) + QString(36, u' ');
  EXPECT_EQ(event(0).Get_Message(), expected);
  // Saving and loading again shows that the blanks at the end also survive the file.
  history().Save();
  const auto saved = historyreportdoc::LoadHistory(folder.path("Panel1.HST"));
  EXPECT_EQ(saved.Get_Record(0).Get_Message(), expected);
}

TEST_F(ReportData, AWalkTestIsAHistoryOfItsOwnFile) {
  ReportsWalkTest().SetFilename(folder.path("Panel1.WAT"));
  ReportsWalkTest().FromStream(Event().bytes());
  EXPECT_EQ(ReportsWalkTest().XMLHistory().Count(), 1);
  EXPECT_EQ(history().XMLHistory().Count(), 0);
}

TEST_F(ReportData, EachActiveStateOfADeviceIsARecordFromTheLowestBitUp) {
  TReports_DeviceStatus& status = ReportsDeviceStatus();
  // The first device has bits 21 and 27 set and gives Monitor, then Alarm. The second is on loop 5
  // of a four-loop panel and is dropped, the third has no state and gives nothing, and the fourth
  // gives two records for its three bits. That makes four, and the 59 bytes at the end are one
  // short of a record.
  status.FromStream(page({deviceStatus(0, 2, (1u << 27) | (1u << 21), "Pump room"),
                          deviceStatus(9, 5, 1u << 27, "Beyond the loops"),
                          deviceStatus(3, 4, 0, "Normal device"),
                          deviceStatus(7, 1, (1u << 31) | (1u << 10) | 1u, "Output")}) +
                    QByteArray(59, '\x01'));
  const auto doc = status.XMLStatus();
  ASSERT_EQ(doc.Count(), 4);
  const struct {
    int loop, address;
    // The blank at the end of the last state belongs to the text and has to match.
    const char* state;
  } expected[] = {{2, 1, "Monitor"}, {2, 1, "Alarm"}, {1, 8, "N/A"}, {1, 8, "Is Active3 "}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(doc.Get_Record(i).Get_Loop(), expected[i].loop) << i;
    EXPECT_EQ(doc.Get_Record(i).Get_Address(), expected[i].address) << i;
    EXPECT_EQ(doc.Get_Record(i).Get_State(), expected[i].state) << i;
  }
  EXPECT_EQ(doc.Get_Record(0).Get_Message(), message("Pump room"));
  // Every reply is saved at once.
  EXPECT_EQ(statusreportdoc::LoadReportStatus(folder.path("Panel1.ADS")).Count(), 4);
}

TEST_F(ReportData, AHeaderOnlyDeviceStatusReplyAddsNothingButSaves) {
  TReports_DeviceStatus& status = ReportsDeviceStatus();
  status.FromStream(page({deviceStatus(0, 1, 1u << 30, "x")}));
  status.Save();
  EXPECT_EQ(statusreportdoc::LoadReportStatus(folder.path("Panel1.ADS")).Count(), 1);
  // The file held one record until now, so finding none in it afterwards shows that the empty
  // document was written as well.
  status.FromStream(page({}));
  EXPECT_EQ(status.XMLStatus().Count(), 0);
  EXPECT_EQ(statusreportdoc::LoadReportStatus(folder.path("Panel1.ADS")).Count(), 0);
}

TEST_F(ReportData, COLifeFollowsTheHardwareTypesScale) {
  const struct {
    int counter, type;
    const char* text;  // nullptr: no COLifeTime
  } cases[] = {{0xFFFF, 2, "N/A"}, {0xFFFF, 9, "N/A"}, {2190, 2, "0"},   {5000, 0, "0"},
               {2160, 1, "<1"},    {2129, 2, ">1"},    {2068, 2, ">2"},  {1825, 2, ">6"},
               {1460, 2, ">12"},   {1277, 2, ">24"},   {181, 2, ">66"},  {3468, 3, "<6"},
               {3589, 3, "<6"},    {3103, 3, "<12"},   {2738, 3, ">12"}, {0, 3, ">108"},
               {100, 4, nullptr}};
  QList<QByteArray> records;
  for (const auto& c : cases)
    records << sensitivity(1, 1, 0, 3, quint16(c.counter), quint8(c.type));
  // All cases go in one reply, so record i belongs to case i. The count is asserted first because
  // the loop indexes the table by it.
  ReportsSensitivity().FromStream(page(records));
  const auto doc = ReportsSensitivity().XMLSensitivity();
  ASSERT_EQ(doc.Count(), int(std::size(cases)));
  for (int i = 0; i < doc.Count(); ++i) {
    const auto item = doc.Get_Record(i);
    if (cases[i].text)
      EXPECT_EQ(item.Get_COLifeTime(), cases[i].text) << cases[i].counter;
    else
      EXPECT_FALSE(hasAttribute(item, "COLifeTime")) << cases[i].counter;
  }
  EXPECT_EQ(TReports_Sensitivity::COLifeLeftText(15, false), "Invalid");
}

TEST_F(ReportData, ASensitivityRecordHoldsItsDeviceDirtinessAndSensitivityName) {
  // The codes 0, 3 and 9 cover no value, a named one and one without a name, which is shown with
  // its number.
  ReportsSensitivity().FromStream(page({sensitivity(0, 3, 85, 0, 0xFFFF, 1),
                                        sensitivity(11, 1, 20, 3, 0xFFFF, 1),
                                        sensitivity(11, 1, 20, 9, 0xFFFF, 1)}));
  const auto doc = ReportsSensitivity().XMLSensitivity();
  ASSERT_EQ(doc.Count(), 3);
  EXPECT_EQ(doc.Get_Record(0).Get_Loop(), 3);
  EXPECT_EQ(doc.Get_Record(0).Get_Address(), 1);
  EXPECT_EQ(doc.Get_Record(0).Get_Dirty(), 85);
  EXPECT_EQ(doc.Get_Record(0).Get_HardwareType(), 1);
  EXPECT_EQ(doc.Get_Record(0).Get_Message(), message("Lobby"));
  EXPECT_EQ(doc.Get_Record(0).Get_Sensitivity(), "N/A");
  EXPECT_EQ(doc.Get_Record(1).Get_Sensitivity(), "Normal");
  EXPECT_EQ(doc.Get_Record(2).Get_Sensitivity(), "Invalid 9");
  // The file has all three records before Save is called, since the reply itself was saved.
  EXPECT_EQ(sensitivityreportdoc::LoadSensitivity(folder.path("Panel1.SEN")).Count(), 3);
  ReportsSensitivity().Save();
  // The document object taken earlier now counts 0, so it refers to the live document and is no
  // copy of it.
  EXPECT_EQ(doc.Count(), 0);
}

TEST_F(ReportData, TheDispatcherAndTheSessionsReportUploadsReachTheFourObjects) {
  TDiagnosticDispatcher dispatcher;
  // Registering ties each reply kind to its report object; the four calls below then reach them by
  // kind alone.
  RegisterReportDataDecoders(dispatcher);
  ReportsWalkTest().SetFilename(folder.path("Panel1.WAT"));
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::HistoryPage, Event().bytes());
  // Two records here against one for history, so a mix-up of the two objects, which share a record
  // format, would show in the counts.
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::WalkTestPage, Event().bytes() + Event().bytes());
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::DeviceStatusPage,
                                      page({deviceStatus(0, 1, 1u << 30, "x")}));
  dispatcher.DispatchDiagnosticStream(DiagnosticKind::SensitivityPage,
                                      page({sensitivity(0, 1, 1, 1, 1, 1)}));
  EXPECT_EQ(history().XMLHistory().Count(), 1);
  EXPECT_EQ(ReportsWalkTest().XMLHistory().Count(), 2);
  EXPECT_EQ(ReportsDeviceStatus().XMLStatus().Count(), 1);
  EXPECT_EQ(ReportsSensitivity().XMLSensitivity().Count(), 1);

  TReportDataDocuments documents;
  // Saving and clearing also go by reply kind. Only the walk test is saved, so its two records are
  // looked for in the file; the other three are just emptied.
  documents.SaveReport(DiagnosticKind::WalkTestPage);
  EXPECT_EQ(ReportsWalkTest().XMLHistory().Count(), 0);
  EXPECT_EQ(historyreportdoc::LoadHistory(folder.path("Panel1.WAT")).Count(), 2);
  documents.ClearReport(DiagnosticKind::HistoryPage);
  documents.ClearReport(DiagnosticKind::DeviceStatusPage);
  documents.ClearReport(DiagnosticKind::SensitivityPage);
  EXPECT_EQ(history().XMLHistory().Count(), 0);
  EXPECT_EQ(ReportsDeviceStatus().XMLStatus().Count(), 0);
  EXPECT_EQ(ReportsSensitivity().XMLSensitivity().Count(), 0);
  // A kind that has no report object is refused with an error giving its number.
  EXPECT_EQ(errorText([&] { documents.SaveReport(DiagnosticKind::AnalogStatus); }),
            "Reply kind 4 is no report data");
}

TEST_F(ReportData, AnObjectWithoutItsFileRefusesReplies) {
  // Drops the objects that SetUp bound to files, so the calls below meet ones that have no file
  // name.
  FreeReportDataObjects();
  EXPECT_EQ(errorText([] { ReportsHistory().FromStream(Event().bytes()); }),
            "No history report document is open: the panel's file name was not set or its "
            "file could not be read");
  // Clearing needs an open document just as decoding does, and the error names the report
  // concerned.
  EXPECT_EQ(errorText([] { TReportDataDocuments().ClearReport(DiagnosticKind::SensitivityPage); }),
            "No sensitivity report document is open: the panel's file name was not set or its "
            "file could not be read");
}

}  // namespace
