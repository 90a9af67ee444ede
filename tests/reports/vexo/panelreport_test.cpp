#include <QDir>
#include <QSet>
#include <QRegularExpression>
#include <map>

#include "common/channelscope.h"

#include "model/properties/vexo/propvexopanel.h"
#include "reports/vexo/devicetypetext.h"
#include "reports/vexo/panelreport.h"
#include "reports/vexo/reportrel.h"
#include "reports/vexo/reportvexodialer.h"
#include "model/panels/vexo/deviceaddressing.h"
#include "model/properties/vexo/defaultdevices.h"
#include "vexoreportfixture.h"
#include "reports/exportreaders.h"

namespace {

// The lines of the pages, runs of blanks made one, empty lines left out; pages end with "\f".
QStringList linesOf(const QStringList& pages) {
  QStringList out;
  for (const QString& page : pages) {
    for (QString line : page.split('\n')) {
      line = line.simplified();
      if (!line.isEmpty()) out << line;
    }
    out << "\f";
  }
  return out;
}

// The lines from the first that starts with `first` up to the first after it that starts with
// `end` (or the end).
QStringList section(const QStringList& lines, const QString& first, const QString& end) {
  // indexOf takes whole lines only.
  const qsizetype from = lines.indexOf(QRegularExpression(QRegularExpression::escape(first) + ".*"));
  if (from < 0) return {};
  qsizetype to = lines.indexOf(QRegularExpression(QRegularExpression::escape(end) + ".*"), from + 1);
  if (to < 0) to = lines.size();
  return lines.mid(from, to - from);
}

class PanelReport : public VexoReportTest {
 protected:
  std::unique_ptr<TFormReportVexoPanel> open() {
    auto report = std::make_unique<TFormReportVexoPanel>();
    report->SetExpectedPanel(&panel);
    report->SetProjectName("Site A");
    report->SetPanelFileName(opened.file);
    return report;
  }
  QStringList printed(const char* name) { return linesOf(pdfPages(*open(), name)); }
  // The report saved as `name`.pdf, and its RTF as the office suite's word processor draws it
  // (empty when it could not).
  std::pair<QString, QString> pdfAndDrawnRtf(const QString& name) {
    auto report = open();
    const QString pdf = home.file(name + ".pdf"), rtf = home.file(name + ".rtf");
    report->SavePdf(pdf);
    report->SaveRtf(rtf);
    const QString folder = home.file("office");
    return {pdf, QDir().mkpath(folder) ? OfficePdf(rtf, folder) : QString()};
  }
};

TEST_F(PanelReport, SerialNumbersMappingAndLoopHeadingsFollowThePanel) {
  addDevice(1, 1, TDeviceModel::Drosk_PS);
  addDevice(2, 1, TDeviceModel::Drosk_PS);
  save();
  editSaved("//Detector", "SerialNumber", "0100000016");
  editSaved("//Detector", "BaseType", "Relay_Base");

  QStringList lines = printed("olvar4.pdf");
  EXPECT_EQ(lines.filter("0100000016").size(), 2);
  EXPECT_EQ(lines.filter("Mapping Enabled").size(), 2);
  EXPECT_EQ(lines.filter(QRegularExpression("^Loop 2 Wiring Class")).size(), 1);
  EXPECT_EQ(lines.filter(QRegularExpression("^2 1 ")).size(), 1);  // loop 2's detector
  EXPECT_EQ(lines.filter("Serial Number").size(), 2);

  editSaved("/VexoPanel", "Model", "Tarn254");
  editSaved("/VexoPanel", "NumberOfLoop", "1");
  lines = printed("tarn254.pdf");
  EXPECT_EQ(lines.filter("0100000016").size(), 0);
  EXPECT_EQ(lines.filter("Mapping Enabled").size(), 0);
  EXPECT_EQ(lines.filter(QRegularExpression("^Loop 1 Wiring Class")).size(), 1);
  EXPECT_EQ(lines.filter(QRegularExpression("^Loop 2 Wiring Class")).size(), 0);
  // The one-loop panel prints no table of the loop 2 detector its file still holds.
  EXPECT_EQ(lines.filter(QRegularExpression("^2 1 ")).size(), 0);
  // "Base Type" stands where "Serial Number" stood, and the first caption line leaves it out.
  EXPECT_EQ(lines.filter("Serial Number").size(), 0);
  const QStringList captions = lines.filter(QRegularExpression("^Device Type Base Type"));
  EXPECT_EQ(captions.size(), 1) << lines.join('\n').toStdString();
  EXPECT_EQ(lines.filter(QRegularExpression("^Loop Address Model Base Type")).size(), 0);
  EXPECT_EQ(lines.filter("Relay Base").size(), 1);
}

TEST_F(PanelReport, ComputedTextsOfTheOperationAndDetectorColumns) {
  addDevice(1, 1, TDeviceModel::Drosk_PHS);
  addDevice(1, 2, TDeviceModel::Drosk_PS);
  save();
  editSaved("//Detector", "DeviceType", "Heat_Supv_Smoke_Latching");
  // The operation column shows the panel's device type of the photo-heat detector only.
  const QString deviceType = GetDevicetype(&panel, "1", "1");
  ASSERT_FALSE(deviceType.isEmpty());
  struct Case {
    const char* stored;
    const char* printed;
  };
  for (const Case& each : {Case{"Off", "Auto Signal Silence Off"},
                           Case{"off", "Auto Signal Silence off"},
                           Case{"20", "Auto Signal Silence 20 minutes"}}) {
    editSaved("/VexoPanel", "AutoSignalSilence", each.stored);
    const QString line = printed("operation.pdf").filter("Auto Signal Silence").value(0);
    EXPECT_TRUE(line.contains(QRegularExpression(QString("\\b%1 [A-Z]").arg(each.printed))))
        << line.toStdString();
  }
  const QStringList detectors = section(printed("detectors.pdf"), "Detectors", "Modules");
  const QStringList photoHeat = detectors.filter(QRegularExpression("^1 1 PHS "));
  ASSERT_EQ(photoHeat.size(), 1) << detectors.join('\n').toStdString();
  EXPECT_TRUE(photoHeat[0].endsWith(deviceType)) << photoHeat[0].toStdString();
  const QStringList smoke = detectors.filter(QRegularExpression("^1 2 PS "));
  ASSERT_EQ(smoke.size(), 1);
  EXPECT_TRUE(smoke[0].endsWith("N/A")) << smoke[0].toStdString();
}

TEST_F(PanelReport, AZoneListsTheDevicesInItAndNothingWithoutThem) {
  addDevice(1, 1, TDeviceModel::Drosk_PS);
  addDevice(1, 2, TDeviceModel::Drosk_PS);
  addDevice(2, 3, TDeviceModel::Drosk_MM1);
  save();
  editSaved("//Detector[number(@Address)=1]", "Zone", "8");      // zone 4
  editSaved("//Detector[number(@Address)=1]", "SecZone", "16");  // zone 5
  editSaved("//Detector[number(@Address)=2]", "Zone", "2147483648");  // zone 32
  editSaved("//Detector[number(@Address)=2]", "SecZone", "0");
  editSaved("//Module[number(@Address)=3]", "Zone", "8");

  const QStringList lines = printed("zones.pdf");
  QStringList headings = lines.filter(QRegularExpression("^Zone \\d+ Type:.*Coder:"));
  for (QString& heading : headings) heading = heading.section(' ', 0, 1);
  EXPECT_EQ(headings, QStringList({"Zone 4", "Zone 5", "Zone 32"}));
  const QStringList zone4 = section(lines, "Zone 4 ", "Zone 5 ");
  EXPECT_EQ(zone4.filter(QRegularExpression("^Detector PS Primary 1 1 ")).size(), 1);
  EXPECT_EQ(zone4.filter(QRegularExpression("^Module MM1 2 3 ")).size(), 1);
  EXPECT_EQ(zone4.filter("Secondary").size(), 0);
  const QStringList zone5 = section(lines, "Zone 5 ", "Zone 32 ");
  EXPECT_EQ(zone5.filter(QRegularExpression("^Detector PS Secondary 1 1 ")).size(), 1);
  EXPECT_EQ(zone5.filter("Primary").size(), 0);
  const QStringList zone32 = section(lines, "Zone 32 ", "User Key");
  EXPECT_EQ(zone32.filter(QRegularExpression("^Detector PS Primary 1 2 ")).size(), 1);
}

TEST_F(PanelReport, NacCircuitsIpSettingsUserKeysAndResetOptions) {
  addDevice(1, 1, TDeviceModel::Drosk_PS);
  device(1, 1)->setCorrelation_IN1("70");  // groups 5, 6 and 7
  systemEvent("3003")->setCorrelation_IN1("10");  // the reset activates group 5
  systemEvent("3003")->setCorrelation_IN2("20");  // and restores group 6
  save();
  editSaved("//UserKey[@Id='1']", "CorrelationDevices", "10");  // group 5, by its members
  editSaved("//UserKey[@Id='1']", "CorrelationGroups", "0");
  editSaved("//UserKey[@Id='2']", "CorrelationGroups", "40");   // group 7, as a group

  for (const char* nacClass : {"A", "B"}) {
    editSaved("//NACZone[number(@Number)=1]", "NACClass", nacClass);
    const QStringList lines = printed("nac.pdf");
    const QStringList nac = section(lines, "No Type Class", "\f");
    EXPECT_EQ(nac.filter(QRegularExpression("^03 ")).size(), QString(nacClass) == "A" ? 0 : 1)
        << nac.join('\n').toStdString();
    EXPECT_EQ(nac.filter(QRegularExpression("^04 ")).size(), 1);
  }

  const QStringList lines = printed("keys.pdf");
  EXPECT_EQ(lines.filter(QRegularExpression("^IP Settings$")).size(), 1);
  EXPECT_EQ(lines.filter(QRegularExpression("^IP Settings \\(continued\\)$")).size(), 2);
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^IP Dialer %1$").arg(n))).size(), 1);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^IP Account %1$").arg(n))).size(), 1);
  }
  const QStringList key1 = section(lines, "User Key 1 ", "User Key 2 ");
  EXPECT_EQ(key1.filter(QRegularExpression("^\\d+ ")), QStringList({"5 Correlation 5 Members"}));
  const QStringList key2 = section(lines, "User Key 2 ", "Correlation 5 ");
  EXPECT_EQ(key2.filter(QRegularExpression("^\\d+ ")), QStringList({"7 Correlation 7 Group"}));

  const QStringList groups = lines.filter(QRegularExpression("^Correlation \\d Activation Count"));
  ASSERT_EQ(groups.size(), 3) << lines.join('\n').toStdString();
  EXPECT_TRUE(groups[0].endsWith("Reset Option: Activate")) << groups[0].toStdString();
  EXPECT_TRUE(groups[1].endsWith("Reset Option: Restore")) << groups[1].toStdString();
  EXPECT_FALSE(groups[2].contains("Reset Option")) << groups[2].toStdString();
  EXPECT_EQ(section(lines, "Correlation 5 Activation", "Correlation 6 Activation")
                .filter(QRegularExpression("^Detector PS 1 1 ")).size(), 1);
}

