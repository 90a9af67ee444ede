// The configuration reports of Brell and Korr panels, rendered to PDF and read back as text.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <iostream>

#include "common/temphome.h"
#include "documents/builtin/builtinfiles.h"
#include "reports/conventional/convdocuments.h"
#include "reports/conventional/reportconvpanel.h"
#include "reports/conventional/reportkorrpanel.h"
#include "foundation/files/vexofiles.h"
#include "reports/exportreaders.h"

namespace {

class PanelReports : public ::testing::Test {
 protected:
  void SetUp() override { WriteStartupFiles(TChannel::Harnel, 0); }

  template <class Report>
  QString render(TPanelType type, const std::vector<DocEdit>& edits, const QString& name) {
    Report report;
    report.SetProjectName(QStringLiteral("Site A"));
    report.SetPanelFileName(WriteDataFile(name + ".XML", PanelDocument(type, edits)));
    return ReportPdfText(report, name + ".pdf");
  }
  QString brell(const std::vector<DocEdit>& edits, const QString& name = "Brell") {
    return render<TFormReportConvPanel>(TPanelType::Brell1004, edits, name);
  }
  QString korr(TPanelType type, const std::vector<DocEdit>& edits, const QString& name = "Korr") {
    return render<TFormReportKorrPanel>(type, edits, name);
  }

