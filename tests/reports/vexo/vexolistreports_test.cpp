/*
 * Checks the row filters and the printed text of the history, walk test, device status and
 * sensitivity reports. The first tests turn filter expressions into predicates and run them over
 * small in-memory datasets. The others write an XML data file, set up a report with its filter
 * before the file name, and then read either its rows or the lines of its PDF. Results also depend
 * on two process-wide settings, the default locale and CurrentChannel, which tests change before
 * they build a report and the fixture puts back.
 */
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include "common/errortext.h"
#include "documents/transforms/dataset.h"
#include "foundation/common/globals.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/panels/vexo/vexoreportlauncher.h"
#include "reports/launch/reportregistry.h"
#include "reports/vexo/filterexpression.h"
#include "reports/vexo/vexolistreportmakers.h"
#include "reports/vexo/vexodevicereports.h"
#include "reports/vexo/vexohistoryreports.h"
#include "vexoreportfixture.h"

namespace {

// One row of a State field.
Dataset stateRows(const QStringList& states) {
  auto defs = std::make_shared<FieldDefs>();
  defs->fields = {{"State", FieldType::String, 30, {}}, {"Dirty", FieldType::I4, 5, {}}};
  Dataset rows(defs);
  for (const QString& state : states) rows.appendRow({state, int32_t(0)});
  return rows;
}

// The states a filter expression keeps.
QStringList kept(const QString& expression, const QStringList& states) {
  // The expression is parsed once, and the resulting predicate is applied to each record in turn,
  // so the kept states stay in the order they were given.
  const RowFilter accept = ParseRowFilter(expression);
  Dataset rows = stateRows(states);
  QStringList out;
  for (int i = 0; i < rows.recordCount(); ++i)
    if (accept(rows.record(i))) out << rows.record(i).text("State");
  return out;
}

// Boxes are numbered from 1 but stored from index 0, so {2} sets Boxes[1]; a box 0 would wrap to a
// huge index. The entry point must return true for each choice tried here, even one whose filter
// then keeps no row.
QString deviceStatusFilter(std::initializer_list<int> boxes) {
  TDeviceStatusFilterChoice choice;
  for (int box : boxes) choice.Boxes[size_t(box - 1)] = true;
  QString filter, label;
  EXPECT_TRUE(TVexoPanel::DeviceStatusFilter(choice, filter, label));
  return filter;
}

// The expected lists below follow this order, because kept() preserves it. The last entry is the
// one the first case leaves off with end() - 1.
const QStringList kDecodedStates = {"Monitor",        "Alarm",     "Alarm Verify",
                                    "Pre Alarm",      "Positive Alarm", "Supervisory",
                                    "Trouble",        "Disable",   "LatchedOut",
                                    "State Latched until Reset", ""};

TEST(FilterExpression, TheDeviceStatusEntryPointsExpressionsKeepTheirConditions) {
  const struct {
    std::initializer_list<int> boxes;
    QStringList kept;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8}, QStringList(kDecodedStates.begin(), kDecodedStates.end() - 1)},
      {{2}, {"Alarm", "Alarm Verify"}},
      {{1, 4}, {"Monitor", "Trouble"}},
      {{6}, {"Pre Alarm", "Positive Alarm", "State Latched until Reset"}},
      {{3, 6}, {"Pre Alarm", "Positive Alarm", "Supervisory", "State Latched until Reset"}},
      {{8}, {}},
  };
  // Boxes add up: {3, 6} keeps what box 6 keeps plus "Supervisory". Box 2 takes "Alarm" and "Alarm
  // Verify" but not "Pre Alarm" or "Positive Alarm", which belong to box 6, so a plain search for
  // the word Alarm would not do.
  for (const auto& c : cases) {
    const QString filter = deviceStatusFilter(c.boxes);
    EXPECT_EQ(kept(filter, kDecodedStates), c.kept) << filter.toStdString();
  }
}