TEST_F(PanelReport, ALongDetectorTableContinuesAndAReprintIsTheSameWithoutPasswords) {
  for (int address = 1; address <= 40; ++address) addDevice(1, address, TDeviceModel::Drosk_PS);
  save();
  editSaved("/VexoPanel", "Password", "Sesame42");
  editSaved("/VexoPanel", "Level1Password", "Level1Secret");
  editSaved("/VexoPanel", "AnnunciatorPassword", "AnnSecret");

  auto report = open();
  const QStringList lines = linesOf(pdfPages(*report, "long.pdf"));
  const qsizetype continued = lines.indexOf("Detectors (continued)");
  ASSERT_GT(continued, 0) << lines.join('\n').toStdString();
  EXPECT_EQ(lines[continued - 1 - 3], "\f");  // at the top of its page, under the page header
  EXPECT_TRUE(lines[continued + 1].startsWith("Loop Address Model Base Type Messages"));
  EXPECT_EQ(lines.filter(QRegularExpression("^Detectors$")).size(), 1);
  for (const char* secret : {"Sesame42", "Level1Secret", "AnnSecret"})
    EXPECT_EQ(lines.filter(secret).size(), 0) << secret;

  const std::vector<QStringList> first = PageTexts(report->Prepare());
  const std::vector<QStringList> again = PageTexts(report->Prepare());
  EXPECT_EQ(first, again);
}