  TempHome home_;
};

// Values that only one dialer's sections print.
const std::vector<DocEdit> kDialerMarks = {
    {"/Panel/Dialer", "PhoneNumber", "5550001"},
    {"/Panel/Dialer/Accounts/Account[1]", "PrimaryPhone", "5551001"},
    {"/Panel/KorrDialer", "PhoneNumber", "5550002"},
    {"/Panel/KorrDialer/KorrAccounts/KorrAccount[1]", "PrimaryPhone", "5552001"},
};

TEST_F(PanelReports, TheDialerModelChoosesTheSectionsAndTheDialerMode) {
  const struct {
    const char* model;
    bool brell, korr;
  } cases[] = {
      {"BrellDACT", true, false}, {"brelldact", true, false}, {"BRELLDACT", true, false},
      {"KorrDACT", false, true},  {"korrDact", false, true},  {"", false, false},
      {" BrellDACT", false, false}, {"KorrDACT ", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    std::vector<DocEdit> edits = kDialerMarks;
    edits.push_back({"/Panel", "Dialer_Model", c.model});
    const QString text = brell(edits);
    // The built-in dialer, its accounts, its system, IDC, NAC and restore events.
    EXPECT_EQ(text.contains("5550001"), c.brell);
    EXPECT_EQ(text.contains("5551001"), c.brell);
    EXPECT_EQ(text.count("4/2 Event Digits"), c.brell ? 3 : 0);
    EXPECT_EQ(text.contains("Restore Events"), c.brell);
    EXPECT_EQ(text.contains("NAC 4/2 Restore First Digit"), c.brell);
    // The Korr-type dialer with its options, its accounts and its events.
    EXPECT_EQ(text.contains("5550002"), c.korr);
    EXPECT_EQ(text.contains("Blind Call Dial"), c.korr);
    EXPECT_EQ(text.contains("5552001"), c.korr);
    EXPECT_EQ(text.count("Active 4/2 Digits"), c.korr ? 3 : 0);
    // Sections of both reports whatever the model.
    EXPECT_TRUE(text.contains("IDC Zones") && text.contains("NAC Zones") &&
                text.contains("Peripherals"));
    EXPECT_EQ(LineWith(text, "Dialer Mode"),
              c.brell ? "Dialer Mode BrellDACT" : "Dialer Mode Ostrel-DACT");
  }
}

// The last four words of an IDC zone's line ("03 IDC ..."): its NAC 1 to NAC 4 columns.
QStringList nacColumns(const QString& text, const QString& zone) {
  for (const QString& line : PageTextLines(text)) {
    if (!line.simplified().startsWith(zone + " IDC ")) continue;
    const QStringList words = line.simplified().split(' ');
    return words.mid(words.size() - 4);
  }
  return {};
}

TEST_F(PanelReports, NacThreeAndFourPrintOnlyForTenZones) {
  const std::vector<DocEdit> marks = {{"/Panel/IDCZones/IDCZone[3]", "NAC3", "No"},
                                      {"/Panel/IDCZones/IDCZone[3]", "NAC2", "No"}};
  const QString ten = brell(marks, "Ten");
  EXPECT_EQ(nacColumns(ten, "03"), QStringList({"Yes", "No", "No", "Yes"}));
  EXPECT_EQ(nacColumns(ten, "10"), QStringList({"Yes", "Yes", "Yes", "Yes"}));
  EXPECT_FALSE(ten.contains("n/a"));

  std::vector<DocEdit> five = marks;
  five.push_back({"/Panel/IDCZones/IDCZone[position() > 5]"});
  const QString text = brell(five, "Five");
  EXPECT_EQ(nacColumns(text, "03"), QStringList({"Yes", "No", "n/a", "n/a"}));
  EXPECT_EQ(text.count("n/a"), 10);
  EXPECT_TRUE(nacColumns(text, "06").isEmpty());
}

TEST_F(PanelReports, FormatsCommentLinesAndAMissingKorrDialer) {
  QString comment;
  while (comment.size() < 200) comment += QStringLiteral("0123456789").left(200 - comment.size());
  const QString text = brell({{"/Panel/Dialer/Accounts/Account[1]", "Format", "42"},
                              {"/Panel/Dialer/Accounts/Account[1]", "PrimaryPhone", "5551001"},
                              {"/Panel/Dialer/Accounts/Account[2]", "Format", "CID"},
                              {"/Panel/Dialer/Accounts/Account[2]", "PrimaryPhone", "5551002"},
                              {"/Panel/Comment", "Comment", comment},
                              {"/Panel", "Dialer_Model", "BrellDACT"}});
  EXPECT_EQ(LineWith(text, "5551001").section(' ', 0, 2), "01 4/2 FFFF");
  EXPECT_EQ(LineWith(text, "5551002").section(' ', 0, 2), "02 CID FFFF");
  const QStringList lines = PageTextLines(text);
  const qsizetype first = lines.indexOf(comment.left(90));
  ASSERT_GE(first, 0) << text.toStdString();
  EXPECT_EQ(lines.value(first + 1), comment.mid(90, 90));
  EXPECT_EQ(lines.value(first + 2), comment.mid(180));

  // A Korr-type dialer model without the Korr-type dialer element: empty values.
  const QString missing = brell({{"/Panel/KorrDialer"}, {"/Panel", "Dialer_Model", "KorrDACT"}},
                                "NoKorrDialer");
  EXPECT_EQ(LineWith(missing, "Ground Fault"), "Ground Fault Account 1 Restore");
  EXPECT_EQ(LineWith(missing, "Swinger Shutdown"), "Swinger Shutdown Dial Tone TimeOut");
  EXPECT_EQ(LineWith(missing, "Adjustment"), "Adjustment");
}

TEST_F(PanelReports, KorrPrintsItsHeaderCodersZoneOptionsAndTestFrequency) {
  const QString text = korr(TPanelType::Korr302,
                            {{"/Panel/IDCZones/IDCZone[2]", "Coder1", "1"},
                             {"/Panel/IDCZones/IDCZone[2]", "Coder2", "2"},
                             {"/Panel/IDCZones/IDCZone[2]", "Coder3", "3"},
                             {"/Panel/IDCZones/IDCZone[2]", "Coder4", "4"},
                             {"/Panel/IDCZones/IDCZone[2]", "NAC3", "No"},
                             {"/Panel/IDCZones/IDCZone[3]", "NAC4", "No"},
                             {"/Panel/Dialer", "TestMessageFrequency", "T42"},
                             {"/Panel/Dialer", "SelfCheckDelay", "S99"}});
  const QString firstPage = text.section('\f', 0, 0);
  EXPECT_EQ(firstPage.count("Project :"), 1);
  EXPECT_EQ(LineWith(firstPage, "Project :"), "Project : Site A");
  EXPECT_EQ(LineWith(firstPage, "Panel :"), "Panel : description");

  // Three zones of five lines each; NAC 3 and NAC 4 as stored whatever the zone count.
  const QStringList lines = PageTextLines(text);
  for (const char* zone : {"01", "02", "03"}) {
    SCOPED_TRACE(zone);
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size() && at < 0; ++i)
      if (lines[i].simplified().startsWith(QLatin1String(zone) + " IDC ")) at = i;
    ASSERT_GE(at, 0) << text.toStdString();
    EXPECT_TRUE(lines.value(at + 1).startsWith("Service Detector Enable"));
    EXPECT_TRUE(lines.value(at + 2).startsWith("Non Latching"));
    EXPECT_TRUE(lines.value(at + 3).startsWith("Matrix RRM Relay"));
    EXPECT_TRUE(lines.value(at + 4).startsWith("Coder"));
  }
  EXPECT_EQ(LineWith(text, "Coder 1-2-3-4"), "Coder 1-2-3-4");
  EXPECT_EQ(PageTextLines(text).filter(QRegularExpression("^Coder\\s+0-0-0-0$")).size(), 2);
  EXPECT_EQ(nacColumns(text, "02"), QStringList({"Yes", "Yes", "No", "Yes"}));
  EXPECT_EQ(nacColumns(text, "03"), QStringList({"Yes", "Yes", "Yes", "No"}));
  EXPECT_FALSE(text.contains("n/a"));

  EXPECT_TRUE(LineWith(text, "Transmission Test Frequency")
                  .contains("Transmission Test Frequency T42"));
  EXPECT_FALSE(text.contains("S99"));
}

TEST_F(PanelReports, NoAccessCodeOrPasscodeSettingPrints) {
  const std::vector<DocEdit> codes = {{"/Panel", "AccessCode", "AC7391"},
                                      {"/Panel", "OldAccessCode", "OC2846"}};
  const QString brellText = brell(codes);
  std::vector<DocEdit> korrCodes = codes;
  korrCodes.push_back({"/Panel", "EnablePasscode", "PC5517"});
  const QString korrText = korr(TPanelType::Korr1004, korrCodes);
  for (const QString& text : {brellText, korrText}) {
    EXPECT_TRUE(text.contains("Panel Data"));
    for (const char* code : {"AC7391", "OC2846", "PC5517", "Access", "Passcode"})
      EXPECT_FALSE(text.contains(QLatin1String(code))) << code;
  }
}

template <class Report>
QString openingError(const QString& file) {
  Report report;
  try {
    report.SetPanelFileName(file);
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  }
  return QStringLiteral("(no error)");
}

TEST_F(PanelReports, ADocumentThatIsNotWellFormedFailsNamingIt) {
  const QString file = WriteDataFile("Broken.XML", "<Panel Model=\"Brell1004\"><IDCZones>");
  EXPECT_TRUE(openingError<TFormReportConvPanel>(file).contains("Broken.XML"))
      << openingError<TFormReportConvPanel>(file).toStdString();
  EXPECT_TRUE(openingError<TFormReportKorrPanel>(file).contains("Broken.XML"));
}

}  // namespace

