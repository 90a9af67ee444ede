// The status and history reports of conventional panels, rendered to PDF and read back as
// text, and their display lists.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/temphome.h"
#include "documents/builtin/builtinfiles.h"
#include "documents/builtin/smalltemplates.h"
#include "foundation/translation/resstrings.h"
#include "reports/conventional/convdocuments.h"
#include "reports/conventional/reportconvhistory.h"
#include "reports/conventional/reportpanelstatus.h"
#include "reports/exportreaders.h"
#include "reports/frame/reportengine.h"

namespace {

// The text item nearest to the right of the caption on its line.
const ReportItem* valueBeside(const ReportPage& page, const QString& caption) {
  // Two passes are needed because the value may come before its caption in the page's item list. A
  // null result means that the caption is absent or that nothing stands to its right.
  const ReportItem* label = nullptr;
  // The loop runs to the end, so if a caption occurs several times on the page, the last one is
  // the label.
  for (const ReportItem& item : page.items)
    if (item.kind == ReportItem::Kind::Text && item.text == caption) label = &item;
  if (!label) return nullptr;
  const ReportItem* value = nullptr;
  for (const ReportItem& item : page.items) {
    if (item.kind != ReportItem::Kind::Text || &item == label) continue;
    // Tops up to 1 unit apart count as the same line. Text starting at or left of the caption's
    // left edge is passed over, so a caption in the second column never picks up a value from the
    // first.
    if (qAbs(item.rect.top() - label->rect.top()) > 1 || item.rect.left() <= label->rect.left())
      continue;
    if (!value || item.rect.left() < value->rect.left()) value = &item;
  }
  return value;
}

// A language module of the given translations in a folder of its own.
class Translations {
 public:
  // Source and translation are paired by position: the nth string in `english` belongs to the nth
  // line after the module's heading line. Both are filled in one loop so that they cannot get out
  // of step.
  explicit Translations(const std::vector<std::pair<QString, QString>>& pairs) {
    QFile module(dir_.filePath("Quenby.FRC"));
    // ASSERT_TRUE cannot stand here, since it returns from the function in a way a constructor
    // does not allow. A failed open is therefore recorded and construction goes on.
    EXPECT_TRUE(module.open(QIODevice::WriteOnly));
    module.write("QUENBY LANGUAGE MODULE 1\n");
    QStringList english;
    for (const auto& [from, to] : pairs) {
      english << from;
      module.write(to.toUtf8() + "\n");
    }
    // Closing flushes the buffered lines to disk before TResStrings is given the folder.
    module.close();
    strings_ = std::make_unique<TResStrings>(english, dir_.path(), [] { return 3084; });
  }
  // The pointer stays owned by this object, so a Translations must outlive each report built on
  // it. The tests declare it before the report for that reason.
  const TResStrings* strings() const { return strings_.get(); }

 private:
  // Declared before `strings_` so that it is destroyed after it: the folder is removed only once
  // the strings object is gone.
  QTemporaryDir dir_;
  std::unique_ptr<TResStrings> strings_;
};

class StatusReports : public ::testing::Test {
 protected:
  void SetUp() override { WriteStartupFiles(TChannel::Harnel, 0); }

  // Starts from a new panel's status document and applies the edits to its Latin-1 bytes. An empty
  // list leaves the new panel's values, which several tests rely on.
  QString statusFile(const std::vector<DocEdit>& edits, const QString& name = "Panel1.STA") {
    return WriteDataFile(name, EditDocument(NewPanelStatusDocument().toLatin1(), edits));
  }

