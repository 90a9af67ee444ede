/*
 * Writes a findings file, prints the validation report to a PDF and checks the text of its one
 * page. The report is given only the panel, not the file's name, so writeFindings must put
 * Panel1.VAL in the folder before print() runs.
 */
#include <QRegularExpression>

#include "reports/vexo/projectvalidationreport.h"
#include "vexoreportfixture.h"

namespace {

class ValidationReport : public VexoReportTest {
 protected:
  // The records go in as raw XML, so callers must escape special characters in attribute values
  // themselves.
  void writeFindings(const QString& records) {
    folder.write("Panel1.VAL", ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                "<ProjectValidation>" + records + "</ProjectValidation>\n")
                                   .toLatin1());
  }
  QStringList print(const char* name) {
    panel.PropPanel()->setFirmware_Version("4.2.1");
    TFormProjectValidationReport report;
    report.SetVexoPanel(&panel);
    return pdfPages(report, name);
  }
};

TEST_F(ValidationReport, NoFindingPrintsTheHeaderAndTheHeadingOnly) {
  writeFindings({});
  const QStringList pages = print("validation-empty.pdf");
  ASSERT_EQ(pages.size(), 1);
  const QStringList text = pages[0].split('\n', Qt::SkipEmptyParts);
  EXPECT_TRUE(pages[0].contains("Project Validation Report"));
  EXPECT_TRUE(pages[0].contains("Panel1"));
  EXPECT_TRUE(pages[0].contains("4.2.1"));
  EXPECT_EQ(text.last().trimmed(), "Description");
}

TEST_F(ValidationReport, ALongFindingWrapsOntoMoreLinesOfItsRow) {
  const QString words = QString("Zone 3 has no device ").repeated(12).trimmed();
  writeFindings("<Record ErrorType=\"1\" Description=\"" + words +
                "\"/><Record ErrorType=\"2\" Description=\"Loop 2 is empty\"/>");
  const QStringList pages = print("validation-long.pdf");
  ASSERT_EQ(pages.size(), 1);
  QStringList rows = pages[0].split('\n', Qt::SkipEmptyParts);
  // Keeps what follows the heading line. Were the heading missing, indexOf would give -1 and
  // mid(0) would keep the full page.
  rows = rows.mid(rows.indexOf(QRegularExpression("^\\s*Description\\s*$")) + 1);
  ASSERT_GE(rows.size(), 3);
  EXPECT_EQ(rows.last().simplified(), "Loop 2 is empty");
  rows.removeLast();
  EXPECT_GE(rows.size(), 2);  // the long one took more than a line
  // With the short finding removed, joining the wrapped lines must give back the full description,
  // with no word lost or repeated at a break.
  EXPECT_EQ(rows.join(' ').simplified(), words);
  EXPECT_FALSE(pages[0].contains("ErrorType"));
}

}  // namespace