TEST_F(PanelReport, ModelNamesOfTheLoopTablesAndOfTheZoneLines) {
  addDevice(1, 1, TDeviceModel::Drosk_PS);
  addDevice(1, 2, TDeviceModel::Drosk_PS);
  addDevice(1, 3, TDeviceModel::Drosk_PS);
  addDevice(1, 10, TDeviceModel::Drosk2_TCDR, 2);
  save();
  // A carbon-monoxide heat detector in zone 4 by its first input and zone 5 by its second;
  // photo-heat detectors in zone 4, one of a device type that uses its heat element.
  editSaved("//Detector[number(@Address)=1]", "Model", "Drosk2_HCOS");
  editSaved("//Detector[number(@Address)=1]", "Zone", "8");
  editSaved("//Detector[number(@Address)=1]", "SecZone", "16");
  editSaved("//Detector[number(@Address)=2]", "Model", "Drosk_PHS");
  editSaved("//Detector[number(@Address)=2]", "DeviceType", "Heat_Smoke_Alarm");
  editSaved("//Detector[number(@Address)=2]", "Zone", "8");
  editSaved("//Detector[number(@Address)=3]", "Model", "Drosk_PHS");
  editSaved("//Detector[number(@Address)=3]", "DeviceType", "Smoke_Alarm");
  editSaved("//Detector[number(@Address)=3]", "Zone", "8");

  struct Case {
    TChannel channel;
    const char* carbonMonoxide;  // the HCOS detector's name in the loop table
    const char* module;          // the CO/fire module's
  };
  for (const Case& each : {Case{TChannel::Vexo_Mavro, "HCOS", "TCDR"},
                           Case{TChannel::Vexo_Yorl, "HCD", "T3T4"}}) {
    ChannelScope channel(each.channel);
    const QStringList lines = printed("models.pdf");
    const QString co = each.carbonMonoxide;
    EXPECT_EQ(section(lines, "Detectors", "Modules")
                  .filter(QRegularExpression(QString("^1 1 %1 ").arg(co))).size(), 1)
        << lines.join('\n').toStdString();
    EXPECT_EQ(section(lines, "Modules", "Zone ")
                  .filter(QRegularExpression(QString("^1 1[01] %1 ").arg(each.module))).size(), 2);
    const QStringList zone4 = section(lines, "Zone 4 ", "Zone 5 ");
    EXPECT_EQ(zone4.filter(QRegularExpression(QString("^Detector %1-HEAT Primary 1 1 ").arg(co)))
                  .size(), 1) << zone4.join('\n').toStdString();
    EXPECT_EQ(zone4.filter(QRegularExpression("^Detector PHS-HEAT Primary 1 2 ")).size(), 1);
    EXPECT_EQ(zone4.filter(QRegularExpression("^Detector PHS Primary 1 3 ")).size(), 1);
    const QStringList zone5 = section(lines, "Zone 5 ", "User Key");
    EXPECT_EQ(zone5.filter(QRegularExpression(QString("^Detector %1-CO Secondary 1 1 ").arg(co)))
                  .size(), 1) << zone5.join('\n').toStdString();
  }
}