  // GoogleTest builds a new fixture for each test, so each test gets a TempHome of its own. As a
  // member it already exists when SetUp runs.
  TempHome home_;
};

// Every text of the status report is whole on the page: it fits before the next text of its
// line starts (the page would draw the next one, and a value's background, over the rest),
// and it is drawn within the page. The system captions read as words.
TEST_F(StatusReports, EveryTextFitsBeforeTheNextOnItsLine) {
  TFormReportPanelStatus report;
  report.SetProjectName("Site A");
  report.SetStatusFileName(statusFile({}));
  report.SetNumNAC(4);
  report.SetNumIDC(10);
  const PreparedReport prepared = report.Prepare();
  ASSERT_FALSE(prepared.pages.empty());
  QStringList texts;
  for (const ReportPage& page : prepared.pages) {
    for (const PageLine& line : PageLines(page)) {
      for (size_t i = 0; i < line.texts.size(); ++i) {
        const ReportItem& text = *line.texts[i];
        texts << text.text;
        // The left edge is right only for left-aligned text, so the next lines move it for the
        // other alignments. With a rectangle from 100 to 200 and a text 60 wide, right alignment
        // starts at 140 and centring at 120.
        double start = text.rect.left();  // where the text is drawn from
        const double width = ReportTextWidth(text.font, text.text);
        if (text.flags & Qt::AlignRight) start = text.rect.right() - width;
        if (text.flags & Qt::AlignHCenter) start = text.rect.center().x() - width / 2;
        // The limit is the left edge of the following text, or for the last text of a line the
        // page width less 48. This relies on the line's texts running from left to right.
        const double limit = i + 1 < line.texts.size() ? line.texts[i + 1]->rect.left()
                                                       : prepared.pageSize().width() - 48;
        EXPECT_LE(start + width, limit + 0.5) << text.text.toStdString() << " runs into "
            << (i + 1 < line.texts.size() ? line.texts[i + 1]->text.toStdString() : "the margin");
      }
    }
  }
  // The list lookup compares whole items, so a caption split over two items or cut short fails
  // here. The PDF checks below only look for the words somewhere in the text.
  for (const char* caption : {"Annunciator Supervision Trouble", "Annunciator Communication Trouble",
                              "Internal Communication Fault", "Service Detector", "Over Current"})
    EXPECT_TRUE(texts.contains(caption)) << caption;
  const QString text = ReportPdfText(report, "status-whole.pdf");
  EXPECT_TRUE(text.contains("Annunciator Supervision Trouble"));
  EXPECT_TRUE(text.contains("Annunciator Communication Trouble"));
  EXPECT_TRUE(text.contains("Service Detector"));
}

// The spreadsheet of the status report: each "Component" and "Status" caption of the system
// table stands over the column of its values, so that a filter or a sort on "Status" takes
// the words "Yes" and "No" under it.
TEST_F(StatusReports, TheSpreadsheetKeepsEveryCaptionOverItsValues) {
  TFormReportPanelStatus report;
  report.SetProjectName("Site A");
  report.SetStatusFileName(statusFile({}));
  report.SetNumNAC(4);
  report.SetNumIDC(10);
  const QString xlsx = home_.file("status.xlsx");
  report.SaveXlsx(xlsx);
  const auto rows = XlsxRows(xlsx);
  const SheetPlace first = FindCell(rows, "Component");
  // Stops the test before a negative row is cast to size_t and used as an index.
  ASSERT_GE(first.row, 0);
  int statuses = 0, components = 0;
  // Walks the whole caption row, not fixed column numbers, so the test holds wherever the export
  // places the columns. Empty cells between captions are skipped.
  for (size_t column = 0; column < rows[size_t(first.row)].size(); ++column) {
    const QString caption = rows[size_t(first.row)][column].text;
    if (caption.isEmpty()) continue;
    // Only the first three rows under the captions are looked at. In each, a "Status" column must
    // hold Yes or No, and a "Component" column must hold some other text that is not empty.
    for (int row = first.row + 1; row <= first.row + 3; ++row) {
      const QString value = CellText(rows, row, int(column));
      if (caption == "Status") {
        EXPECT_TRUE(value == "Yes" || value == "No") << "row " << row << ": " << value.toStdString();
      } else {
        EXPECT_EQ(caption, "Component");
        EXPECT_FALSE(value.isEmpty() || value == "Yes" || value == "No") << "row " << row;
      }
    }
    // The conditional yields the counter itself, not a copy, so the increment lands on `statuses`
    // or `components`.
    ++(caption == "Status" ? statuses : components);
  }
  EXPECT_EQ(statuses, 3);
  EXPECT_EQ(components, 3);
}

TEST_F(StatusReports, YesInAnyCaseIsRedAndEveryOtherValueWhite) {
  TFormReportPanelStatus report;
  report.SetProjectName("Site A");
  // The edits cover four spellings of yes, a plain "No", an empty value and one that merely begins
  // with "Yes". "Walk Test" is left unedited, so its case below checks a new panel's own value.
  report.SetStatusFileName(statusFile({{"/Status/StatusSystem", "XFRMR2Trouble", "Yes"},
                                       {"/Status/StatusSystem", "ACFailure", "YES"},
                                       {"/Status/StatusSystem", "Drill", "yes"},
                                       {"/Status/StatusSystem", "GroundFault", "No"},
                                       {"/Status/StatusSystem", "BatteryBad", ""},
                                       {"/Status/StatusSystem", "Reset", "Yes please"},
                                       {"/Status/StatusNACs/StatusNAC[2]", "Shorted", "yEs"}}));
  report.SetNumNAC(4);
  report.SetNumIDC(10);
  const PreparedReport prepared = report.Prepare();
  ASSERT_FALSE(prepared.pages.empty());
  const ReportPage& page = prepared.pages[0];
  const struct {
    const char* caption;
    const char* text;
    bool red;
  } cases[] = {{"XFRMR 2 Trouble", "Yes", true}, {"A/C Failure", "YES", true},
               {"Alarm ON / Drill", "yes", true}, {"Ground Fault", "No", false},
               {"Battery Bad", "", false},         {"Reset", "Yes please", false},
               {"Walk Test", "No", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    const ReportItem* value = valueBeside(page, c.caption);
    // The check must be fatal, because the lines after it dereference the pointer.
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text, c.text);
    EXPECT_EQ(value->background, c.red ? QColor(Qt::red) : QColor(Qt::white));
  }
  // The zone rows: NAC 2's "Shorted" alone is red among its conditions.
  int red = 0;
  for (const ReportItem& item : page.items)
    if (item.kind == ReportItem::Kind::Text && item.background == QColor(Qt::red)) ++red;
  // Three system values (XFRMR 2 Trouble, A/C Failure, Alarm ON / Drill) and NAC 2's "Shorted"
  // make four. A red "Yes please" or a second red cell in the zone row would raise the count.
  EXPECT_EQ(red, 4);

  const QString text = ReportPdfText(report, "status.pdf");
  EXPECT_TRUE(text.contains("Conventional Panel Status Report"));
  EXPECT_TRUE(text.contains("(Project : Site A)"));
  EXPECT_EQ(LineWith(text, "Panel Name:"), "Panel Name: Panel1");
  EXPECT_EQ(LineWith(text, "Panel Firmware Version:"), "Panel Firmware Version: 1.0.0");
  // The value prints with the case it has in the file. It is the third of the four conditions,
  // under "Shorted".
  EXPECT_EQ(LineWith(text, "NAC Zone 2"), "2 NAC Zone 2 No No yEs No");
}

TEST_F(StatusReports, ZoneRowsStopAtThePanelsCountsAtEveryPreparation) {
  const struct {
    int nac, idc;
  } cases[] = {{2, 5}, {0, 10}, {4, 0}};
  // Each case reads the same unedited document, so a difference in the number of rows can come
  // only from the two counts set on the report. With a count of zero the table's title and column
  // captions still print.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nac);
    TFormReportPanelStatus report;
    report.SetStatusFileName(statusFile({}));
    report.SetNumNAC(c.nac);
    report.SetNumIDC(c.idc);
    // Both runs use one report object, so a row counter left over from the first preparation would
    // show as a wrong count in the second.
    for (int run = 0; run < 2; ++run) {  // the preview, then a print from it
      const QString text = ReportPdfText(report, QString("zones%1.pdf").arg(run));
      EXPECT_TRUE(text.contains("Notification Appliance Circuits"));
      EXPECT_TRUE(text.contains("Initiating Device Circuits"));
      EXPECT_EQ(text.count("NAC Zone "), c.nac);
      EXPECT_EQ(text.count("IDC Zone "), c.idc);
      EXPECT_EQ(LineWith(text, "Zone Zone Name Disabled Over Current"),
                "Zone Zone Name Disabled Over Current Shorted Trouble");
    }
  }
}