TEST(FilterExpression, NumbersCompareByValueAndFaultsAreNamed) {
  auto defs = std::make_shared<FieldDefs>();
  defs->fields = {{"Dirty", FieldType::I4, 5, {}}};
  Dataset rows(defs);
  for (int dirty : {79, 80, 85, 19, 20}) rows.appendRow({int32_t(dirty)});
  // A row with a null Dirty, which "Dirty >= 80" must leave out.
  rows.appendRow({std::monostate{}});
  const RowFilter eighty = ParseRowFilter("Dirty >= 80");
  // AND binds tighter than or, and field names ignore case. Record 3 holds 19: 19 >= 20 fails the
  // left side, but Dirty = 19 still lets it through. Were the or grouped first, the row would be
  // dropped.
  const RowFilter twenty = ParseRowFilter("dirty>=20 AND Dirty <> 85 or Dirty = 19");
  QList<int> keptEighty;
  for (int i = 0; i < rows.recordCount(); ++i)
    if (eighty(rows.record(i))) keptEighty << rows.record(i).number("Dirty");
  EXPECT_EQ(keptEighty, QList<int>({80, 85}));
  EXPECT_TRUE(twenty(rows.record(3)));  // the "or" side

  // These fail while being parsed, before any row is seen: a missing value, an open parenthesis,
  // an open quote, an ordering comparison on text, a missing operator, an unknown connective and
  // an or with nothing after it.
  for (const char* bad : {"State = ", "(State = 'x'", "State = 'open", "State >= 'x'",
                          "State 'x'", "State = 'x' xor State = 'y'", "State = 'x' or"})
    EXPECT_TRUE(errorText([&] { ParseRowFilter(bad); }).startsWith("Filter expression"))
        << bad;
  EXPECT_TRUE(ParseRowFilter("")(rows.record(0)));
}

// The reports over data files of a four-loop panel, with the clock of the header fixed.
class VexoListReports : public VexoReportTest {
 protected:
  // The locale and the channel are global to the process, so they are reset here for the tests
  // that follow. A destructor does this even when a failed assertion ends the test early.
  ~VexoListReports() override {
    QLocale::setDefault(QLocale::c());
    CurrentChannel = savedChannel;
  }
  // Records are appended outside arg(), so a percent sign in one is left alone. They are raw XML,
  // which is why callers write &gt; for a greater-than sign. The bytes are Latin-1 to match the
  // declared encoding.
  QString writeData(const char* name, const char* root, const QStringList& records) {
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<%1>\n").arg(root);
    for (const QString& record : records) text += "  <Record " + record + "/>\n";
    text += QStringLiteral("</%1>\n").arg(root);
    return folder.write(name, text.toLatin1());
  }
  // Every printed line with its runs of blanks made one.
  QStringList lines(ReportForm& report, const QString& pdf) {
    QStringList out;
    for (const QString& page : pdfPages(report, pdf))
      for (QString line : page.split('\n')) {
        line = line.simplified();
        if (!line.isEmpty()) out << line;
      }
    return out;
  }
  // Read while the fixture is constructed, before a test body can change the channel.
  TChannel savedChannel = CurrentChannel;
};

QString event(const char* date, const char* time, const char* status, const char* state,
              int loop, int address) {
  // The four texts fill %1 to %4 in one call. Each later arg() fills the lowest marker left, so
  // the loop must come before the address.
  return QStringLiteral("Date=\"%1\" Time=\"%2\" Message=\"Hall smoke\" Status=\"%3\" State=\"%4\" "
                        "Loop=\"%5\" Address=\"%6\"")
      .arg(date, time, status, state)
      .arg(loop)
      .arg(address);
}

TEST_F(VexoListReports, TimesPrintOnTheTwentyFourHourClockAndHistoryAddressesWithThreeDigits) {
  // The stored dates and times are read by the default locale, so it is fixed before the report is
  // made; here 12/3/19 means December 3.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const QString file =
      writeData("Panel1.HST", "History", {event("12/3/19", "2:05:07 PM", "Active Open", "Alarm", 1, 5)});
  TFormReportVexoHistory history;
  history.SetProjectName("Site A");
  history.SetFilterText("All Events");
  history.SetHistoryFileName(file);
  history.SetPanelVersion("4.2");
  const QStringList text = lines(history, "history-times.pdf");
  EXPECT_TRUE(text.contains("Panel History Report"));
  // This report is given no panel, so the name comes from the data file, Panel1.HST without its
  // extension.
  EXPECT_TRUE(text.contains("Panel Name: Panel1")) << text.join("\n").toStdString();
  EXPECT_TRUE(text.contains("Report Filter: All Events"));
  EXPECT_TRUE(text.contains("12/3/19 14:05:07 Hall smoke Active Open Alarm 1 005"))
      << text.join("\n").toStdString();
  EXPECT_TRUE(text.filter("Page:").value(0).startsWith("Page:"));

  const QString walk =
      writeData("Panel1.WAT", "History", {event("12/3/19", "2:05:07 PM", "Active Open", "Alarm", 1, 5)});
  // The same record in the walk test report gets the 24-hour time too, but its address prints as
  // 5, not 005.
  TFormReportVexoWalkTest walkTest;
  walkTest.SetHistoryFileName(walk);
  EXPECT_TRUE(lines(walkTest, "walktest-times.pdf")
                  .contains("12/3/19 14:05:07 Hall smoke Active Open Alarm 1 5"));
}