// The Panel Data page of the spreadsheet is laid out as the page is: the Info, Contact,
// Operation and Daylight Saving boxes side by side, each box's captions in one column and its
// values in the next, an empty value leaving its cell empty; the Operation settings beside
// the Info and Contact boxes, not among them, and the daylight saving beside the Operation
// settings. Captions are bold.
TEST_F(PanelReport, TheSpreadsheetKeepsThePanelDataBoxesSideBySide) {
  save();
  editSaved("//Contact", "Name", "Ada Lovelace");
  editSaved("//Contact", "City", "Springfield");
  editSaved("/VexoPanel", "BannerLine1", "BANNER ONE");
  editSaved("/VexoPanel", "BannerLine2", "BANNER TWO");
  const QString xlsx = home.file("panel.xlsx");
  open()->SaveXlsx(xlsx);
  const auto rows = XlsxRows(xlsx);

  // Each box: its captions in one column, their values in one column right of them.
  const auto box = [&rows](const std::vector<std::pair<QString, QString>>& pairs) {
    const SheetPlace first = FindCell(rows, pairs.front().first);
    int valueColumn = -1;
    for (size_t i = 0; i < pairs.size(); ++i) {
      const SheetPlace caption = FindCell(rows, pairs[i].first);
      EXPECT_EQ(caption.column, first.column) << pairs[i].first.toStdString();
      EXPECT_EQ(caption.row, first.row + int(i)) << pairs[i].first.toStdString();
      if (caption.row < 0) continue;
      EXPECT_TRUE(rows[size_t(caption.row)][size_t(caption.column)].bold);
      if (!pairs[i].second.isEmpty() && valueColumn < 0)
        valueColumn = FindCell(rows, pairs[i].second).column;
    }
    EXPECT_GT(valueColumn, first.column);
    for (size_t i = 0; i < pairs.size(); ++i)
      EXPECT_EQ(CellText(rows, first.row + int(i), valueColumn), pairs[i].second)
          << pairs[i].first.toStdString();
    return std::pair{first, valueColumn};
  };
  const auto [contact, contactValues] = box({{"Contact Name", "Ada Lovelace"},
                                             {"Address Line 1", ""},
                                             {"Address Line 2", ""},
                                             {"City", "Springfield"}});
  const auto [operation, operationValues] = box({{"Printer Type", "Unsupervised"},
                                                 {"Banner Line 1", "BANNER ONE"},
                                                 {"Banner Line 2", "BANNER TWO"},
                                                 {"Reset Inhibit", "Off"}});
  const SheetPlace daylight = FindCell(rows, "Adjustment");
  EXPECT_EQ(CellText(rows, daylight.row, NextInRow(rows, daylight).column), "60");
  const SheetPlace market = FindCell(rows, "Market");
  EXPECT_EQ(operation.row, market.row);  // the first lines of the boxes side by side
  EXPECT_EQ(daylight.row, market.row);
  EXPECT_GT(operation.column, contactValues);
  EXPECT_GT(daylight.column, operationValues);
  EXPECT_EQ(contact.column, market.column);
  // The boxes' captions stand over their captions' columns, a line above them.
  EXPECT_EQ(FindCell(rows, "Operation").column, operation.column);
  EXPECT_EQ(FindCell(rows, "Operation").row, operation.row - 1);
  EXPECT_EQ(FindCell(rows, "Daylight Saving").column, daylight.column);
  // The start and end of daylight saving under their captions.
  const SheetPlace start = FindCell(rows, "Start"), month = FindCell(rows, "Month");
  EXPECT_EQ(month.column, daylight.column);
  EXPECT_EQ(CellText(rows, month.row, start.column), "March");
  EXPECT_EQ(CellText(rows, month.row, FindCell(rows, "End").column), "November");
}