TEST_F(StatusReports, ValuesLineUpRightOfTheWidestTranslatedCaption) {
  const QString statusName = statusFile({{"/Status/StatusPanel", "Jumper", "Not_Known"},
                                         {"/Status/StatusPanel", "UnattendedDownload", "Enabled"}});
  // Gives -1 when no value is found, so the check that `left` is above 0 also catches a missing
  // caption or value.
  const auto valueLeft = [](const ReportPage& page, const QString& caption) {
    const ReportItem* value = valueBeside(page, caption);
    return value ? value->rect.left() : -1.0;
  };
  TFormReportPanelStatus english;
  english.SetStatusFileName(statusName);
  // The page is copied because the prepared report is a temporary that ends with this statement; a
  // reference into it would dangle.
  const ReportPage plain = english.Prepare().pages.at(0);
  const double left = valueLeft(plain, "Panel Firmware Version:");
  EXPECT_GT(left, 0);
  for (const char* caption : {"Panel Name:", "Dialer Version:", "Unattended download:"})
    EXPECT_EQ(valueLeft(plain, caption), left) << caption;
  // Translated without the underscore step: an unknown word keeps its underscore.
  EXPECT_EQ(valueBeside(plain, "Programming Jumper:")->text, "Not_Known");

  const QString longCaption = "Version du micrologiciel du panneau de commande:";
  // Only one caption and one value are translated. The other captions stay English, so they can
  // still be found by their English text on the translated page.
  const Translations french(
      {{QStringLiteral("Panel Firmware Version:"), longCaption}, {"Enabled", QString::fromUtf8("Activé")}});
  TFormReportPanelStatus translated(french.strings());
  translated.SetStatusFileName(statusName);
  const ReportPage page = translated.Prepare().pages.at(0);
  // The caption's own item is needed for its font and left edge, which valueBeside does not
  // return.
  const ReportItem* caption = nullptr;
  for (const ReportItem& item : page.items)
    if (item.text == longCaption) caption = &item;
  ASSERT_NE(caption, nullptr);
  // The value column starts 10 units after the end of the widest caption. A caption starting at 50
  // and measuring 290 would put it at 350.
  const double expected = caption->rect.left() + ReportTextWidth(caption->font, longCaption) + 10;
  // Shows that the long caption really pushed the column to the right; otherwise the equalities
  // below could hold with the English layout.
  EXPECT_GT(expected, left);
  for (const char* each : {"Panel Name:", "Dialer Version:", "Revision Level:"})
    EXPECT_DOUBLE_EQ(valueLeft(page, each), expected) << each;
  EXPECT_DOUBLE_EQ(valueLeft(page, longCaption), expected);
  EXPECT_EQ(valueBeside(page, "Unattended download:")->text, QString::fromUtf8("Activé"));
}

