/*
 * Lays out a small report over a Records XML document and gives tests the helpers that write its
 * input and read its output. The constructor only describes the bands; their callbacks fetch rows
 * from the feed when the engine asks, so a data file set later still reaches them. The feed and
 * WriteRecordsTransform build the same path under AppPath(). Attribute names must agree between
 * the transform, WriteRecords and the fields of the bands.
 */
#include "reports/testreport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "foundation/files/vexofiles.h"

namespace {

const char* const kRecordsTransform = R"(<XmlTransformation Version="1.0">
<Transform Direction="ToCds" DataEncoding="ISO-8859-1">
<SelectEach dest="DATAPACKET\ROWDATA\ROW" from="\Records\Record">
<Select dest="@State" from="@State"/>
<Select dest="@Message" from="@Message"/>
<Select dest="@Date" from="@Date"/>
<Select dest="@Comment" from="@Comment"/>
</SelectEach>
</Transform>
<XmlSchema RootName="Records"/><CdsSkeleton/><XslTransform/>
<Skeleton><![CDATA[<?xml version="1.0"?><DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="State" fieldtype="string" WIDTH="12"/>
<FIELD attrname="Message" fieldtype="string" WIDTH="41"/>
<FIELD attrname="Date" fieldtype="string" WIDTH="15"/>
<FIELD attrname="Comment" fieldtype="string" WIDTH="2000"/>
</FIELDS><PARAMS/></METADATA><ROWDATA/></DATAPACKET>]]></Skeleton>
</XmlTransformation>)";

// The ampersand goes first: replaced last, it would also escape the ampersands of the entities
// made for quotes and angle brackets. A bare > is legal in an attribute value and stays.
QString escaped(const QString& text) {
  QString out = text;
  return out.replace("&", "&amp;").replace("\"", "&quot;").replace("<", "&lt;");
}

}  // namespace

TestReport::TestReport(QPageLayout::Orientation orientation, const TResStrings* strings)
    : ReportForm(QStringLiteral("Test Records Report"), orientation),
      feed_(VexoFiles().AppPath() + QStringLiteral("Records.xtr")) {
  OnStartReport = [this] { ++startCount; };
  ReportEngine& report = engine();
  const double width = report.contentWidth();
  header_ = AddReportHeader(report, title(), {.panelVersion = false, .reportFilter = false});
  AddColumnHeadings(*header_.band, width,
                    {{4, 100, "Date"}, {110, 120, "State"}, {240, 300, "Message"}});
  ReportBand& detail = report.addBand(BandType::Detail, 18);
  // Asks the feed each time instead of keeping a pointer, because SetDataFile runs after this
  // constructor. The lambda holds this, so the report must stay at its address.
  detail.dataSet = [this] { return feed_.rowsOrNull(); };
  detail.addShape(QRectF(0, 0, width, 18), Qt::white).onPrint = shading.handler();
  detail.addField(QRectF(4, 0, 100, 18), "Date", ReportFont(9)).onPrint = OnDateFormat();
  detail.addField(QRectF(110, 0, 120, 18), "State", ReportFont(9)).onPrint =
      OnTranslate(strings);
  detail.addField(QRectF(240, 0, 300, 18), "Message", ReportFont(9));
  ReportBand& comment = report.addBand(BandType::Child, 0);
  detail.child = &comment;
  ReportControl& text = comment.addField(QRectF(24, 0, width - 24, 0), "Comment",
                                         QFont("Liberation Mono", 8));
  text.wordWrap = true;
  text.onPrint = CommentBreaks(60);
  AddPageFooter(report);
}

void TestReport::SetDataFile(const QString& fileName) {
  feed_.SetDataFile(fileName);
  header_.panelName->text = feed_.PanelNameLabel();
}

QString WriteRecordsTransform(const TempHome& home) {
  const QString name = VexoFiles().AppPath() + QStringLiteral("Records.xtr");
  QFile file(name);
  // An ASSERT needs a function that returns void, so a failed open is only recorded and the path
  // is still returned.
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(kRecordsTransform);
  Q_UNUSED(home);
  return name;
}

QString WriteRecords(const TempHome& home, const QString& name,
                     const std::vector<TestRecord>& rows) {
  QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Records>");
  for (const TestRecord& row : rows) {
    text += QStringLiteral("<Record State=\"%1\" Message=\"%2\" Date=\"%3\"")
                .arg(escaped(row.state), escaped(row.message), escaped(row.date));
    // Goes in unescaped, unlike the other attributes: a caller can pass character references for
    // line breaks and must escape everything else.
    if (!row.comment.isEmpty()) text += QStringLiteral(" Comment=\"%1\"").arg(row.comment);
    text += QStringLiteral("/>\n");
  }
  text += QStringLiteral("</Records>\n");
  const QString path = home.file(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  // Has to match the encoding declared in the prolog; characters outside Latin-1 are lost.
  file.write(text.toLatin1());
  return path;
}

// Pads to three digits, so 7 gives "Message 007" and 1000 still gives "Message 1000"; a count of 0
// gives no rows. The date keeps its default and the comment stays empty.
std::vector<TestRecord> NumberedRecords(int count) {
  std::vector<TestRecord> rows;
  for (int i = 1; i <= count; ++i)
    rows.push_back({QStringLiteral("Normal"), QStringLiteral("Message %1").arg(i, 3, 10, QChar('0'))});
  return rows;
}

std::vector<QStringList> PageTexts(const PreparedReport& report) {
  // A page with no text still adds an empty list, so an index here is also the page's index in the
  // report.
  std::vector<QStringList> pages;
  for (const ReportPage& page : report.pages) {
    QStringList texts;
    for (const ReportItem& item : page.items)
      if (item.kind == ReportItem::Kind::Text) texts << item.text;
    pages.push_back(texts);
  }
  return pages;
}

QString RunPoppler(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  // A tool that fails to start, runs past 30 seconds or exits non-zero counts as not run; what it
  // wrote is returned all the same.
  const bool ran = process.waitForFinished(30000) && process.exitCode() == 0;
  EXPECT_TRUE(ran) << qPrintable(tool) << ": " << process.readAllStandardError().constData();
  return QString::fromUtf8(process.readAllStandardOutput());
}