// A device type wider than its column wraps inside its row, in the PDF and in the RTF as the
// word processor lays it out: every word of it prints between the column's caption and the
// next column's, the serial number beside it stays whole, and the values of the columns beside
// it keep their lines; no word of the pages runs into another.
TEST_F(PanelReport, ALongDeviceTypeWrapsInsideItsColumnInThePdfAndTheRtf) {
  addDevice(1, 1, TDeviceModel::Drosk2_PHCOS);
  ASSERT_NE(device(1, 1), nullptr);
  device(1, 1)->SetPropValue("Device_Type", "dtSmokeHeat_CO_Supv_Latching");
  const QString type = QStringLiteral("Smoke/Heat + CO Supv Latching");
  ASSERT_EQ(GetDevicetype(&panel, "1", "1"), type);
  save();
  editSaved("//Detector", "SerialNumber", "0100000016");
  const auto [pdf, drawn] = pdfAndDrawnRtf("wrap");
  ASSERT_FALSE(drawn.isEmpty());
  for (const QString& file : {pdf, drawn}) {
    SCOPED_TRACE(file.toStdString());
    const std::vector<PdfWord> words = PdfWords(file);
    const std::vector<PdfWord> printed = WordsOf(words, type);
    ASSERT_EQ(printed.size(), 5u) << "the device type is not whole";
    // The captions of the detector table it stands in: the last ones above it on its page.
    std::vector<PdfWord> above;
    for (const PdfWord& word : words)
      if (word.page == printed[0].page && word.bottom <= printed[0].top) above.push_back(word);
    std::vector<PdfWord> captions;
    for (std::vector<PdfWord> rest = above;;) {
      const std::vector<PdfWord> found = WordsOf(rest, "Device Type Serial Number");
      if (found.empty()) break;
      captions = found;
      rest.erase(rest.begin(), std::find_if(rest.begin(), rest.end(), [&](const PdfWord& word) {
                   return word.left == found[0].left && word.top == found[0].top;
                 }) + 1);
    }
    ASSERT_EQ(captions.size(), 4u);
    const double left = captions[0].left, next = captions[2].left;
    for (const PdfWord& word : printed) {
      EXPECT_GE(word.left, left - 1) << word.text.toStdString();
      EXPECT_LE(word.right, next) << word.text.toStdString();
    }
    const std::vector<PdfWord> serial = WordsOf(words, "0100000016");
    ASSERT_EQ(serial.size(), 1u);
    EXPECT_GE(serial[0].left, next - 1);
    const QStringList overlapping = OverlappingWords(words);
    EXPECT_TRUE(overlapping.isEmpty()) << overlapping.join('\n').toStdString();
    // The Follows column's three values (from the row's first line, one above the type's)
    // stand a line apart beside the wrapped type: only what lies under the type moves down
    // with it.
    const auto follows = std::find_if(above.rbegin(), above.rend(),
                                      [](const PdfWord& word) { return word.text == "Follows"; });
    ASSERT_NE(follows, above.rend());
    std::vector<PdfWord> values;
    for (const PdfWord& word : words)
      if (word.page == printed[0].page && std::abs(word.left - follows->left) < 4 &&
          word.top > printed[0].top - 14 && word.top < printed.back().bottom + 30)
        values.push_back(word);
    ASSERT_EQ(values.size(), 3u);
    std::sort(values.begin(), values.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.top < b.top; });
    EXPECT_NEAR(values[2].top - values[1].top, values[1].top - values[0].top, 1.5);
    EXPECT_LT(values[2].top, printed.back().bottom);
  }
}

// Whether every page holds something of the report's body, not only the page's headers: the
// body is what the spreadsheet holds, the headers of later pages are not.
QStringList pagesWithoutBody(const PreparedReport& report) {
  QStringList empty;
  for (size_t page = 0; page < report.pages.size(); ++page) {
    const auto& items = report.pages[page].items;
    if (std::none_of(items.begin(), items.end(), [](const ReportItem& item) {
          return item.kind == ReportItem::Kind::Text && item.exported && !item.text.trimmed().isEmpty();
        }))
      empty << QString("page %1 of %2").arg(page + 1).arg(report.pages.size());
  }
  return empty;
}