TEST_F(StatusReports, AStatusFileThatCannotBeReadFailsNamingIt) {
  // The text ends inside a start tag, so it is not well-formed XML.
  const QString broken = WriteDataFile("Broken.STA", "<Status><StatusPanel");
  TFormReportPanelStatus report;
  try {
    // The error has to come from setting the file name, since the test never prepares the report.
    report.SetStatusFileName(broken);
    FAIL() << "no error";
  } catch (const std::exception& error) {
    EXPECT_TRUE(QString::fromUtf8(error.what()).contains("Broken.STA")) << error.what();
  }
}

// Derives from the status fixture to reuse its startup files and temporary home, and adds only the
// writer of history documents.
class HistoryReports : public StatusReports {
 protected:
  // Numbers the rows from 1 and builds every other attribute from that number, so row 2 has the
  // date 12/02/26, the time 10:02 and "Code_2". The fixed 0 before the number keeps dates well
  // formed for up to nine rows. States go in unescaped, so they must not contain XML's special
  // characters.
  QString historyFile(const QStringList& states, const QString& name = "Panel1.HST") {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<EventHistories>\n";
    int n = 0;
    for (const QString& state : states) {
      ++n;
      // The first arg() replaces every %1 with the row number, and the second puts the state in
      // place of %2.
      text += QString("  <EventHistory Date=\"12/0%1/26\" Time=\"10:0%1\" State=\"%2\" "
                      "Code=\"Code_%1\" ID=\"%1\" Success=\"Ok_%1\" Delivery=\"Acct_%1\"/>\n")
                  .arg(n)
                  .arg(state)
                  .toLatin1();
    }
    return WriteDataFile(name, text + "</EventHistories>\n");
  }
};

