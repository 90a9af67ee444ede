#include <QRegularExpression>
#include <functional>
#include <initializer_list>

#include "model/properties/vexo/propdevice.h"
#include "reports/vexodiff/diffreport.h"
#include "reports/exportreaders.h"
#include "reports/testreport.h"
#include "vexodifffixture.h"

namespace {

const QStringList kSections = {
    "Panel Configuration", "NAC Zone Configuration", "Zone Configuration", "Telco Dialer",
    "Telco Accounts",      "Off Premises Defaults",  "System Events",      "Printer",
    "Annunciators",        "Loop",                   "Correlation Configuration",
    "User Key Configuration", "IP Dialer Configuration", "IP Account Configuration"};
const QString kHeadings = "Attribute Panel Data Vexo CU Data";

class DiffReport : public VexoDiffTest {
 protected:
  // Saves both panels with one date, for the edits of a test.
  void saveWithOneDate() {
    saveBoth();
    for (const QString& file : {actualOpened.file, opened.file})
      EditSavedFile(file, "/VexoPanel", "Date", "2026-03-04");
  }
  // The report's text lines (blanks made one) and raw lines, the PDF's name printed.
  QStringList print(const char* name) {
    TFormDiffReportVexoPanel report(&panel);
    report.SetActualPanel(&actual);
    report.SetProjectName("Site A");
    report.SetPanelName("Panel1");
    raw.clear();
    QStringList lines;
    for (const QString& page : pdfPages(report, name)) {
      for (const QString& line : page.split('\n')) {
        if (line.simplified().isEmpty() || line.simplified().startsWith("Page:")) continue;
        raw << line;
        lines << line.simplified();
      }
    }
    return lines;
  }
  // The lines of a section, after its title up to the next section's title.
  static QStringList section(const QStringList& lines, const QString& title) {
    const int start = int(lines.indexOf(title));
    EXPECT_GE(start, 0) << title.toStdString() << "\n" << lines.join('\n').toStdString();
    if (start < 0) return {};
    QStringList out;
    for (int i = start + 1; i < lines.size() && !kSections.contains(lines[i]); ++i) out << lines[i];
    return out;
  }
  // The Loop section of the difference report of a Tarn1000 ("Panel2") whose read copy and
  // project copy hold a smoke sensor at each address of loop 1, after `edit` changed the read
  // copy; the PDF's name printed.
  QStringList tarnLoop(std::initializer_list<int> addresses, const char* pdf,
                       const std::function<void(TVexoPanel& actual)>& edit) {
    OpenedPanel expectedTarn{folder, TPanelType::Tarn1000, QStringLiteral("Panel2.XML")};
    OpenedPanel actualTarn{folder, TPanelType::Tarn1000, QStringLiteral("Panel2.ACT")};
    for (OpenedPanel* each : {&expectedTarn, &actualTarn}) {
      each->panel->PropPanel()->setDatabase_Version("15");
      for (int address : addresses)
        EXPECT_NE(each->panel->AddDevice(1, address, TDeviceModel::Drosk_PS, true, 1), nullptr);
    }
    edit(*actualTarn.panel);
    expectedTarn.panel->SavePanel();
    actualTarn.panel->SavePanel();
    TFormDiffReportVexoPanel report(expectedTarn.panel.get());
    report.SetActualPanel(actualTarn.panel.get());
    report.SetPanelName("Panel2");
    QStringList lines;
    for (const QString& page : pdfPages(report, pdf))
      for (const QString& line : page.split('\n')) lines << line.simplified();
    return section(lines, "Loop");
  }
  QStringList raw;
};

TEST_F(DiffReport, APanelSettingThatDiffersPrintsAloneUnderItsHeadings) {
  struct Case {
    const char* attribute;
    const char* value;
    const char* row;
  } cases[] = {{"Date", "2026-05-06", "Date 2026-05-06 2026-03-04"},
               {"StandAlone", "Yes", "Standalone Mode Yes No"}};
  for (const Case& c : cases) {
    saveWithOneDate();
    EditSavedFile(actualOpened.file, "/VexoPanel", c.attribute, c.value);
    const QStringList lines = print("diff-panel.pdf");
    EXPECT_EQ(section(lines, "Panel Configuration"), QStringList({kHeadings, c.row}))
        << c.attribute;
    // Every other section had nothing to compare.
    for (const char* title : {"NAC Zone Configuration", "Zone Configuration", "Telco Dialer",
                              "Telco Accounts", "System Events", "Annunciators", "Loop",
                              "IP Dialer Configuration", "IP Account Configuration"})
      EXPECT_EQ(section(lines, title), QStringList({"No differences found"})) << title;
  }
  const QStringList lines = print("diff-title.pdf");
  EXPECT_EQ(lines.mid(0, 3),
            QStringList({"Panel Difference Report", "Project : Site A", "Panel : Panel1"}));
  EXPECT_TRUE(lines.value(3).startsWith("Date : ")) << lines.value(3).toStdString();
}

// The spreadsheet of a difference report: the header's captions beside their values, the
// column headings over the columns of the rows under them, each heading bold.
TEST_F(DiffReport, TheSpreadsheetLinesTheHeadingsUpWithTheirRows) {
  saveWithOneDate();
  EditSavedFile(actualOpened.file, "/VexoPanel", "StandAlone", "Yes");
  TFormDiffReportVexoPanel report(&panel);
  report.SetActualPanel(&actual);
  report.SetProjectName("Site A");
  report.SetPanelName("Panel1");
  const QString xlsx = home.file("diff.xlsx");
  report.SaveXlsx(xlsx);
  const auto rows = XlsxRows(xlsx);

  const SheetPlace project = FindCell(rows, "Project :");
  EXPECT_EQ(CellText(rows, project.row, NextInRow(rows, project).column), "Site A");
  EXPECT_EQ(FindCell(rows, "Panel :").column, project.column);
  EXPECT_EQ(NextInRow(rows, FindCell(rows, "Panel :")).column, NextInRow(rows, project).column);

  const SheetPlace standalone = FindCell(rows, "Standalone Mode");
  ASSERT_GE(standalone.row, 0);
  // The headings over the panel settings are the last ones above the row.
  SheetPlace attribute;
  for (int nth = 0;; ++nth) {
    const SheetPlace each = FindCell(rows, "Attribute", nth);
    if (each.row < 0 || each.row > standalone.row) break;
    attribute = each;
  }
  ASSERT_GE(attribute.row, 0);
  const int panelData = FindCell(rows, "Panel Data").column,
            saved = FindCell(rows, "Vexo CU Data").column;
  EXPECT_EQ(standalone.column, attribute.column);
  EXPECT_EQ(CellText(rows, standalone.row, panelData), "Yes");
  EXPECT_EQ(CellText(rows, standalone.row, saved), "No");
  EXPECT_EQ(CellText(rows, attribute.row, panelData), "Panel Data");
  EXPECT_EQ(CellText(rows, attribute.row, saved), "Vexo CU Data");
  EXPECT_TRUE(rows[size_t(attribute.row)][size_t(attribute.column)].bold);
  EXPECT_FALSE(rows[size_t(standalone.row)][size_t(standalone.column)].bold);
}

TEST_F(DiffReport, DaylightSavingRowsPrintOnlyWhileTheActualPanelKeepsDaylightSaving) {
  saveWithOneDate();
  EditSavedFile(actualOpened.file, "/VexoPanel", "DSTStartMonth", "April");
  EXPECT_EQ(section(print("diff-dst-off.pdf"), "Panel Configuration"), QStringList({kHeadings}));
  for (const QString& file : {actualOpened.file, opened.file})
    EditSavedFile(file, "/VexoPanel", "DaylightSavings", "Yes");
  EXPECT_EQ(section(print("diff-dst-on.pdf"), "Panel Configuration"),
            QStringList({kHeadings, "DST Start Month April March"}));
}

TEST_F(DiffReport, DevicesPrintTheirHeaderAndOnlyTheRowsBothSidesOrEitherSideNeed) {
  setDatabaseVersion("15");
  ASSERT_NE(actual.AddDevice(1, 9, TDeviceModel::Drosk_PS, true, 1), nullptr);  // actual only
  addBoth(1, 4, TDeviceModel::Drosk_PS);
  actual.GetDeviceByAddr(1, 4)->setZone(5);
  panel.GetDeviceByAddr(1, 4)->setZone(4);
  actual.GetDeviceByAddr(1, 9)->setCorrelation_IN1("8");
  saveWithOneDate();
  QStringList loop = section(print("diff-devices.pdf"), "Loop");
  loop.removeAll(kHeadings);
  ASSERT_FALSE(loop.isEmpty());
  EXPECT_TRUE(loop[0].startsWith("Loop Number 1")) << loop.join('\n').toStdString();
  const int address4 = int(loop.indexOf(QRegularExpression("^Address 4\\b.*")));
  const int address9 = int(loop.indexOf(QRegularExpression("^Address 9\\b.*")));
  ASSERT_GE(address4, 0) << loop.join('\n').toStdString();
  ASSERT_GT(address9, address4);
  EXPECT_EQ(loop.mid(address4 + 1, address9 - address4 - 1), QStringList({"Zone 1,3 3"}));
  const QStringList actualOnly = loop.mid(address9 + 1);
  ASSERT_FALSE(actualOnly.isEmpty());
  EXPECT_TRUE(actualOnly[0].startsWith("Model ")) << actualOnly.join('\n').toStdString();
  for (const QString& line : actualOnly) {
    EXPECT_FALSE(line.startsWith("Correlation") || line.startsWith("Zone") ||
                 line.startsWith("Event:"))
        << line.toStdString();
  }
}

TEST_F(DiffReport, OldDatabasesPrintOnlyTheInSuiteRowsOfTheCorrelationsAndNoUserKeys) {
  setDatabaseVersion("13");
  actual.GetCorrelation(4)->setDelay(7);
  actual.GetCorrelation(4)->setInSuite_Signal_Silence(true);
  saveWithOneDate();
  EditSavedFile(actualOpened.file, "//UserKeys/UserKey[1]", "CorrelationGroups", "8");
  const QStringList lines = print("diff-db13.pdf");
  const QStringList groups = section(lines, "Correlation Configuration");
  ASSERT_EQ(groups.size(), 1) << groups.join('\n').toStdString();
  EXPECT_TRUE(groups[0].startsWith("In Suite Signal Silence")) << groups[0].toStdString();
  EXPECT_FALSE(lines.contains("User Key Configuration"));
}

TEST_F(DiffReport, AGroupOnlyTheActualKeyNamesIsMarkedUnderPanelData) {
  setDatabaseVersion("14");
  saveWithOneDate();
  EditSavedFile(actualOpened.file, "//UserKeys/UserKey[1]", "CorrelationGroups", "8");
  const QStringList lines = print("diff-userkey.pdf");
  const QStringList keys = section(lines, "User Key Configuration");
  ASSERT_EQ(keys.size(), 4) << keys.join('\n').toStdString();
  EXPECT_TRUE(keys[0].startsWith("Number 1")) << keys[0].toStdString();
  EXPECT_EQ(keys[1], kHeadings);
  EXPECT_EQ(keys[2], "Correlations Attribute Panel Data Vexo CU Data");
  EXPECT_EQ(keys[3], "4 X");
  // The mark stands in the actual column.
  const QString headings = raw[lines.indexOf(keys[2])];
  const QString entry = raw[lines.indexOf(keys[3])];
  EXPECT_LT(entry.indexOf('X'), headings.indexOf("Vexo CU Data"));
  EXPECT_GE(entry.indexOf('X') + 4, headings.indexOf("Panel Data"));
}

TEST_F(DiffReport, EveryRemainingIPSettingIsComparedNotOnlyTheFirst) {
  saveWithOneDate();
  EditSavedFile(actualOpened.file, "//IPSettings/IPSetting[1]/IPAccount", "IP", "10.0.0.9");
  EditSavedFile(actualOpened.file, "//IPSettings/IPSetting[2]/IPDialer", "HelloTime", "31");
  const QStringList lines = print("diff-ip.pdf");
  const QStringList dialers = section(lines, "IP Dialer Configuration");
  ASSERT_FALSE(dialers.isEmpty());
  EXPECT_NE(dialers[0], "No differences found");
  EXPECT_TRUE(dialers.filter(QRegularExpression("^Dialer Number 2\\b")).size() == 1)
      << dialers.join('\n').toStdString();
  EXPECT_EQ(dialers.filter(QRegularExpression("^Hello Time 31 ")).size(), 1);
  const QStringList accounts = section(lines, "IP Account Configuration");
  EXPECT_EQ(accounts.filter(QRegularExpression("^Account Number 1\\b")).size(), 1)
      << accounts.join('\n').toStdString();
  EXPECT_EQ(accounts.filter(QRegularExpression("^IP Address 10\\.0\\.0\\.9 ")).size(), 1);
}

TEST_F(DiffReport, PrintingAgainFromThePreviewPrintsTheSamePages) {
  saveWithOneDate();
  EditSavedFile(actualOpened.file, "/VexoPanel", "StandAlone", "Yes");
  TFormDiffReportVexoPanel report(&panel);
  report.SetActualPanel(&actual);
  int starts = 0;
  report.OnStartReport = [&starts] { ++starts; };
  report.SetPanelName("Panel1");
  const PreparedReport first = report.Prepare();
  const PreparedReport second = report.Prepare();
  ASSERT_EQ(first.pages.size(), second.pages.size());
  for (size_t page = 0; page < first.pages.size(); ++page) {
    ASSERT_EQ(first.pages[page].items.size(), second.pages[page].items.size());
    for (size_t i = 0; i < first.pages[page].items.size(); ++i)
      EXPECT_EQ(first.pages[page].items[i].text, second.pages[page].items[i].text);
  }
  EXPECT_EQ(starts, 2);
}

TEST_F(DiffReport, ASurplusActualZoneComparesWithEmptyValues) {
  saveWithOneDate();
  pugi::xml_document document;
  ASSERT_TRUE(document.load_file(actualOpened.file.toLocal8Bit().constData()));
  pugi::xml_node zones = document.child("VexoPanel").child("Zones");
  ASSERT_TRUE(zones.last_child());
  pugi::xml_node extra = zones.append_copy(zones.last_child());
  extra.attribute("Number").set_value("99");
  extra.attribute("MessageLine1").set_value("Spare zone");
  ASSERT_TRUE(document.save_file(actualOpened.file.toLocal8Bit().constData(), "  ",
                                 pugi::format_default, pugi::encoding_latin1));
  const QStringList zoneLines = section(print("diff-surplus-zone.pdf"), "Zone Configuration");
  ASSERT_FALSE(zoneLines.isEmpty());
  EXPECT_TRUE(zoneLines[0].startsWith("Zone Number 99")) << zoneLines.join('\n').toStdString();
  EXPECT_TRUE(zoneLines.contains("Message Line 1 Spare zone")) << zoneLines.join('\n').toStdString();
}

// A device of a panel of another brand: its serial numbers are not compared.
TEST_F(DiffReport, ATarnPanelPrintsNoSerialNumbers) {
  const QStringList loop = tarnLoop({4}, "diff-tarn.pdf", [](TVexoPanel& actual) {
    actual.GetDeviceByAddr(1, 4)->setSerial_Number("0100000016");
    actual.GetDeviceByAddr(1, 4)->setMessage_Line_1("Hall");
  });
  EXPECT_EQ(loop.filter(QRegularExpression("^Address 4\\b")).size(), 1)
      << loop.join('\n').toStdString();
  EXPECT_EQ(loop.filter(QRegularExpression("^Message Line 1 Hall")).size(), 1);
  EXPECT_TRUE(loop.filter(QRegularExpression("^Serial Number")).isEmpty());
}

// A device whose only difference is one the report does not print (the serial number of a
// panel of another brand) has no header of its own; a device beside it that differs in a
// printed value keeps its header and row.
TEST_F(DiffReport, ADeviceDifferingOnlyInUnprintedValuesHasNoEmptyHeader) {
  const QStringList loop = tarnLoop({4, 5, 6}, "diff-no-empty-header.pdf", [](TVexoPanel& actual) {
    for (int address : {4, 5})
      actual.GetDeviceByAddr(1, address)->setSerial_Number("010000001" + QString::number(address));
    actual.GetDeviceByAddr(1, 6)->setMessage_Line_1("Hall");
  });
  const QStringList headers = loop.filter(QRegularExpression("^Address \\d"));
  ASSERT_EQ(headers.size(), 1) << loop.join('\n').toStdString();
  EXPECT_TRUE(headers[0].startsWith("Address 6")) << headers[0].toStdString();
  EXPECT_EQ(loop.filter(QRegularExpression("^Message Line 1 Hall")).size(), 1);
}

}  // namespace