// No report ends with (or holds) a page of nothing but its headers: the Pelm500 report of five
// detectors and three modules, and the Olvar4 report with any number of detectors from 1 to
// 60 (the end of its tables falling at every place of a page).
TEST_F(PanelReport, NoPageHoldsOnlyItsHeaders) {
  {
    OpenedPanel pelm{folder, TPanelType::Pelm500, "Pelm.XML"};
    for (int address = 1; address <= 5; ++address)
      ASSERT_NE(pelm.panel->AddDevice(1, address, TDeviceModel::Drosk_PS, true, 1), nullptr);
    for (int address = 1; address <= 3; ++address)
      ASSERT_NE(pelm.panel->AddDevice(1, 5 + address, TDeviceModel::Drosk_MM1, true, 1), nullptr);
    pelm.panel->SavePanel();
    TFormReportVexoPanel report;
    report.SetExpectedPanel(pelm.panel.get());
    report.SetProjectName("Site A");
    report.SetPanelFileName(pelm.file);
    const PreparedReport prepared = report.Prepare();
    const QStringList empty = pagesWithoutBody(prepared);
    EXPECT_TRUE(empty.isEmpty()) << "Pelm500: " << empty.join(", ").toStdString();
  }
  addDevice(1, 1, TDeviceModel::Drosk_MM1);
  for (int detectors = 1; detectors <= 60; ++detectors) {
    addDevice(2, detectors + 1, TDeviceModel::Drosk_PS);
    save();
    const PreparedReport prepared = open()->Prepare();
    const QStringList empty = pagesWithoutBody(prepared);
    EXPECT_TRUE(empty.isEmpty()) << detectors << " detectors: " << empty.join(", ").toStdString();
  }
}

// The Panel Data page of the RTF as the word processor lays it out: every line of the Info,
// Contact and Operation boxes as far below the box's first line as on the PDF page, so that no
// line is squeezed between its neighbours ("EN_US" keeps its underscore) and the boxes keep
// the gap between them.
TEST_F(PanelReport, TheRtfKeepsTheLinesOfThePanelDataBoxesAtTheirHeight) {
  save();
  editSaved("/VexoPanel", "Language", "EN_US");
  const auto [pdf, drawn] = pdfAndDrawnRtf("data");
  ASSERT_FALSE(drawn.isEmpty());
  const QStringList captions = {"Market",      "Last Modified", "Contact Name", "City",
                                "E-Mail Address", "Banner Line 1", "Language",  "Annunciator Class",
                                "Day Time",    "Standalone Mode"};
  // The top of each caption below "Printer Type", in points.
  const auto offsets = [&captions](const QString& file) {
    const std::vector<PdfWord> words = PdfWords(file);
    const std::vector<PdfWord> first = WordsOf(words, "Printer Type");
    std::vector<double> out;
    EXPECT_FALSE(first.empty()) << file.toStdString();
    for (const QString& caption : captions) {
      const std::vector<PdfWord> found = WordsOf(words, caption);
      EXPECT_FALSE(found.empty()) << caption.toStdString();
      out.push_back(found.empty() || first.empty() ? -1000 : found[0].top - first[0].top);
    }
    return out;
  };
  const std::vector<double> page = offsets(pdf), document = offsets(drawn);
  for (qsizetype i = 0; i < captions.size(); ++i)
    EXPECT_NEAR(document[size_t(i)], page[size_t(i)], 1.5) << captions[i].toStdString();
  const std::vector<PdfWord> words = PdfWords(drawn);
  const std::vector<PdfWord> language = WordsOf(words, "EN_US");
  ASSERT_EQ(language.size(), 1u);
  const std::vector<PdfWord> next = WordsOf(words, "Annunciator Class");
  ASSERT_FALSE(next.empty());
  EXPECT_LE(language[0].bottom, next[0].top + 1) << "the Language line runs into the next";
}

// The number in the first filled cell after the first of the row.
int NextInRowText(const std::vector<SheetCell>& row) {
  for (size_t column = 1; column < row.size(); ++column)
    if (!row[column].text.isEmpty()) return row[column].text.toInt();
  return 0;
}

