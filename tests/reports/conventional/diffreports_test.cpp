// The difference reports of Brell and Korr panels: a panel document against its saved copy,
// rendered to PDF and read back as text.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <pugixml.hpp>
#include <functional>
#include <memory>

#include "common/fixedfolder.h"
#include "common/temphome.h"
#include "documents/builtin/builtinfiles.h"
#include "reports/conventional/convdocuments.h"
#include "reports/conventional/reportconvpaneldiff.h"
#include "reports/conventional/reportkorrpaneldiff.h"
#include "reports/exportreaders.h"
#include "reports/frame/reportclock.h"

namespace {

// Counted as a substring of the whole report text: one message stands for one block, or one record
// of a block, in which nothing differs.
const QString kNoDifferences = QStringLiteral("There are no differences");

// Pins the comparison on its own, before the report tests use it through whole documents. Trimming
// touches the ends only, so "Lum bra" still differs from "Lumbra". The savedZ exemption works one
// way: a saved "Z" hides the panel's "5", but a panel "Z" against a saved "5" is a difference. It
// is checked after trimming, so " Z " is exempt as well.
TEST(DiffComparison, TrimsBlanksAndControlsFoldsCaseByRuleAndExemptsASavedZ) {
  const struct {
    const char* panel;
    const char* saved;
    DiffRule rule;
    bool differs;
  } cases[] = {
      {"Lumbra", "Lumbra", {}, false},
      {" Lumbra\t\r\n", "Lumbra", {}, false},
      {"\x01Lumbra\x7F", "Lumbra", {}, false},
      {"Lum bra", "Lumbra", {}, true},
      {"LUMBRA", "Lumbra", {}, true},
      {"LUMBRA", "Lumbra", {.upper = true}, false},
      {"", "", {}, false},
      {"5", "Z", {.savedZ = true}, false},
      {"5", " Z ", {.savedZ = true}, false},
      {"5", "z", {.upper = true, .savedZ = true}, true},  // the saved value is not upper-cased
      {"Z", "5", {.savedZ = true}, true},
      {"5", "Z", {}, true},
      {"", "Z", {.savedZ = true}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FieldDiffers(c.panel, c.saved, c.rule), c.differs)
        << '"' << c.panel << "\" / \"" << c.saved << '"';
}

// Gives the number of records a block should print, taken from the document itself, so the
// expected totals follow the new-panel document and are not written out by hand.
int countNodes(const QByteArray& document, const char* xpath) {
  pugi::xml_document parsed;
  EXPECT_TRUE(parsed.load_buffer(document.constData(), size_t(document.size())));
  return int(parsed.select_nodes(xpath).size());
}

// Gives each test its own home folder and project folder, and turns two lists of edits into the
// text of a difference report. The panel document is Panel1.XML and its saved copy Panel1.ORG,
// both in the data folder; render() writes the two and runs the report class it is given over
// them. brell() and korr() start both sides from the same new-panel document, so only the edits
// can differ.
class DiffReports : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteStartupFiles(TChannel::Harnel, 0);
    VexoFiles().SetPropProject(&folder_);
  }
  // VexoFiles() holds a plain pointer to folder_, so it is cleared here, before the fixture and
  // its members are destroyed.
  void TearDown() override { VexoFiles().SetPropProject(nullptr); }

  template <class Report>
  QString render(const QByteArray& panel, const QByteArray& saved) {
    // Both files are written before the report gets its panel name, because SetPanelFileName()
    // already reads them: with no .ORG file it throws, as the last test shows. Each call
    // overwrites the pair of the call before.
    WriteDataFile("Panel1.XML", panel);
    WriteDataFile("Panel1.ORG", saved);
    Report report;
    report.SetProjectName(QStringLiteral("Site A"));
    report.SetPanelFileName(QStringLiteral("Panel1"));
    return ReportPdfText(report, QStringLiteral("Panel1.pdf"));
  }
  QString brell(const std::vector<DocEdit>& panel, const std::vector<DocEdit>& saved,
                TPanelType type = TPanelType::Brell1004) {
    return render<TFormDiffReportConvPanel>(PanelDocument(type, panel), PanelDocument(type, saved));
  }
  QString korr(const std::vector<DocEdit>& panel, const std::vector<DocEdit>& saved,
               TPanelType type = TPanelType::Korr1004) {
    return render<TFormDiffReportKorrPanel>(PanelDocument(type, panel), PanelDocument(type, saved));
  }