TEST_F(VexoListReports, HistoryRowsAreKeptByStateAndFromTheChosenDay) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  const QString file = writeData(
      "Panel1.HST", "History",
      {event("12/3/19", "1:00:00 PM", "Active", "Alarm", 1, 1),
       event("12/3/19", "1:00:00 PM", "Active", "Alarm Verify", 1, 2),
       event("12/3/19", "1:00:00 PM", "Active", "Pre Alarm", 1, 3),
       event("11/30/19", "1:00:00 PM", "Active Open", "Trouble", 1, 4),
       event("12/1/19", "1:00:00 PM", "Active Open", "Trouble", 1, 5),
       event("not a date", "1:00:00 PM", "Active Open", "Trouble", 1, 6),
       event("not a date", "1:00:00 PM", "Active", "Alarm", 1, 7)});
  // Reads the rows through the dataset's cursor without printing. The address serves as a row
  // number, 1 to 7, so the result tells which records were kept.
  const auto addresses = [&](const QString& state, const QDate& from) {
    TFormReportVexoHistory report;
    report.SetStateFilter(state);
    report.SetFromDate(from);
    report.SetHistoryFileName(file);
    QList<int> out;
    Dataset& rows = *report.rows();
    for (rows.first(); !rows.eof(); rows.next()) out << rows.number("Address");
    return out;
  };
  EXPECT_EQ(addresses("", {}), QList<int>({1, 2, 3, 4, 5, 6, 7}));
  // The state must match in full: "Alarm Verify" and "Pre Alarm" are dropped here, whereas box 2
  // of the device status filter keeps "Alarm Verify". A null date sets no lower bound.
  EXPECT_EQ(addresses("Alarm", {}), QList<int>({1, 7}));
  // A row whose date cannot be read stays, but must still be of the state asked for.
  EXPECT_EQ(addresses("Trouble", QDate(2019, 12, 1)), QList<int>({5, 6}));
  // The chosen day itself counts: December 1 kept row 5 above, while December 2 drops rows 4 and
  // 5. Rows 6 and 7 stay because their dates cannot be read.
  EXPECT_EQ(addresses("", QDate(2019, 12, 2)), QList<int>({1, 2, 3, 6, 7}));
}

TEST_F(VexoListReports, TimesThatDoNotReadAsTimesPrintAsStored) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(TwentyFourHourTime("2:05:07 PM"), "14:05:07");
  // Twelve in the morning is hour 0, the case that adding 12 for PM alone would miss.
  EXPECT_EQ(TwentyFourHourTime("12:00:01 AM"), "00:00:01");
  EXPECT_EQ(TwentyFourHourTime("later"), "later");
  // The two-digit year has to read as 2019, not 1919.
  EXPECT_EQ(ReadShortDate("12/3/19"), QDate(2019, 12, 3));
  QLocale::setDefault(QLocale(QLocale::French, QLocale::Canada));
  // The date is written by the same locale that reads it back, so the test holds whatever short
  // format that locale uses.
  EXPECT_EQ(ReadShortDate(QLocale().toString(QDate(2019, 12, 3), QLocale::ShortFormat)),
            QDate(2019, 12, 3));
}

TEST_F(VexoListReports, DeviceStatusPrintsTheRowsTheFilterKeeps) {
  const QString file = writeData(
      "Panel1.ADS", "Status",
      {"Loop=\"1\" Address=\"3\" Message=\"Pump room\" State=\"Alarm\"",
       "Loop=\"1\" Address=\"3\" Message=\"Pump room\" State=\"Pre Alarm\"",
       "Loop=\"2\" Address=\"7\" Message=\"Valve\" State=\"Supervisory\""});
  TFormReportVexoDeviceStatus report;
  report.SetFilterText("Alarm");
  // This expression picks the rows. The first two records share loop, address and message, so only
  // their state can tell them apart.
  report.SetFilter(deviceStatusFilter({2}));
  report.SetDataFileName(file);
  const QStringList text = lines(report, "devicestatus-alarm.pdf");
  EXPECT_TRUE(text.contains("Panel Device Status Report"));
  EXPECT_TRUE(text.contains("1 3 Alarm Pump room"));
  EXPECT_TRUE(text.filter("Pre Alarm").isEmpty());
  EXPECT_TRUE(text.filter("Valve").isEmpty());
}