namespace {

// A section's title, or the column headings over its rows: what must never end a page.
bool isHeading(const QString& text) {
  return kSections.contains(text) || text == "Vexo CU Data";
}

}  // namespace

// A section's title never ends a page alone: when the sections before it (zones and panel
// settings that differ) bring "Off Premises Defaults" to the foot of a page where its "No
// differences found" no longer fits, the title goes to the next page with it; no page's last
// line is a title or the column headings; in the prepared pages and in the PDF.
TEST_F(DiffReport, ASectionTitleStaysWithItsFirstLine) {
  const char* const settings[][2] = {{"BannerLine1", "Lobby"}, {"BannerLine2", "East"},
                                     {"Date", "2026-05-06"},   {"StandAlone", "Yes"},
                                     {"ACFailDelay", "3"},     {"ResetInhibit", "Yes"}};
  saveWithOneDate();
  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file(actualOpened.file.toLocal8Bit().constData()));
  std::unique_ptr<TFormDiffReportVexoPanel> report;
  // The report with the first `zones` zones' first message line and the first `rows` settings
  // changed in the read copy.
  const auto prepared = [&](int zones, int rows) {
    pugi::xml_document document;
    document.reset(saved);
    pugi::xml_node root = document.child("VexoPanel");
    int changed = 0;
    for (pugi::xml_node zone : root.child("Zones").children())
      if (changed++ < zones)
        zone.attribute("MessageLine1").set_value(qPrintable(QString("Changed %1").arg(changed)));
    EXPECT_GE(changed, zones);
    for (int row = 0; row < rows; ++row) root.attribute(settings[row][0]).set_value(settings[row][1]);
    EXPECT_TRUE(document.save_file(actualOpened.file.toLocal8Bit().constData(), "  ",
                                   pugi::format_default, pugi::encoding_latin1));
    report = std::make_unique<TFormDiffReportVexoPanel>(&panel);
    report->SetActualPanel(&actual);
    report->SetPanelName("Panel1");
    return report->Prepare();
  };
  // The page (from 0) and the top of the title.
  const auto title = [](const PreparedReport& pages) -> std::pair<int, double> {
    for (size_t page = 0; page < pages.pages.size(); ++page)
      for (const ReportItem& item : pages.pages[page].items)
        if (item.text == "Off Premises Defaults") return {int(page), item.rect.top()};
    ADD_FAILURE() << "no Off Premises Defaults";
    return {-1, 0};
  };
  // Where the title lands as zones and settings are added, one at a time.
  // (The first zone and the first setting also take the place of "No differences found".)
  const double base = title(prepared(1, 1)).second;
  const double zoneStep = title(prepared(2, 1)).second - base;
  const double rowStep = title(prepared(1, 2)).second - base;
  ASSERT_GT(zoneStep, rowStep);
  ASSERT_GT(rowStep, 10);
  // The title's band (26 high, the title 6 below its top) with room under it for less than
  // the line of 18 that follows it.
  double footer = 11 * 96 - report->engine().margins.bottom();
  for (const auto& band : report->engine().bands())
    if (band->type == BandType::PageFooter) footer -= band->height;
  const double target = footer - 26 - 9 + 6;
  const int zones = 1 + int((target - base) / zoneStep);
  const int rows = 1 + qRound((target - base - (zones - 1) * zoneStep) / rowStep);
  ASSERT_LE(rows, int(std::size(settings)));
  SCOPED_TRACE(QString("%1 zones, %2 settings").arg(zones).arg(rows).toStdString());

  const std::vector<QStringList> pages = PageTexts(prepared(zones, rows));
  for (size_t page = 0; page < pages.size(); ++page) {
    const QStringList& texts = pages[page];
    const qsizetype footerAt = texts.lastIndexOf("Page:");
    ASSERT_GT(footerAt, 0);
    EXPECT_FALSE(isHeading(texts[footerAt - 1]))
        << "page " << page + 1 << " ends with " << texts[footerAt - 1].toStdString();
  }
  ASSERT_GE(pages.size(), 2u);
  EXPECT_EQ(pages[1].value(0), "Off Premises Defaults");
  EXPECT_EQ(pages[1].value(1), "No differences found");

  const QStringList pdf = pdfPages(*report, "diff-title-foot.pdf");
  ASSERT_GE(pdf.size(), 2);
  QStringList lines;
  for (const QString& line : pdf[1].split('\n'))
    if (!line.simplified().isEmpty()) lines << line.simplified();
  EXPECT_EQ(lines.mid(0, 2), QStringList({"Off Premises Defaults", "No differences found"}));
  for (const QString& line : pdf[0].split('\n'))
    EXPECT_NE(line.simplified(), "Off Premises Defaults");
}