// The largest panel, every address of its four loops taken and each loop's devices in the zone
// of its number, saved as PDF, RTF and XLSX: the RTF holds every line of the PDF in order, and
// the spreadsheet has a row per device in the loop lists and in the zone lists, its loop,
// address and type in the columns of their captions.
TEST_F(PanelReport, TheLargestReportReadsTheSameInEveryFormat) {
  const int perLoop = panel.MaxDevicePerLoop();
  for (int loop = 1; loop <= 4; ++loop)
    for (int address = 1; address <= perLoop; ++address)
      ASSERT_NE(panel.AddDevice(loop, address,
                                address % 2 ? TDeviceModel::Drosk_PS : TDeviceModel::Drosk_MM1,
                                true, 1),
                nullptr);
  save();
  for (int loop = 1; loop <= 4; ++loop) {
    const QByteArray path = QString("//Loop[@Num='%1']//*[@Address]").arg(loop).toLatin1();
    editSaved(path.constData(), "Zone", QByteArray::number(1 << (loop - 1)).constData());
  }
  auto report = open();
  const QString pdf = home.file("largest.pdf"), rtf = home.file("largest.rtf"),
                xlsx = home.file("largest.xlsx");
  report->SavePdf(pdf);
  report->SaveRtf(rtf);
  report->SaveXlsx(xlsx);
  std::printf("report files: %s %s %s\n", qPrintable(pdf), qPrintable(rtf), qPrintable(xlsx));

  const QStringList pdfLines = PdfTextLines(pdf);
  ASSERT_GT(pdfLines.size(), 4 * perLoop);
  const QStringList missing = LinesMissingInOrder(pdfLines, RtfPlainText(rtf));
  EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();

  const auto rows = XlsxRows(xlsx);
  const auto text = [](const std::vector<SheetCell>& row, int column) {
    return column >= 0 && size_t(column) < row.size() ? row[size_t(column)].text : QString();
  };
  const auto number = [](const std::vector<SheetCell>& row, int column) {
    return column >= 0 && size_t(column) < row.size() && row[size_t(column)].number;
  };
  // The columns of the captions of the table a row belongs to: the last row of captions
  // above it that holds "Loop" and "Address".
  const auto columnOf = [](const std::vector<SheetCell>& captions, const char* caption) {
    for (size_t column = 0; column < captions.size(); ++column)
      if (captions[column].text == QLatin1String(caption) && captions[column].bold) return int(column);
    return -1;
  };
  // Loop lists: loop, address and model under their captions; zone lists: under the zone's
  // heading, loop, address and device type under theirs.
  std::map<std::pair<int, int>, int> listed, zoned;
  int zone = 0;
  const std::vector<SheetCell>* captions = nullptr;
  for (const auto& row : rows) {
    if (columnOf(row, "Loop") >= 0 && columnOf(row, "Address") >= 0) {
      captions = &row;
      continue;
    }
    if (text(row, 0) == "Zone") zone = text(row, 1).isEmpty() ? NextInRowText(row) : text(row, 1).toInt();
    if (!captions) continue;
    const int loop = columnOf(*captions, "Loop"), address = columnOf(*captions, "Address");
    const int model = columnOf(*captions, "Model");
    if (model >= 0 && (text(row, model) == "PS" || text(row, model) == "MM1") &&
        number(row, loop) && number(row, address))
      ++listed[{text(row, loop).toInt(), text(row, address).toInt()}];
    if (model < 0 && (text(row, 0) == "Detector" || text(row, 0) == "Module")) {
      EXPECT_TRUE(number(row, loop) && number(row, address)) << text(row, 1).toStdString();
      EXPECT_EQ(text(row, loop).toInt(), zone);
      EXPECT_FALSE(text(row, columnOf(*captions, "Type")).isEmpty());
      ++zoned[{text(row, loop).toInt(), text(row, address).toInt()}];
    }
  }
  EXPECT_EQ(listed.size(), size_t(4 * perLoop));
  EXPECT_EQ(zoned.size(), size_t(4 * perLoop));
  for (const auto& [device, count] : listed) EXPECT_EQ(count, 1) << device.first << "." << device.second;
  for (const auto& [device, count] : zoned) EXPECT_EQ(count, 1) << device.first << "." << device.second;
}

}  // namespace