// The history and status reports made for a panel name the panel in their header, not the
// file its records were read into.
TEST_F(VexoListReports, TheHeaderNamesThePanelNotItsDataFile) {
  // The name differs from the Panel1 of the data files, so the header shows which of the two it
  // was taken from.
  panel.PropPanel()->SetPropValue("Panel_Name", "FACP");
  ASSERT_EQ(panel.GetPanelName(), "FACP");
  const struct {
    VexoReportKind kind;
    QString file;
  } cases[] = {
      {VexoReportKind::History, writeData("Panel1.HST", "History", {})},
      {VexoReportKind::WalkTest, writeData("Panel1.WAT", "History", {})},
      {VexoReportKind::DeviceStatus, writeData("Panel1.ADS", "Status", {})},
  };
  ReportRegistry registry;
  RegisterVexoListReports(registry);
  for (const auto& c : cases) {
    SCOPED_TRACE(VexoReportKindName(c.kind).toStdString());
    // The registry returns a maker for the kind, which builds the report from the request. The
    // makers must be registered first, as above.
    const auto report = registry.vexo(c.kind)({.kind = c.kind, .panel = &panel, .fileName = c.file});
    const QStringList text = lines(*report, "panel-name.pdf");
    EXPECT_TRUE(text.contains("Panel Name: FACP")) << text.join("\n").toStdString();
    EXPECT_TRUE(text.filter(".HST").isEmpty() && text.filter(".WAT").isEmpty() &&
                text.filter(".ADS").isEmpty());
  }
}

TEST_F(VexoListReports, COLifeShowsNAForADetectorWithoutACOSensorAndIsLeftOutOnFennic) {
  addDevice(1, 1, TDeviceModel::Drosk_PHS);    // model 2: no CO sensor
  addDevice(1, 2, TDeviceModel::Drosk2_PHCOS);  // model 82
  addDevice(1, 3, TDeviceModel::Drosk_MM1);    // a module
  // Address 1 has a stored CO life of >12 that must print as N/A, since its detector has no CO
  // sensor. The module at address 3 keeps its value, and so does loop 3 address 9, where this test
  // adds no device.
  const QString file = writeData(
      "Panel1.SEN", "Sensitivity",
      {"Loop=\"1\" Address=\"1\" Dirty=\"80\" Sensitivity=\"Normal\" Message=\"Smoke\" COLifeTime=\"&gt;12\"",
       "Loop=\"1\" Address=\"2\" Dirty=\"79\" Sensitivity=\"Most\" Message=\"CO head\" COLifeTime=\"&gt;24\"",
       "Loop=\"1\" Address=\"3\" Dirty=\"85\" Sensitivity=\"N/A\" Message=\"Module\" COLifeTime=\"&lt;6\"",
       "Loop=\"3\" Address=\"9\" Dirty=\"90\" Sensitivity=\"Less\" Message=\"Elsewhere\" COLifeTime=\"&gt;36\""});
  // The channel decides whether the CO Life column is printed, so it is set before each report is
  // made. The inner blocks end their reports before the switch to the other channel.
  CurrentChannel = TChannel::Vexo_Mavro;
  {
    TFormReportVexoSensitivity report;
    report.fPanel = &panel;
    report.SetDataFileName(file);
    const QStringList text = lines(report, "sensitivity-all.pdf");
    EXPECT_TRUE(text.contains("Panel Device Maintenance/Sensitivity Report"));
    EXPECT_TRUE(text.contains("1 1 80 Normal N/A Smoke")) << text.join("\n").toStdString();
    EXPECT_TRUE(text.contains("1 2 79 Most >24 CO head"));
    EXPECT_TRUE(text.contains("1 3 85 N/A <6 Module"));
    EXPECT_TRUE(text.contains("3 9 90 Less >36 Elsewhere"));
  }
  {
    TFormReportVexoSensitivity report;
    report.fPanel = &panel;
    report.SetFilter("Dirty >= 80");
    report.SetDataFileName(file);
    const QStringList text = lines(report, "sensitivity-80.pdf");
    EXPECT_TRUE(text.filter("CO head").isEmpty());
    // Of the Dirty values 80, 79, 85 and 90 only 79 falls below the limit, which leaves three. The
    // pattern counts data rows by their one-digit loop and address.
    EXPECT_EQ(text.filter(QRegularExpression("^\\d \\d ")).size(), 3);
  }
  CurrentChannel = TChannel::Vexo_Fennic;
  TFormReportVexoSensitivity report;
  report.fPanel = &panel;
  report.SetDataFileName(file);
  const QStringList text = lines(report, "sensitivity-fennic.pdf");
  EXPECT_TRUE(text.filter("CO Life").isEmpty());
  // With the column gone, the message follows the sensitivity directly, although the file still
  // holds a CO life for this row.
  EXPECT_TRUE(text.contains("1 2 79 Most CO head")) << text.join("\n").toStdString();
  EXPECT_TRUE(text.filter(">24").isEmpty());
}

}  // namespace