namespace {

// The first row at or after `fromRow` whose first filled cell, in the column `column`, reads
// `text`; -1 when none.
int rowWith(const std::vector<std::vector<SheetCell>>& rows, int column, const QString& text,
            int fromRow = 0) {
  for (int row = std::max(0, fromRow); row < int(rows.size()); ++row)
    if (CellText(rows, row, column) == text) return row;
  return -1;
}

}  // namespace

// The spreadsheet of a Brell and of a Korr configuration report: every field stands in one
// column down the sheet under its caption, whatever is empty beside it; the dialer's two
// blocks of captioned values keep their own columns (an empty phone number leaves its cell
// empty rather than pulling the next caption in); a table's captions stand over their
// columns, a caption spanning its two digit columns, and the digits of the 4/2 codes stay
// text. Captions are bold, values are not.
TEST_F(PanelReports, TheSpreadsheetKeepsEveryFieldUnderItsCaption) {
  const struct {
    TPanelType type;
    bool korr;
    const char* digits;     // the caption over the event's first digit pair
    const char* frequency;  // the transmission test frequency as printed
    const char* trouble;    // the system event whose second digit is "D"
  } cases[] = {{TPanelType::Brell502, false, "4/2 Event Digits", "Daily", "Annunciator Trouble"},
               {TPanelType::Korr502, true, "4/2 Activation", "6", "Peripherals Trouble"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    const QString xlsx = VexoFiles().AppPath() + (c.korr ? "Korr.xlsx" : "Brell.xlsx");
    const QString data = WriteDataFile("Panel.XML", PanelDocument(c.type, {}));
    if (c.korr) {
      TFormReportKorrPanel report;
      report.SetPanelFileName(data);
      report.SaveXlsx(xlsx);
    } else {
      TFormReportConvPanel report;
      report.SetPanelFileName(data);
      report.SaveXlsx(xlsx);
    }
    const auto rows = XlsxRows(xlsx);
    ASSERT_FALSE(rows.empty());

    // The dialer: "Phone Number" (empty in a new panel) beside "Transmission Test Frequency".
    const SheetPlace phone = FindCell(rows, "Phone Number");
    const SheetPlace time = FindCell(rows, "Transmission Test Time");
    const SheetPlace frequency = FindCell(rows, "Transmission Test Frequency");
    const SheetPlace mode = FindCell(rows, "Mode");
    ASSERT_GE(phone.row, 0);
    ASSERT_GE(time.row, 0);
    EXPECT_EQ(frequency.row, phone.row);
    EXPECT_EQ(frequency.column, time.column);
    EXPECT_EQ(mode.column, phone.column);
    EXPECT_EQ(mode.row + 1, phone.row);
    const SheetPlace modeValue = NextInRow(rows, mode);
    const SheetPlace timeValue = NextInRow(rows, time);
    EXPECT_EQ(CellText(rows, modeValue.row, modeValue.column), "Dual Line Dialer");
    EXPECT_EQ(CellText(rows, timeValue.row, timeValue.column), "02:17");
    EXPECT_LT(modeValue.column, time.column);
    EXPECT_EQ(CellText(rows, phone.row, modeValue.column), "");  // the empty phone number
    EXPECT_EQ(CellText(rows, frequency.row, timeValue.column), c.frequency);
    // Plain, as the page prints them.
    EXPECT_FALSE(rows[size_t(frequency.row)][size_t(frequency.column)].bold);
    EXPECT_FALSE(rows[size_t(timeValue.row)][size_t(timeValue.column)].bold);

    // The system events: "AC Failure" with its CID, its digits "6" and "9" and its account.
    const SheetPlace digits = FindCell(rows, c.digits);
    ASSERT_GE(digits.row, 0);
    const auto inCaptions = [&](const QString& text) {
      const auto& line = rows[size_t(digits.row)];
      for (size_t column = 0; column < line.size(); ++column)
        if (line[column].text == text) return SheetPlace{digits.row, int(column)};
      return SheetPlace{};
    };
    const SheetPlace event = inCaptions("Event"), account = inCaptions("Account"),
                     cid = inCaptions("CID");
    ASSERT_GE(event.column, 0);
    ASSERT_GT(account.column, digits.column);
    const SheetCell& caption = rows[size_t(digits.row)][size_t(digits.column)];
    EXPECT_TRUE(caption.bold);
    const int failure = rowWith(rows, event.column, "AC Failure", digits.row);
    ASSERT_GT(failure, digits.row);
    const auto& line = rows[size_t(failure)];
    ASSERT_GT(line.size(), size_t(account.column));
    const int second = NextInRow(rows, {failure, digits.column}).column;
    // The caption spans both digit columns, and no caption after it.
    EXPECT_GE(caption.lastColumn, second);
    EXPECT_LT(caption.lastColumn, c.korr ? inCaptions("4/2 Restoration").column : account.column);
    EXPECT_EQ(line[size_t(digits.column)].text, "6");
    EXPECT_EQ(CellText(rows, failure, second), "9");
    EXPECT_FALSE(line[size_t(digits.column)].number) << "a code stays text";
    EXPECT_FALSE(line[size_t(second)].number);
    EXPECT_EQ(line[size_t(account.column)].text, "Account 1");
    EXPECT_FALSE(line[size_t(event.column)].bold);
    // A digit that is a letter stands in the same column as the digits.
    const int trouble = rowWith(rows, event.column, c.trouble, digits.row);
    ASSERT_GT(trouble, digits.row);
    EXPECT_EQ(CellText(rows, trouble, second), "D");
    // The CID is a number, under its caption.
    EXPECT_EQ(CellText(rows, failure, cid.column), "301");
    EXPECT_TRUE(line[size_t(cid.column)].number);
  }
}

// The RTF of a Brell configuration report as the office suite's word processor draws it: as
// many pages as the report, and every section title and column caption of the pages after
// the first visible, its letters dark on the grey bars behind them. The document holds no
// drawing object that could lie over a text: the bars are the shading of table cells.
TEST_F(PanelReports, TheRtfShowsEveryCaptionOverItsBarInTheWordProcessor) {
  const QString data = WriteDataFile("Panel.XML", PanelDocument(TPanelType::Brell502, {}));
  TFormReportConvPanel report;
  report.SetProjectName(QStringLiteral("Site A"));
  report.SetPanelFileName(data);
  const QString rtf = VexoFiles().AppPath() + "Brell.rtf";
  const QString pdf = VexoFiles().AppPath() + "Brell.pdf";
  report.SaveRtf(rtf);
  report.SavePdf(pdf);
  QFile document(rtf);
  ASSERT_TRUE(document.open(QIODevice::ReadOnly));
  EXPECT_FALSE(document.readAll().contains("\\shp"));

  const QString folder = VexoFiles().AppPath() + "office";
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString drawn = OfficePdf(rtf, folder);
  ASSERT_FALSE(drawn.isEmpty());
  std::cout << "RTF drawn by the word processor: " << drawn.toStdString() << std::endl;
  const std::vector<PdfWord> words = PdfWords(drawn);
  int pages = 0;
  for (const PdfWord& word : words) pages = std::max(pages, word.page);
  int ours = 0;
  for (const PdfWord& word : PdfWords(pdf)) ours = std::max(ours, word.page);
  EXPECT_EQ(pages, ours);
  QStringList seen;
  for (const PdfWord& word : words) {
    if (word.page < 2) continue;
    static const QStringList kCaptions = {"Zones", "Description", "Class", "Dialer",
                                          "Accounts", "Events", "Reporting", "Format"};
    if (!kCaptions.contains(word.text)) continue;
    seen << word.text;
    EXPECT_GT(DarkPixels(drawn, word.page, word.left, word.top, word.right, word.bottom), 4)
        << word.text.toStdString() << " on page " << word.page << " is hidden";
  }
  for (const char* caption : {"Zones", "Description", "Dialer", "Accounts", "Events"})
    EXPECT_TRUE(seen.contains(caption)) << caption;
}