namespace {

// The reports of a panel file, on a panel given every device model of its catalogue (every
// kind of cell their pages print, messages of several lines among them), each exported as a
// PDF, an RTF and a spreadsheet: the RTF holds every word the PDF prints, and the spreadsheet
// no word the PDF does not print.
TEST_F(PanelReport, EveryExportOfThePanelFileReportsHoldsWhatThePdfPrints) {
  std::vector<TDefaultDevices::ListedDevice> listed;
  DefaultDevices->GetAllDetectors(listed);
  DefaultDevices->GetAllModules(listed);
  int loop = 1, address = 1;
  for (const TDefaultDevices::ListedDevice& entry : listed) {
    TDeviceAddressing adding(panel, loop, 1, panel.MaxDevicePerLoop());
    if (!adding.AddDevices(loop, address, entry.device->Model())) continue;
    for (const auto& [at, device] : panel.LoopDevices(loop)) address = std::max(address, at + 1);
    if (address > panel.MaxDevicePerLoop() - 30) ++loop, address = 1;
    if (loop > 4) break;
  }
  for (const auto& [at, device] : panel.LoopDevices(1))
    device->setMessage_Line_1("Net Receiver Communication Trouble East Wing");
  save();
  editSaved("//Event", "Account", "Account_1");
  editSaved("//Dialer/Accounts/Account[1]", "AccountCode", "1234");

  const struct {
    const char* name;
    std::function<std::unique_ptr<ReportForm>()> make;
  } reports[] = {
      {"panel", [this] { return std::unique_ptr<ReportForm>(open()); }},
      {"rel",
       [this] {
         auto report = std::make_unique<TFormReportREL>();
         report->SetProjectName("Site A");
         report->SetExpectedPanel(&panel);
         report->SetPanelFileName(opened.file);
         EXPECT_TRUE(report->HasRelDevices());
         return std::unique_ptr<ReportForm>(std::move(report));
       }},
      {"dialer",
       [this] {
         auto report = std::make_unique<TFormReportVexoDialer>();
         report->fVexoPanel = &panel;
         report->SetProjectName("Site A");
         report->SetPanelFileName(opened.file);
         return std::unique_ptr<ReportForm>(std::move(report));
       }},
  };
  for (const auto& each : reports) {
    SCOPED_TRACE(each.name);
    const std::unique_ptr<ReportForm> report = each.make();
    const QString pdf = home.file(QString(each.name) + ".pdf"),
                  rtf = home.file(QString(each.name) + ".rtf"),
                  xlsx = home.file(QString(each.name) + ".xlsx");
    report->SavePdf(pdf);
    report->SaveRtf(rtf);
    report->SaveXlsx(xlsx);
    const QSet<QString> printed = TextWords(PdfTextLines(pdf).join(' '));
    ASSERT_GT(printed.size(), 20);
    const QSet<QString> inRtf = TextWords(RtfPlainText(rtf));
    QSet<QString> inSheet;
    for (const auto& row : XlsxRows(xlsx))
      for (const SheetCell& cell : row) inSheet.unite(TextWords(cell.text));
    QStringList lostInRtf = QSet<QString>(printed).subtract(inRtf).values();
    QStringList notPrinted = QSet<QString>(inSheet).subtract(printed).values();
    lostInRtf.sort();
    notPrinted.sort();
    EXPECT_TRUE(lostInRtf.isEmpty()) << lostInRtf.join(' ').toStdString();
    EXPECT_TRUE(notPrinted.isEmpty()) << notPrinted.join(' ').toStdString();
  }
}

}  // namespace

namespace {

// A loop's title ("Loop", its number, "Wiring Class") never ends a page: as loop 1 grows, the
// title of loop 2 meets the foot of a page at every height, and always stands on the page of
// the detectors heading under it, printed once there.
TEST_F(PanelReport, ALoopTitleNeverEndsAPageWithoutItsDevices) {
  addDevice(2, 1, TDeviceModel::Drosk_PS);
  int breaksMet = 0;
  for (int detectors = 1; detectors <= 24; ++detectors) {
    SCOPED_TRACE(detectors);
    addDevice(1, detectors, TDeviceModel::Drosk_PS);
    save();
    const PreparedReport prepared = open()->Prepare();
    int titlePage = -1, lastRowPage = -1;
    for (size_t page = 0; page < prepared.pages.size(); ++page) {
      const std::vector<ReportItem>& items = prepared.pages[page].items;
      std::vector<const ReportItem*> texts;
      for (const ReportItem& item : items)
        if (item.kind == ReportItem::Kind::Text) texts.push_back(&item);
      for (size_t i = 0; i + 2 < texts.size(); ++i) {
        if (texts[i]->text != "Loop" || texts[i + 2]->text != "Wiring Class") continue;
        const QString loop = texts[i + 1]->text;
        // The detectors heading of the loop, below its title on the same page, once.
        int headings = 0;
        for (const ReportItem* text : texts)
          if (text->text == "Detectors" && text->rect.top() > texts[i]->rect.top()) ++headings;
        EXPECT_GE(headings, 1) << "Loop " << loop.toStdString() << " alone at the foot of page "
                               << page + 1;
        if (loop == "2") titlePage = int(page);
      }
      for (const ReportItem* text : texts)
        if (text->text == QString::number(detectors) && titlePage < 0) lastRowPage = int(page);
    }
    // The page break fell between loop 1's rows and loop 2's title.
    if (titlePage > lastRowPage && lastRowPage >= 0) ++breaksMet;
  }
  EXPECT_GE(breaksMet, 1);
}

}  // namespace
