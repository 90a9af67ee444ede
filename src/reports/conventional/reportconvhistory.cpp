/*
 * Lays out the history report once, in the constructor, and lets the setters fill it later. The
 * constructor keeps pointers to the project, panel name and version labels, and the setters write
 * into those. The rows come from `feed_`, which the detail band asks at print time, so reading
 * another document needs no change to the layout. Some handlers capture `this`, so the form has to
 * stay at its address while the engine holds them.
 */
#include "reports/conventional/reportconvhistory.h"

#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "reports/frame/printhandlers.h"
#include "reports/frame/reportengine.h"
#include "reports/frame/reportheader.h"

namespace {

constexpr double kLine = 18;

struct HistoryColumn {
  double width;
  const char* caption;
  const char* field;
  bool translated;
};
const HistoryColumn kColumns[] = {
    {80, "Date", "Date", false},         {60, "Time", "Time", false},
    {200, "Code", "Code", true},         {120, "State", "State", true},
    {40, "ID", "ID", false},             {110, "Sent To", "Delivery", true},
    {110, "Received By", "Success", true},
};

}  // namespace

TFormReportConvHistory::TFormReportConvHistory(const TResStrings* strings)
    : ReportForm(QStringLiteral("Conventional Panel History Report"), QPageLayout::Portrait),
      feed_(VexoFiles().HistoryTransformFile()) {
  const double width = engine().contentWidth();
  const QFont bold = ReportFont(10, true), font = ReportFont(10);
  const auto caption = [](const char* text) { return TranslateString(QLatin1String(text)); };

  ReportBand& header = engine().addBand(BandType::PageHeader, 0);
  header.addLabel(QRectF(0, 0, width, 28), engine().title, ReportFont(14, true)).align =
      Qt::AlignHCenter | Qt::AlignVCenter;
  projectLabel_ = &header.addLabel(QRectF(0, 28, width, kLine), {}, font);
  projectLabel_->align = Qt::AlignHCenter | Qt::AlignVCenter;
  // The date line stands at 50 and the two panel lines at 68 and 86, so the band is 104 + 6 = 110
  // high when the column headings are added.
  double top = 50;
  header.addLabel(QRectF(0, top, 110, kLine), caption("Date:"), bold);
  header.addDateTime(QRectF(110, top, 300, kLine), font);
  header.addLabel(QRectF(width - 110, top, 50, kLine), caption("Page:"), bold);
  header.addPageNumber(QRectF(width - 60, top, 60, kLine), font);
  top += kLine;
  for (ReportControl** label : {&panelName_, &panelVersion_}) {
    header.addLabel(QRectF(0, top, 110, kLine),
                    caption(label == &panelName_ ? "Panel Name:" : "Panel Version:"), bold);
    *label = &header.addLabel(QRectF(110, top, width - 110, kLine), {}, font);
    top += kLine;
  }
  header.height = top + 6;

  ReportBand& rows = engine().addBand(BandType::Detail, kLine);
  rows.dataSet = [this] { return feed_.rowsOrNull(); };
  // The row's band takes the shading's colour, its texts the other one: the shading counts
  // the row when its band is drawn, before the texts.
  rows.addShape(QRectF(0, 0, width, kLine), ButtonFaceColor()).onPrint = shading.handler();
  const auto textBox = [this](PrintText& print) {
    print.background = shading.counter() % 2 ? QColor(Qt::white) : ButtonFaceColor();
  };
  const PrintHandler translate = OnTranslate(strings);
  std::vector<ReportColumn> captions;
  double left = 0;
  for (const HistoryColumn& column : kColumns) {
    captions.push_back({left + 2, column.width - 4, QLatin1String(column.caption)});
    ReportControl& field = rows.addField(QRectF(left + 2, 1, column.width - 4, kLine - 2),
                                         QLatin1String(column.field), ReportFont(9));
    // The captures are copies because `textBox` and `translate` are locals, gone when the rows
    // print. The background is set for every column, the translation made only for the flagged
    // ones.
    field.onPrint = [textBox, translate, translated = column.translated](PrintText& print) {
      textBox(print);
      if (translated) translate(print);
    };
    left += column.width;
  }
  AddColumnHeadings(header, width, captions);
  AddPageFooter(engine());
  // Gives the project line its text at once, so a report without a project name prints the phrase
  // with nothing in place of "%s" instead of a blank line.
  SetProjectName({});
}

void TFormReportConvHistory::SetProjectName(const QString& name) {
  fProjectName = name;
  // The phrase is translated before the name goes in: the lookup needs the fixed text with "%s",
  // which would differ for each project otherwise.
  projectLabel_->text = TranslateString(QStringLiteral("(Project : %s)")).replace("%s", name);
}

void TFormReportConvHistory::SetHistoryFileName(const QString& fileName) {
  shading.reset();
  feed_.SetDataFile(fileName);
  fHistoryFileName = fileName;
  // The label comes from the feed, so it is read after SetDataFile. Should that call throw, the
  // file name and the label keep their former values.
  panelName_->text = feed_.PanelNameLabel();
}

void TFormReportConvHistory::SetPanelVersion(const QString& version) {
  fPanelVersion = version;
  panelVersion_->text = version;
}
