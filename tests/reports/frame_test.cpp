/*
 * Tests reports from the data file to the finished output. A test writes records into a temporary
 * home, loads them into a TestReport, and then looks at the prepared pages, at the saved files, or
 * at what a preview shows and prints. Saved files are read back with the Poppler tools and
 * XlsxRows, so the output is judged from outside the report code. The clock is fixed for every
 * fixture test, which makes the printed date predictable. Counters in TestReport show how often a
 * report was prepared and whether its row shading began afresh.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/errortext.h"
#include "common/temphome.h"
#include "foundation/common/textroutines.h"
#include "foundation/translation/resstrings.h"
#include "reports/frame/reportclock.h"
#include "reports/frame/reportpreview.h"
#include "reports/exportreaders.h"
#include "reports/testreport.h"

namespace {

// gtest builds a new fixture for each test, so the transform is written and the clock set before
// every test body.
class ReportFrame : public ::testing::Test {
 protected:
  ReportFrame() {
    WriteRecordsTransform(home_);
    SetReportClock([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
  }
  // Takes the test's clock away again. This matters most after the test whose clock refers to a
  // local variable, which no longer exists by then.
  ~ReportFrame() override { SetReportClock({}); }

  // The file name matters: the report's header shows its base name, "Panel1", as the panel name.
  QString records(const std::vector<TestRecord>& rows) {
    return WriteRecords(home_, QStringLiteral("Panel1.HST"), rows);
  }

  TempHome home_;
};

// The rows' texts drawn on the pages, in order: those starting with "Message ".
QStringList messagesOf(const std::vector<QStringList>& pages) {
  // The pattern must match the whole text, so the column heading "Message" and longer texts that
  // merely begin alike are left out.
  QStringList out;
  for (const QStringList& page : pages) out << page.filter(QRegularExpression("^Message \\d+$"));
  return out;
}

TEST_F(ReportFrame, EmptyDocumentPrintsOnePageWithHeaderAndColumnHeadings) {
  TestReport report;
  report.SetProjectName("Tower");
  report.SetDataFile(records({}));
  const PreparedReport prepared = report.Prepare();
  // Stops the test here if there is no page, since the lines below index page 0.
  ASSERT_EQ(prepared.pages.size(), 1u);
  const QStringList texts = PageTexts(prepared)[0];
  for (const char* expected : {"Test Records Report", "Date:", "Project:", "Tower", "Panel Name:",
                               "Panel1", "Date", "State", "Message", "Page:", "1"})
    EXPECT_TRUE(texts.contains(expected)) << expected;
  EXPECT_TRUE(texts.contains(FormatDateTime("c", QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)))));
  EXPECT_TRUE(messagesOf(PageTexts(prepared)).isEmpty());
  // The headings' bar and the black line under it.
  int fills = 0;
  // Height and colour together single out the line; the bar above it is not counted. One match
  // means the headings were drawn once, though there are no rows.
  for (const ReportItem& item : prepared.pages[0].items)
    if (item.kind == ReportItem::Kind::Fill && item.rect.height() == 3 && item.color == Qt::black)
      ++fills;
  EXPECT_EQ(fills, 1);
}

TEST_F(ReportFrame, HundredRowsGiveTheSamePagesInPdfAndPreviewEachNumbered) {
  const QString data = records(NumberedRecords(100));
  for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
    SCOPED_TRACE(orientation == QPageLayout::Portrait ? "portrait" : "landscape");
    // A new report for each orientation, so startCount begins at 0 both times and the exact counts
    // below hold.
    TestReport report(orientation);
    report.SetDataFile(data);
    const QString pdf = home_.file("report.pdf");
    report.SavePdf(pdf);
    EXPECT_EQ(report.startCount, 1);

    const QString info = RunPoppler("pdfinfo", {pdf});
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    ASSERT_TRUE(pages.hasMatch()) << qPrintable(info);
    const int pageCount = pages.captured(1).toInt();
    EXPECT_GT(pageCount, 1);
    // Letter paper, 8.5 by 11 inches at 72 points an inch, gives 612 by 792; landscape swaps the
    // two.
    EXPECT_TRUE(info.contains(orientation == QPageLayout::Portrait ? "612 x 792 pts"
                                                                   : "792 x 612 pts"))
        << qPrintable(info);

    ReportPreview preview(report);
    // Makes the widget lay out its pages now, without being shown. This is what prepares the
    // report a second time.
    preview.previewWidget()->updatePreview();
    EXPECT_EQ(preview.previewWidget()->pageCount(), pageCount);
    EXPECT_EQ(report.startCount, 2);  // the preview prepared once more

    // pdftotext ends each page with a form feed, so the split leaves an empty part after the last
    // page, which is skipped.
    const QStringList pageTexts =
        RunPoppler("pdftotext", {"-layout", pdf, "-"}).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pageTexts.size(), pageCount);
    QStringList messages;
    for (int k = 1; k <= pageCount; ++k) {
      const QString& page = pageTexts[k - 1];
      // The \b keeps page 1 from being satisfied by "Page: 12".
      EXPECT_TRUE(QRegularExpression(QStringLiteral("Page:\\s+%1\\b").arg(k)).match(page).hasMatch())
          << "page " << k;
      for (const QRegularExpressionMatch& m :
           QRegularExpression("Message \\d{3}").globalMatch(page))
        messages << m.captured();
    }
    // Comparing the complete ordered list catches a row that is lost, doubled or moved at a page
    // break, which a count alone would not.
    QStringList expected;
    for (const TestRecord& row : NumberedRecords(100)) expected << row.message;
    EXPECT_EQ(messages, expected);
  }
}

TEST_F(ReportFrame, StartsEveryPreparationOnceAndShadesFromTheFirstRowEachTime) {
  TestReport report;
  report.SetDataFile(records(NumberedRecords(3)));
  // The row backgrounds are told from other fills by their height of 18. Only page 0 is looked at,
  // which is enough for three rows.
  const auto rowFills = [](const PreparedReport& prepared) {
    QList<QColor> fills;
    for (const ReportItem& item : prepared.pages[0].items)
      if (item.kind == ReportItem::Kind::Fill && item.rect.height() == 18) fills << item.color;
    return fills;
  };
  // Three rows are an odd number on purpose of the check: if the second preparation carried on
  // from the first, it would begin with white and the comparison would fail.
  const QList<QColor> shaded = {ButtonFaceColor(), QColor(Qt::white), ButtonFaceColor()};
  EXPECT_EQ(rowFills(report.Prepare()), shaded);
  EXPECT_EQ(rowFills(report.Prepare()), shaded);
  EXPECT_EQ(report.startCount, 2);

  // Printing from the preview prepares once more and shades as the preview did.
  ReportPreview preview(report);
  preview.previewWidget()->updatePreview();
  // The counter stands at one step per row. It is 3 again after the print below; without a restart
  // it would have reached 6.
  EXPECT_EQ(report.shading.counter(), 3);
  const int before = report.startCount;
  // Output to a PDF file lets print() run without a real printer.
  preview.printer()->setOutputFormat(QPrinter::PdfFormat);
  preview.printer()->setOutputFileName(home_.file("printed.pdf"));
  preview.previewWidget()->print();
  EXPECT_EQ(report.startCount, before + 1);
  EXPECT_EQ(report.shading.counter(), 3);
  EXPECT_TRUE(QFile(home_.file("printed.pdf")).size() > 0);
}

TEST_F(ReportFrame, ShadingRunsOnAcrossPageBreaksAndEveryPrintFromThePreviewShadesAlike) {
  TestReport report;
  // An odd number of rows over three pages: a print that went on from the colour the
  // previous preparation ended with would shade every row of it the other way.
  report.SetDataFile(records(NumberedRecords(111)));
  const PreparedReport prepared = report.Prepare();
  // Three pages give page 2 a break on both sides, and make sure that it exists for the prints
  // below.
  ASSERT_EQ(prepared.pages.size(), 3u);
  // The rows alternate from the first to the last, across both page breaks.
  QList<QColor> fills;
  for (const ReportPage& page : prepared.pages)
    for (const ReportItem& item : page.items)
      if (item.kind == ReportItem::Kind::Fill && item.rect.height() == 18) fills << item.color;
  // One fill per row, so an index in fills is a row number. Even rows have the button face colour:
  // row 0 and row 110 do, row 1 is white.
  ASSERT_EQ(fills.size(), 111);
  for (qsizetype row = 0; row < fills.size(); ++row)
    EXPECT_EQ(fills[row], row % 2 ? QColor(Qt::white) : ButtonFaceColor()) << "row " << row;

  // Two prints from the preview give page 2 the same colours.
  ReportPreview preview(report);
  // The preview has prepared the report once before the prints, so each print follows a
  // preparation that ended on an odd count.
  preview.previewWidget()->updatePreview();
  QList<QImage> secondPages;
  for (const char* name : {"first", "second"}) {
    const QString pdf = home_.file(QString(name) + ".pdf");
    preview.printer()->setOutputFormat(QPrinter::PdfFormat);
    preview.printer()->setOutputFileName(pdf);
    preview.previewWidget()->print();
    const QString root = home_.file(name);
    // Draws page 2 alone. A low resolution is enough here, as only the colours and the layout are
    // compared.
    RunPoppler("pdftoppm", {"-f", "2", "-l", "2", "-r", "24", "-png", "-singlefile", pdf, root});
    secondPages << QImage(root + ".png");
    ASSERT_FALSE(secondPages.last().isNull()) << name;
  }
  // Pictures are compared and not the files, because two PDFs that look alike can still differ in
  // details such as their creation time.
  EXPECT_EQ(secondPages[0], secondPages[1]);
}

TEST_F(ReportFrame, TranslatesVocabularyWordsAndShowsDayCountsAsLocalDates) {
  // A language module that translates "Pre Alarm".
  QTemporaryDir modules;
  QFile module(modules.filePath("Quenby.FRC"));
  ASSERT_TRUE(module.open(QIODevice::WriteOnly));
  // After the heading line comes one translation per line, matched by position with the vocabulary
  // list: the first belongs to "Pre Alarm". The bytes C3 A9 are the UTF-8 form of the accented e.
  module.write("QUENBY LANGUAGE MODULE 1\nPr\xC3\xA9-alarme\n");
  module.close();
  const TResStrings french({"Pre Alarm"}, modules.path(), [] { return 3084; });
  // Checks the module by itself first, so that a failure further down points to the report and not
  // to the loading of the language.
  ASSERT_EQ(french.Translate("Pre Alarm"), QString::fromUtf8("Pré-alarme"));

  TestReport report(QPageLayout::Portrait, &french);
  // The first row covers a translated state and a day count, the second a state outside the
  // vocabulary, which only has its underscores turned into blanks, and a value that passes
  // unchanged. The "x" of the third is no day count and prints as an error text.
  report.SetDataFile(records({{"Pre_Alarm", "Message 001", "43831.5"},
                              {"Not_A_Word", "Message 002", "N/A"},
                              {"pre_alarm", "Message 003", "x"}}));
  const QStringList texts = PageTexts(report.Prepare())[0];
  EXPECT_TRUE(texts.contains(QString::fromUtf8("Pré-alarme")));
  EXPECT_TRUE(texts.contains("Not A Word"));
  EXPECT_FALSE(texts.contains("Pre_Alarm"));
  // Day 0 is 30 December 1899, which makes 43831 the first of January 2020. The half day is noon
  // and does not show, since only the date is printed.
  EXPECT_TRUE(texts.contains(QLocale().toString(QDate(2020, 1, 1), QLocale::ShortFormat)));
  EXPECT_TRUE(texts.contains("N/A"));
  EXPECT_TRUE(texts.contains("Conversion Error"));
}

TEST(CommentBreaks, BreakAfterEveryRunOfTheLineWidthOrOnlyWhereTheTextSays) {
  const QString a60(60, 'a'), b60(60, 'b'), c5(5, 'c');
  struct Case {
    QString text;
    int width;
    QString expected;
  };
  // A break follows every full run, even at the end of the text: 60 characters at width 60 gain
  // one, 59 do not. At width 40, 120 characters make three runs, the middle one with 20 of each
  // letter. A text that already holds a break, as CR LF or as character references, gets no
  // others, however long its lines are.
  const std::vector<Case> cases = {
      {a60 + b60 + c5, 60, a60 + "\r\n" + b60 + "\r\n" + c5},
      {a60, 60, a60 + "\r\n"},
      {a60.left(59), 60, a60.left(59)},
      {"", 60, ""},
      {a60 + b60, 40, a60.left(40) + "\r\n" + a60.mid(40) + b60.left(20) + "\r\n" +
                          b60.mid(20) + "\r\n"},
      {a60 + b60 + c5, 90, a60 + b60.left(30) + "\r\n" + b60.mid(30) + c5},
      {a60 + "&#13;&#10;" + b60 + b60, 60, a60 + "\r\n" + b60 + b60},
      {"one\r\n" + a60 + b60, 60, "one\r\n" + a60 + b60},
  };
  for (const Case& each : cases)
    EXPECT_EQ(BreakCommentLines(each.text, each.width), each.expected)
        << qPrintable(each.text) << " at " << each.width;
}

TEST_F(ReportFrame, CommentsPrintOnTheirLinesAsStoredInTheDocument) {
  TestReport report;
  const QString a70(70, 'a');
  // 70 characters show the width the report uses: the comment is broken into 60 and 10. The other
  // two have breaks of their own, one as a reference that the XML reader resolves, one escaped so
  // that it arrives as plain text.
  report.SetDataFile(records({{"Normal", "Message 001", "1", a70},
                              {"Normal", "Message 002", "1", "first&#13;&#10;second"},
                              {"Normal", "Message 003", "1", "third&amp;#13;&amp;#10;fourth"}}));
  const QStringList texts = PageTexts(report.Prepare())[0];
  EXPECT_TRUE(texts.contains(a70.left(60) + "\r\n" + a70.mid(60)));
  EXPECT_TRUE(texts.contains("first\r\nsecond"));  // the reference read back as CR LF
  EXPECT_TRUE(texts.contains("third\r\nfourth"));  // the reference kept as text
}

TEST_F(ReportFrame, MissingDataFileFailsToTheCallerAndLeavesTheFeedClosed) {
  TestReport report;
  EXPECT_NE(errorText([&] { report.SetDataFile(home_.file("Missing.HST")); }), "(no error)");
  EXPECT_FALSE(report.feed().Active());
  // After a failed load the rows must not be reachable: asking for them throws this exact message.
  EXPECT_EQ(errorText([&] { report.feed().rows(); }), "Dataset not active");

  // Creating a feed with a transform that does not exist raises nothing; the error comes with
  // SetDataFile, although the data file itself is there.
  ReportDataFeed noTransform(home_.file("Nowhere.xtr"));
  EXPECT_NE(errorText([&] { noTransform.SetDataFile(records({})); }), "(no error)");
  EXPECT_FALSE(noTransform.Active());
}

TEST_F(ReportFrame, EditingTheRowsLeavesTheDataFileAlone) {
  const QString data = records(NumberedRecords(4));
  QFile file(data);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  TestReport report;
  report.SetDataFile(data);
  // A reference to the rows the feed holds, so the edits show up in the next Prepare().
  Dataset& rows = report.feed().rows();
  rows.first();
  // Deleting the first row makes the second one current, so setText changes "Message 002" and the
  // expected list starts with "Message 999".
  rows.deleteCurrent();
  rows.setText("Message", "Message 999");
  EXPECT_EQ(messagesOf(PageTexts(report.Prepare())),
            QStringList({"Message 999", "Message 003", "Message 004"}));
  // Opened a second time so that the bytes are read from the start again, after the edits and the
  // preparation.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
}

TEST_F(ReportFrame, PreviewSavesEachFormatItOffers) {
  TestReport report;
  report.SetDataFile(records(NumberedRecords(2)));
  ReportPreview preview(report);
  const QString qrp = home_.file("Panel1.QRP");
  // Supplies the file name that the save action asks for, so the action can run unattended.
  preview.chooseFile = [&] { return qrp; };
  QAction* save = preview.findChild<QAction*>("actSaveAs");
  ASSERT_TRUE(save);
  save->trigger();
  QFile prepared(qrp);
  ASSERT_TRUE(prepared.open(QIODevice::ReadOnly));
  // The suffix QRP still gives a PDF, recognised by its first bytes.
  EXPECT_TRUE(prepared.readAll().startsWith("%PDF"));
  preview.saveAs(home_.file("copy.rtf"));
  preview.saveAs(home_.file("copy.xlsx"));
  QFile rtf(home_.file("copy.rtf")), xlsx(home_.file("copy.xlsx"));
  ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
  const QByteArray document = rtf.readAll();
  EXPECT_TRUE(document.startsWith("{\\rtf1") && document.contains("Message 002"));
  ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
  // An XLSX file is a zip archive, and these four bytes open a zip's first entry. The length is
  // given so that exactly four are compared.
  EXPECT_TRUE(xlsx.read(4) == QByteArray("PK\x03\x04", 4));
}

// The files saved from one preview are the report it shows: however late each is saved,
// every one carries the date and time the preview opened with, and so does a print from it.
// The next preview of the report shows its own moment.
TEST_F(ReportFrame, EverythingSavedFromOnePreviewCarriesItsDate) {
  QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
  // The clock reads the local variable by reference, so the test moves time on by changing it.
  SetReportClock([&now] { return now; });
  TestReport report;
  report.SetDataFile(records(NumberedRecords(2)));
  const QString shown = FormatDateTime(QStringLiteral("c"), now);
  const QString pdf = home_.file("one.pdf"), qrp = home_.file("one.QRP"),
                rtf = home_.file("one.rtf"), xlsx = home_.file("one.xlsx");
  {
    // The preview lives only in this block. While it exists the report keeps the moment of its
    // opening; once it is gone, the report reads the clock again.
    ReportPreview preview(report);
    QAction* save = preview.findChild<QAction*>("actSaveAs");
    ASSERT_TRUE(save);
    for (const QString& file : {qrp, pdf, rtf, xlsx}) {
      now = now.addSecs(3600);  // each save an hour after the one before
      preview.chooseFile = [file] { return file; };
      save->trigger();
    }
    now = now.addSecs(3600);
    EXPECT_TRUE(PageTexts(report.Prepare())[0].contains(shown));  // a print from the preview
  }
  // The QRP file holds a PDF as well, so pdftotext reads both.
  for (const QString& file : {qrp, pdf})
    EXPECT_TRUE(RunPoppler("pdftotext", {file, "-"}).contains(shown)) << qPrintable(file);
  QFile document(rtf);
  ASSERT_TRUE(document.open(QIODevice::ReadOnly));
  EXPECT_TRUE(document.readAll().contains(shown.toLatin1()));
  QStringList cells;
  // The sheet's text is packed inside the zip and can't be searched in the raw file, so the cells
  // are gathered first.
  for (const auto& row : XlsxRows(xlsx))
    for (const SheetCell& cell : row) cells << cell.text;
  EXPECT_TRUE(cells.contains(shown)) << qPrintable(cells.join('|'));

  // Four saves and the print moved the clock on by five hours, from 05:06:07 to 10:06:07.
  const QString later = FormatDateTime(QStringLiteral("c"), now);
  EXPECT_NE(later, shown);
  EXPECT_TRUE(PageTexts(report.Prepare())[0].contains(later));
  // The second preview opens at that later time and holds it: an hour more on the clock does not
  // change the date of the next preparation.
  ReportPreview next(report);
  now = now.addSecs(3600);
  EXPECT_TRUE(PageTexts(report.Prepare())[0].contains(later));
}

}  // namespace