  TempHome home_;
  // Must stay below home_: members are built in the order they are declared, and this one asks for
  // AppPath() while it is being built.
  FixedFolder folder_{VexoFiles().AppPath()};
};

// Lines equal to the text, blanks simplified.
int linesEqual(const QString& text, const QString& line) {
  // Only a whole line counts, so "01" does not match a row that merely contains it. The text to
  // look for must already have single blanks, since only the printed line is simplified.
  int count = 0;
  for (const QString& each : PageTextLines(text))
    if (each.simplified() == line) ++count;
  return count;
}

// Compares a document with itself, so every block has to print its heading and one message for
// each record, or a single message when the block has no record path. For the BrellDACT table that
// is 4 messages from the blocks without a path, plus the node counts of the other five.
TEST_F(DiffReports, IdenticalDocumentsPrintEveryHeadingRecordAndNoDifferences) {
  const struct {
    TPanelType type;
    const char* model;
    // The block headings in use; for each, the element path of its records ("" for one).
    std::vector<std::pair<const char*, const char*>> blocks;
  } cases[] = {
      {TPanelType::Brell1004,
       "BrellDACT",
       {{"Panel Configuration", ""},
        {"IDC Zone Configuration", "/Panel/IDCZones/IDCZone"},
        {"NAC Zone Configuration", "/Panel/NACZones/NACZone"},
        {"Dialer Configuration", ""},
        {"Dialer Account Configuration", "/Panel/Dialer/Accounts/Account"},
        {"System Events Configuration", "/Panel/Events/System/SystemEvent"},
        {"IDC Events Configuration", "/Panel/Events/IDC/IDCEvent"},
        {"NAC Events Configuration", ""},
        {"Restore Events Configuration", ""}}},
      {TPanelType::Brell502,
       "KorrDACT",
       {{"Panel Configuration", ""},
        {"IDC Zone Configuration", "/Panel/IDCZones/IDCZone"},
        {"NAC Zone Configuration", "/Panel/NACZones/NACZone"},
        {"Korr Dialer Configuration", ""},
        {"Daylight Saving Time", ""},
        {"Dialer Account Configuration", "/Panel/KorrDialer/KorrAccounts/KorrAccount"},
        {"System Events Configuration", "/Panel/Events/KorrSystem/KorrSystemEvent"},
        {"IDC Events Configuration", "/Panel/Events/KorrIDC/KorrIDCEvent"},
        {"NAC Events Configuration", "/Panel/Events/KorrNAC/KorrNACEvent"}}},
      {TPanelType::Korr1004,
       nullptr,
       {{"Panel Configuration", ""},
        {"IDC Zone Configuration", "/Panel/IDCZones/IDCZone"},
        {"NAC Zone Configuration", "/Panel/NACZones/NACZone"},
        {"Dialer Configuration", ""},
        {"Daylight Saving Time", ""},
        {"Dialer Account Configuration", "/Panel/Dialer/Accounts/Account"},
        {"System Events Configuration", "/Panel/Events/System/SystemEvent"},
        {"IDC Events Configuration", "/Panel/Events/IDC/IDCEvent"},
        {"NAC Events Configuration", "/Panel/Events/NAC/NACEvent"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(enumToStr(c.type).toStdString());
    std::vector<DocEdit> edits;
    if (c.model) edits.push_back({"/Panel", "Dialer_Model", c.model});
    const QByteArray document = PanelDocument(c.type, edits);
    // A missing model name also marks the Korr case: those documents get no Dialer_Model edit and
    // go to the other report class.
    const bool isKorr = c.model == nullptr;
    const QString text =
        isKorr ? render<TFormDiffReportKorrPanel>(document, document)
               : render<TFormDiffReportConvPanel>(document, document);
    int expected = 0;
    for (const auto& [heading, records] : c.blocks) {
      EXPECT_GE(linesEqual(text, heading), 1) << heading;
      expected += *records ? countNodes(document, records) : 1;
    }
    // The total is exact, so a record that is skipped and a block that should not be there both
    // fail the test.
    EXPECT_EQ(text.count(kNoDifferences), expected);
    EXPECT_EQ(linesEqual(text, "IDC Zone 1"), 0);  // no attribute row
    EXPECT_GE(linesEqual(text, "01"), 2);         // IDC and NAC records by number
    EXPECT_TRUE(text.contains(isKorr ? "Panel Difference Report" : "Conventional Panel Difference Report"));
    EXPECT_EQ(LineWith(text, "Project :"), "Project : Site A");
    EXPECT_EQ(LineWith(text, "Panel :"), "Panel : Panel1");
    // Only the dialer in use: the other dialer's blocks leave no trace.
    const bool brellDialer = c.model && QLatin1String(c.model) == QLatin1String("BrellDACT");
    // The restore block belongs to BrellDACT alone. The Korr report expects neither this heading
    // nor the Korr dialer's, because c.model is null there and both conditions come out as 0.
    EXPECT_EQ(linesEqual(text, "Restore Events Configuration"), brellDialer ? 1 : 0);
    EXPECT_EQ(linesEqual(text, "Korr Dialer Configuration"),
              c.model && !brellDialer ? 1 : 0);
    // Both dialers use this same heading for their accounts, which sit under different elements,
    // so a count of 2 would mean that the unused dialer was printed too.
    EXPECT_EQ(linesEqual(text, "Dialer Account Configuration"), 1);
  }
}

// Each case changes one attribute and expects either one row or none. The pairs show where the
// rules part: banner lines ignore case while IDC descriptions do not, and event digits accept a
// saved "Z". Coded values print as their captions, so Format 42 appears as "4/2" beside the
// default "CID".
TEST_F(DiffReports, BrellComparesEachBlockByItsRule) {
  const struct {
    const char* name;
    std::vector<DocEdit> panel, saved;
    const char* printed;  // the row expected, blanks simplified; nullptr for none
  } cases[] = {
      {"banner case", {{"/Panel", "LCDMessage1", "LUMBRA"}}, {}, nullptr},
      {"banner blanks", {{"/Panel", "LCDMessage1", "  Lumbra  "}}, {}, nullptr},
      {"banner text",
       {{"/Panel", "LCDMessage1", "Lumbra Two"}},
       {},
       "Display Line 1 Lumbra Two Lumbra"},
      {"IDC case",
       {{"/Panel/IDCZones/IDCZone[3]", "IDCName", "IDC ZONE 3"}},
       {},
       "Description IDC ZONE 3 IDC Zone 3"},
      {"IDC blanks", {{"/Panel/IDCZones/IDCZone[3]", "IDCName", " IDC Zone 3 "}}, {}, nullptr},
      {"digit against a saved Z",
       {{"/Panel/Events/System/SystemEvent[1]", "Event_Digit_2", "5"}},
       {{"/Panel/Events/System/SystemEvent[1]", "Event_Digit_2", "Z"}},
       nullptr},
      {"Z against a saved digit",
       {{"/Panel/Events/System/SystemEvent[1]", "Event_Digit_2", "Z"}},
       {{"/Panel/Events/System/SystemEvent[1]", "Event_Digit_2", "5"}},
       "4/2 Event Digit 2 Z 5"},
      {"account format",
       {{"/Panel/Dialer/Accounts/Account[2]", "Format", "42"}},
       {},
       "Format 4/2 CID"},
      {"NAC 3 of ten zones",
       {{"/Panel/IDCZones/IDCZone[2]", "NAC3", "No"}},
       {},
       "NAC 3 No Yes"},
  };
  const DocEdit model{"/Panel", "Dialer_Model", "BrellDACT"};
  // The number of messages when nothing differs. A case with a difference must lose exactly one of
  // them, since its edit touches a single record; a case without one must keep them all.
  const int noDifferences = brell({model}, {model}).count(kNoDifferences);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DocEdit> panel = c.panel;
    // The dialer model goes into both documents. On one side only it would be a difference of its
    // own and would upset the count.
    panel.push_back(model);
    std::vector<DocEdit> saved = c.saved;
    saved.push_back(model);
    const QString text = brell(panel, saved);
    if (c.printed) {
      EXPECT_EQ(linesEqual(text, c.printed), 1) << text.toStdString();
      EXPECT_EQ(text.count(kNoDifferences), noDifferences - 1);
    } else {
      EXPECT_EQ(text.count(kNoDifferences), noDifferences) << text.toStdString();
    }
  }
}

// A Brell panel with differences in several blocks, saved as PDF, RTF and XLSX: the RTF holds
// every line of the PDF in order; each difference is a spreadsheet row of its attribute, the
// panel's value and the saved one, in that order, under the captions of those columns.
TEST_F(DiffReports, ABrellReportReadsTheSameInEveryFormat) {
  const DocEdit model{"/Panel", "Dialer_Model", "BrellDACT"};
  WriteDataFile("Panel1.XML", PanelDocument(TPanelType::Brell1004,
                                            {model,
                                             {"/Panel", "LCDMessage1", "Lumbra Two"},
                                             {"/Panel/IDCZones/IDCZone[3]", "IDCName", "Stair B"},
                                             {"/Panel/IDCZones/IDCZone[2]", "NAC3", "No"},
                                             {"/Panel/Dialer/Accounts/Account[2]", "Format", "42"}}));
  // The saved copy carries only the model edit, so the other four edits of the panel document are
  // the only differences.
  WriteDataFile("Panel1.ORG", PanelDocument(TPanelType::Brell1004, {model}));
  // Every format prints the same date and time.
  SetReportClock([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
  // The guard puts the clock back even when an ASSERT below leaves the test early; otherwise the
  // fixed time would leak into later tests.
  const auto realClock = qScopeGuard([] { SetReportClock({}); });
  TFormDiffReportConvPanel report;
  report.SetProjectName(QStringLiteral("Site A"));
  report.SetPanelFileName(QStringLiteral("Panel1"));
  const QString pdf = home_.file("diff.pdf"), rtf = home_.file("diff.rtf"),
                xlsx = home_.file("diff.xlsx");
  report.SavePdf(pdf);
  report.SaveRtf(rtf);
  report.SaveXlsx(xlsx);

  const QStringList pdfLines = PdfTextLines(pdf);
  // Makes sure the PDF really shows a difference before it serves as the measure for the RTF. With
  // no lines read from the PDF, the search for missing lines would find nothing and pass.
  ASSERT_TRUE(pdfLines.contains("Display Line 1 Lumbra Two Lumbra"));
  const QStringList missing = LinesMissingInOrder(pdfLines, RtfPlainText(rtf));
  EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();

  // The sheet's filled cells row by row, and their columns: each difference under the
  // headings' columns.
  QList<QStringList> sheet;
  // Runs parallel to sheet: entry i holds the column numbers of the filled cells in row i. Rows
  // left without texts are kept as empty lists, so the two indexes stay in step.
  QList<QList<int>> columns;
  for (const auto& row : XlsxRows(xlsx)) {
    QStringList texts;
    QList<int> at;
    for (size_t column = 0; column < row.size(); ++column) {
      if (row[column].text.isEmpty()) continue;
      texts << row[column].text;
      at << int(column);
    }
    sheet << texts;
    columns << at;
  }
  // Finds a row whose filled cells are exactly these three captions. Its entry in columns is then
  // the layout that each difference row has to match.
  const qsizetype headings = sheet.indexOf(QStringList{"Attribute", "Panel Data", "Zorvik Data"});
  ASSERT_GE(headings, 0);
  for (const QStringList& difference :
       {QStringList{"Display Line 1", "Lumbra Two", "Lumbra"},
        QStringList{"Description", "Stair B", "IDC Zone 3"}, QStringList{"NAC 3", "No", "Yes"}}) {
    const qsizetype at = sheet.indexOf(difference);
    ASSERT_GE(at, 0) << difference.join(" | ").toStdString();
    // Equal lists mean equal column numbers, so a value that slipped one column to the side fails
    // even though its text and order are right.
    EXPECT_EQ(columns[at], columns[headings]) << difference.join(" | ").toStdString();
  }
}

// The same NAC3 edit that gives the row "NAC 3 No Yes" on a Brell1004 panel must give nothing on
// this model. The NAC1 edit of zone 3 is the counter-check: it shows that the NAC settings are
// still compared at all.
TEST_F(DiffReports, AFiveZonePanelNeverComparesNacThreeAndFour) {
  const QString text = brell({{"/Panel/IDCZones/IDCZone[2]", "NAC3", "No"},
                              {"/Panel/IDCZones/IDCZone[2]", "NAC4", "No"},
                              {"/Panel/IDCZones/IDCZone[3]", "NAC1", "No"}},
                             {}, TPanelType::Brell502);
  EXPECT_FALSE(text.contains("NAC 3"));
  EXPECT_FALSE(text.contains("NAC 4"));
  EXPECT_EQ(linesEqual(text, "NAC 1 No Yes"), 1);
  // Zone 2 agrees in everything it compares.
  const QStringList lines = PageTextLines(text);
  // Takes the first line that is just "02". NAC zones are numbered in the same way, so this relies
  // on the IDC zones being printed before them.
  const qsizetype zone2 = lines.indexOf("02");
  ASSERT_GE(zone2, 0);
  EXPECT_EQ(lines.value(zone2 + 1), kNoDifferences);
}

// Some rules are the reverse of the Brell ones: here the IDC name ignores case and the banner does
// not. A saved "Z" excuses a restore digit but not a panel setting such as ACFailDelay. The coder
// digits are joined into one row, so changing Coder3 to 7 prints "0-0-7-0" against "0-0-0-0".
TEST_F(DiffReports, KorrComparesEachBlockByItsRule) {
  const struct {
    const char* name;
    std::vector<DocEdit> panel, saved;
    const char* printed;
  } cases[] = {
      {"IDC case", {{"/Panel/IDCZones/IDCZone[3]", "IDCName", "idc 3"}}, {}, nullptr},
      {"banner case", {{"/Panel", "LCDMessage1", "OSTREL"}}, {}, "Display Line 1 OSTREL Ostrel"},
      {"banner trailing blanks", {{"/Panel", "LCDMessage1", "Ostrel   "}}, {}, nullptr},
      {"saved Z of a panel setting",
       {{"/Panel", "ACFailDelay", "3"}},
       {{"/Panel", "ACFailDelay", "Z"}},
       "AC Fail Delay 3 Z"},
      {"saved Z of a restore digit",
       {{"/Panel/Events/System/SystemEvent[2]", "Res_42_Digit_1", "4"}},
       {{"/Panel/Events/System/SystemEvent[2]", "Res_42_Digit_1", "Z"}},
       nullptr},
      {"one coder digit", {{"/Panel/IDCZones/IDCZone[4]", "Coder3", "7"}}, {}, "Coder 0-0-7-0 0-0-0-0"},
  };
  // The count for two unedited documents. No dialer model is set here, as the Korr report is run
  // on these documents as they come.
  const int noDifferences = korr({}, {}).count(kNoDifferences);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = korr(c.panel, c.saved);
    if (c.printed) {
      EXPECT_EQ(linesEqual(text, c.printed), 1) << text.toStdString();
      EXPECT_EQ(text.count(kNoDifferences), noDifferences - 1);
    } else {
      EXPECT_EQ(text.count(kNoDifferences), noDifferences) << text.toStdString();
    }
  }
}

// The longest event names print whole in their column of the difference reports of both
// families: no word is cut, and no text runs into the one beside it, in the PDF and in the RTF
// as the word processor lays it out.
TEST_F(DiffReports, LongEventNamesPrintWholeBesideTheirDifferences) {
  const DocEdit dact{"/Panel", "Dialer_Model", "BrellDACT"};
  // This local and the next hide the fixture's brell() and korr() within the test, which therefore
  // writes its files and runs the reports itself. The edits pick events by name, so that the long
  // names get a row and are printed.
  const QByteArray brell = PanelDocument(
      TPanelType::Brell1004,
      {dact, {"//SystemEvent[@Name='Dialer_Delivery_Failure']", "CID", "398"},
       {"//SystemEvent[@Name='AC_Failure']", "Event_Digit_1", "7"}});
  const QByteArray korr = PanelDocument(
      TPanelType::Korr1004,
      {{"//SystemEvent[@Name='Transformer_2_Trouble']", "CID", "399"},
       {"//SystemEvent[@Name='Dialer_Delivery_Trouble']", "Act_42_Digit_1", "7"}});
  const struct {
    const char* name;
    QByteArray panel, saved;
    // A factory for each case lets one loop run both report classes through their common base,
    // with a new report object every time.
    std::function<std::unique_ptr<ConvDiffReportForm>()> make;
    QStringList events;
  } cases[] = {
      {"Brell", brell, PanelDocument(TPanelType::Brell1004, {dact}),
       [] { return std::make_unique<TFormDiffReportConvPanel>(); },
       {"Dialer Delivery Failure", "AC Failure"}},
      {"Korr", korr, PanelDocument(TPanelType::Korr1004, {}),
       [] { return std::make_unique<TFormDiffReportKorrPanel>(); },
       {"Transformer 2 Trouble", "Dialer Delivery Trouble"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDataFile("Panel1.XML", c.panel);
    WriteDataFile("Panel1.ORG", c.saved);
    const std::unique_ptr<ConvDiffReportForm> report = c.make();
    report->SetProjectName(QStringLiteral("Site A"));
    report->SetPanelFileName(QStringLiteral("Panel1"));
    const QString pdf = home_.file(QString(c.name) + ".pdf"), rtf = home_.file(QString(c.name) + ".rtf");
    report->SavePdf(pdf);
    report->SaveRtf(rtf);
    const QString folder = home_.file("office");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString drawn = OfficePdf(rtf, folder);
    // Without the converted file there are no words to examine, so the test stops here.
    ASSERT_FALSE(drawn.isEmpty());
    // The same two checks run on the report's own PDF and on the one made from the RTF, so a
    // column too narrow in either layout is caught.
    for (const QString& file : {pdf, drawn}) {
      SCOPED_TRACE(file.toStdString());
      const std::vector<PdfWord> words = PdfWords(file);
      for (const QString& event : c.events)
        EXPECT_FALSE(WordsOf(words, event).empty()) << event.toStdString();
      const QStringList overlapping = OverlappingWords(words);
      EXPECT_TRUE(overlapping.isEmpty()) << overlapping.join('\n').toStdString();
    }
  }
}

// The x position of the first text item equal to `text`; -1 when none is.
double columnOf(const PreparedReport& report, const QString& text) {
  // Pages and items are searched in their stored order and the text must match entirely, so a
  // caption repeated on later pages gives its position on the first.
  for (const ReportPage& page : report.pages)
    for (const ReportItem& item : page.items)
      if (item.kind == ReportItem::Kind::Text && item.text == text) return item.rect.left();
  return -1;
}

// A record's name (a zone, an event) owns the rows under it: it never ends a page alone, its
// rows opening the next. Every event differs, and the zones before them shift where the pages
// break, so that breaks fall between records and their rows.
TEST_F(DiffReports, ARecordNameNeverEndsAPageWithoutItsRows) {
  // Counts the pages that open after a break among the event records, to prove at the end that the
  // situation under test did occur.
  int breaksInRecords = 0;
  // Five layouts of the same report: every step gives one more event a second row and pushes what
  // follows down by a line, so the page breaks fall in different places.
  for (int shifted = 0; shifted <= 4; ++shifted) {
    SCOPED_TRACE(shifted);
    // The first events differ in a second row too, moving the later ones down a line each.
    const DocEdit shifts[] = {{"(//SystemEvent)[1]", "Act_42_Digit_1", "7"},
                              {"(//SystemEvent)[2]", "Act_42_Digit_1", "7"},
                              {"(//SystemEvent)[3]", "Act_42_Digit_1", "7"},
                              {"(//SystemEvent)[4]", "Act_42_Digit_1", "7"}};
    std::vector<DocEdit> edits = {{"//SystemEvent", "CID", "999"}};
    // Copies the first `shifted` entries: none at 0, all four at 4. The edit before them gives
    // every event its CID row.
    edits.insert(edits.end(), shifts, shifts + shifted);
    WriteDataFile("Panel1.XML", PanelDocument(TPanelType::Korr302, edits));
    WriteDataFile("Panel1.ORG", PanelDocument(TPanelType::Korr302, {}));
    TFormDiffReportKorrPanel report;
    report.SetProjectName(QStringLiteral("Site A"));
    report.SetPanelFileName(QStringLiteral("Panel1"));
    const PreparedReport prepared = report.Prepare();
    // "Low Battery" is one of the event names, so its left edge is the column in which record
    // names are printed.
    const double recordColumn = columnOf(prepared, "Low Battery");
    ASSERT_GE(recordColumn, 0);
    // On a single page the loop below would not run and the test would prove nothing.
    ASSERT_GT(prepared.pages.size(), 1u);
    // The last page is left out, as no rows can follow it on another page.
    for (size_t page = 0; page + 1 < prepared.pages.size(); ++page) {
      // The page's last line above its footer.
      double footer = 1e9, last = -1;
      // The "Page:" caption marks the top of the footer. On a page without it the limit stays at
      // 1e9 and all the texts are considered.
      for (const ReportItem& item : prepared.pages[page].items)
        if (item.kind == ReportItem::Kind::Text && item.text == "Page:") footer = item.rect.top();
      QStringList lastLine;
      for (const ReportItem& item : prepared.pages[page].items)
        if (item.kind == ReportItem::Kind::Text && item.rect.top() < footer - 1 &&
            item.rect.top() > last + 0.5)
          last = item.rect.top();
      // Stays true only while each text on the last line stands in the record column. A row of
      // attribute and values has texts further right and clears it. The half unit of tolerance
      // absorbs rounding in the positions.
      bool onlyRecord = true;
      for (const ReportItem& item : prepared.pages[page].items)
        if (item.kind == ReportItem::Kind::Text && std::abs(item.rect.top() - last) < 0.5) {
          lastLine << item.text;
          onlyRecord = onlyRecord && std::abs(item.rect.left() - recordColumn) < 0.5;
        }
      EXPECT_FALSE(onlyRecord) << "page " << page + 1 << " ends with " << lastLine.join(' ').toStdString();
      // A break between the records of one block: the next page goes on with its records.
      for (const ReportItem& item : prepared.pages[page + 1].items)
        if (item.kind == ReportItem::Kind::Text && item.text == "Low Battery") ++breaksInRecords;
    }
  }
  // If no page after a break held the event, the breaks would have missed the records and the
  // checks above would have shown little.
  EXPECT_GT(breaksInRecords, 0);
}

// Removes zone 5 from one side and then from the other. The side without it counts as empty, so
// the zone's filled attributes print as differences, with a value in one column only.
TEST_F(DiffReports, ARecordOnlyOneSideHasIsComparedWithAnEmptyRecord) {
  const QByteArray five = PanelDocument(TPanelType::Brell502, {{"/Panel", "Dialer_Model", "BrellDACT"}});
  // The second edit names no attribute, so it removes the fifth zone element altogether.
  const QByteArray four = PanelDocument(
      TPanelType::Brell502,
      {{"/Panel", "Dialer_Model", "BrellDACT"}, {"/Panel/IDCZones/IDCZone[5]"}});
  for (const bool panelHasMore : {true, false}) {
    SCOPED_TRACE(panelHasMore ? "panel document has more" : "saved copy has more");
    const QString text = panelHasMore ? render<TFormDiffReportConvPanel>(five, four)
                                      : render<TFormDiffReportConvPanel>(four, five);
    const QStringList lines = PageTextLines(text);
    const qsizetype zone5 = lines.indexOf("05");
    ASSERT_GE(zone5, 0) << text.toStdString();
    // Once the blanks are simplified this row reads the same in both directions, so it cannot tell
    // which side holds the value. The column positions below settle that.
    EXPECT_EQ(lines.value(zone5 + 1).simplified(), "Description IDC Zone 5");
    EXPECT_EQ(lines.value(zone5 + 2).simplified(), "Zone Type Alarm unverified");

    // Lays out the same pair of files again, which render() has left in the data folder, this time
    // to get positions instead of text.
    TFormDiffReportConvPanel report;
    report.SetPanelFileName(QStringLiteral("Panel1"));
    const PreparedReport prepared = report.Prepare();
    const double panelColumn = columnOf(prepared, "Panel Data");
    const double savedColumn = columnOf(prepared, "Zorvik Data");
    // The value must start exactly at the left edge of its caption: under "Panel Data" when the
    // panel has the extra zone, under "Zorvik Data" when the saved copy has it.
    EXPECT_EQ(columnOf(prepared, "IDC Zone 5"), panelHasMore ? panelColumn : savedColumn);
  }
}

// Writes the panel document alone, without render(), which would create the saved copy too. The
// error is expected from SetPanelFileName() itself, before anything is printed, and has to name
// the file that is not there.
TEST_F(DiffReports, AMissingSavedCopyFailsNamingIt) {
  WriteDataFile("Panel1.XML", PanelDocument(TPanelType::Brell1004));
  TFormDiffReportConvPanel report;
  try {
    report.SetPanelFileName(QStringLiteral("Panel1"));
    // Reached only when the call above returns normally, which is the failure this test looks for.
    ADD_FAILURE() << "no error";
  } catch (const std::exception& error) {
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains("Panel1.ORG")) << error.what();
  }
}

}  // namespace