TEST_F(HistoryReports, ShadesRowsInvertedAndTranslatesWithTheUnderscoreStep) {
  // The key has a space while the file holds "Pre_Alarm", so the translation is found only if the
  // underscore is replaced before the lookup.
  const Translations french({{QStringLiteral("Pre Alarm"), QString::fromUtf8("Pré-alarme")}});
  TFormReportConvHistory report(french.strings());
  report.SetProjectName("Site A");
  report.SetHistoryFileName(historyFile({"Pre_Alarm", "Alarm", "Trouble"}));
  report.SetPanelVersion("3.21");
  for (int run = 0; run < 2; ++run) {  // a reprint shades as the preview did
    SCOPED_TRACE(run);
    const ReportPage page = report.Prepare().pages.at(0);
    for (int row = 1; row <= 3; ++row) {
      SCOPED_TRACE(row);
      const QString date = QString("12/0%1/26").arg(row);
      const ReportItem* dateItem = nullptr;
      const ReportItem* band = nullptr;
      // The band is the last fill listed before the row's date. For row 2, the fills of rows 1 and
      // 2 both come before 12/02/26, and the later one is kept. This depends on a row's fill being
      // listed ahead of its texts.
      for (const ReportItem& item : page.items) {
        if (item.kind == ReportItem::Kind::Text && item.text == date) dateItem = &item;
        if (item.kind == ReportItem::Kind::Fill && dateItem == nullptr) band = &item;
      }
      ASSERT_TRUE(dateItem && band);
      // Odd rows have a button-coloured band with white behind the texts, and even rows have the
      // two colours swapped.
      const bool odd = row % 2;
      EXPECT_EQ(band->color, odd ? ButtonFaceColor() : QColor(Qt::white));
      EXPECT_EQ(dateItem->background, odd ? QColor(Qt::white) : ButtonFaceColor());
      EXPECT_EQ(valueBeside(page, date)->background, dateItem->background);  // its time
    }
  }
  const QString text = ReportPdfText(report, "history.pdf");
  EXPECT_TRUE(text.contains("Conventional Panel History Report"));
  EXPECT_TRUE(text.contains("(Project : Site A)"));
  EXPECT_EQ(LineWith(text, "Panel Name:"), "Panel Name: Panel1");
  EXPECT_EQ(LineWith(text, "Panel Version:"), "Panel Version: 3.21");
  EXPECT_EQ(LineWith(text, "Date Time"), "Date Time Code State ID Sent To Received By");
  // Covers the whole row: underscores become spaces, the state is translated, Delivery prints
  // under "Sent To" and Success under "Received By".
  EXPECT_EQ(LineWith(text, "12/01/26"),
            QString::fromUtf8("12/01/26 10:01 Code 1 Pré-alarme 1 Acct 1 Ok 1"));
  EXPECT_EQ(LineWith(text, "12/03/26"), "12/03/26 10:03 Code 3 Trouble 3 Acct 3 Ok 3");
}

TEST_F(HistoryReports, AnEmptyHistoryPrintsItsHeadingsOnly) {
  TFormReportConvHistory report;
  report.SetHistoryFileName(historyFile({}, "Empty.HST"));
  const QString text = ReportPdfText(report, "empty.pdf");
  EXPECT_EQ(LineWith(text, "Date Time"), "Date Time Code State ID Sent To Received By");
  // The document holds no panel name, so the expected one is the file's name without its
  // extension.
  EXPECT_EQ(LineWith(text, "Panel Name:"), "Panel Name: Empty");
  // Every date that historyFile writes ends in "/26", so its absence shows that no history row was
  // printed.
  EXPECT_FALSE(text.contains("/26"));
}

}  // namespace
