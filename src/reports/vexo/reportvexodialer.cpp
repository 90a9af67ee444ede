/*
 * Prints the dialer report from a flat list of lines rather than from the document's nested rows.
 * Setting the file loads and arranges the rows, gathers facts from the panel object and the
 * internal-point table, has the lines built from both, and makes a dataset with one index row per
 * line. A single detail band walks that dataset, and its sub-bands each print one kind of line, so
 * a row shows as a heading, rule, event, disabled note or closing line. Everything printed from a
 * line goes through current(), which turns the dataset's cursor into an entry of lines_.
 */
#include "reports/vexo/reportvexodialer.h"

#include "documents/internalpoints/internalpoints.h"
#include "documents/transforms/dataset.h"
#include "foundation/files/filewriters.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/propenums.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexopanel.h"
#include "reports/frame/reportheader.h"
#include "reports/vexo/reportloops.h"

namespace {

using Line = DialerReportLine;
using Heading = DialerAccountHeading;

constexpr double kLine = 16;

// The columns of every account: left edge and width.
struct Column {
  double left, width;
  const char* caption;
};
// Each column starts where the one before it ends: 0 + 76 = 76, 76 + 36 = 112, 112 + 52 = 164, 164
// + 236 = 400, 400 + 200 = 600. Changing a width means moving every column after it.
constexpr Column kGroup{0, 76, "Group"}, kLoop{76, 36, "Loop"}, kAddress{112, 52, "Address"},
    kMessages{164, 236, "Messages"}, kEvent{400, 200, "Event"}, kCid{600, 120, "CID"};

QString caption(const char* text) { return TranslateString(QLatin1String(text)); }

// An account's heading: "Telco Account" or "IP Account" with its number, "Account ID:" with
// its code (each value 4 pixels right of its caption), an optional "(continued)", and the
// column captions (CID only where the account prints codes).
void addHeading(ReportBand& band, double width, const std::function<const Heading*()>& heading,
                bool continued) {
  const QFont bold = ReportFont(10, true), plain = ReportFont(10);
  // A caption and its value 4 pixels right of it, shown while `shows` holds.
  const auto captioned = [&](double left, const QString& text, std::function<bool()> shows,
                             std::function<QString()> value) {
    // The value is placed from the caption's measured right edge, so a longer translation pushes
    // it along instead of running into it.
    ReportControl& label = band.addCaption(QPointF(left, 4), 18, text, bold);
    label.onPrint = [shows](PrintText& print) { print.visible = shows(); };
    band.addLabel(QRectF(label.rect.right() + 4, 4, 150, 18), {}, plain).onPrint =
        [shows, value](PrintText& print) {
          print.visible = shows();
          print.text = value();
        };
  };
  // The heading is fetched inside the print callbacks, never here: while the bands are built there
  // is no line to take it from.
  const auto number = [heading] { return heading()->number; };
  // This caption and the next share the same spot at the left edge; the heading's kind lets at
  // most one of them show.
  captioned(0, caption("Telco Account"),
            [heading] { return heading()->kind == Heading::Kind::Telco; }, number);
  captioned(0, caption("IP Account"), [heading] { return heading()->kind == Heading::Kind::IP; },
            number);
  captioned(200, caption("Account ID:"), [] { return true; },
            [heading] { return heading()->accountId; });
  if (continued) band.addLabel(QRectF(440, 4, 120, 18), caption("(continued)"), plain);
  const double top = 26;
  band.addShape(QRectF(0, top, width, 20), ButtonFaceColor());
  for (const Column& column : {kGroup, kLoop, kAddress, kMessages, kEvent, kCid}) {
    ReportControl& label = band.addLabel(QRectF(column.left + 2, top, column.width - 2, 20),
                                         caption(column.caption), ReportFont(9, true));
    // Compares pointers, not text. That works because the list holds copies of the column
    // constants, which still point at the same literals.
    if (column.caption == kCid.caption)
      label.onPrint = [heading](PrintText& print) { print.visible = heading()->showCid; };
  }
  band.addShape(QRectF(0, top + 20, width, 3), Qt::black);
  // Callers create the band with height 0; the real height is set here, 26 + 26 = 52, to cover the
  // caption line, the column titles and the rule.
  band.height = top + 26;
}

// "Page:" as wide as its text, the page number 10 pixels right of it.
void addPageFooter(ReportEngine& report) {
  ReportBand& footer = report.addBand(BandType::PageFooter, 24);
  const QFont bold = ReportFont(10, true);
  const ReportControl& page =
      footer.addCaption(QPointF(report.contentWidth() - 120, 4), kLine, caption("Page:"), bold);
  footer.addPageNumber(QRectF(page.rect.right() + 10, 4, 60, kLine), ReportFont(10));
}

}  // namespace

TFormReportVexoDialer::TFormReportVexoDialer()
    : ReportForm(QStringLiteral("Dialer Report"), QPageLayout::Portrait),
      feed_(VexoFiles().VexoPanelTransformFile()) {
  // The start event comes with the title, as the report starts to print.
  startReportOnPrepare = false;
  // No file is set yet and lineRows_ is null, so the bands take their data through functions
  // called later.
  buildBands();
}

void TFormReportVexoDialer::SetProjectName(const QString& name) {
  fProjectName = name;
  projectLabel_->text = name;
}

DialerReportPanel TFormReportVexoDialer::panelFacts() {
  DialerReportPanel facts;
  // Without a panel object or its settings, the version and NAC facts keep the defaults of
  // DialerReportPanel.
  if (fVexoPanel && fVexoPanel->PropPanel()) {
    bool ok = false;
    const int version = fVexoPanel->PropPanel()->Database_Version().trimmed().toInt(&ok);
    // A version that does not read as a number counts as 1.
    facts.databaseVersion = ok ? version : 1;
    facts.nacZones = fVexoPanel->NumNACZones();
    TVexoPanel* panel = fVexoPanel;
    facts.nacClassA = [panel](int circuit) {
      TPropVexoNACZone* zone = panel->GetPropVexoNACZone(circuit);
      // A circuit without a zone object counts as not Class A.
      return zone && zone->NAC_Class() == TClassType::A;
    };
  }
  const QString pointsFile = VexoFiles().InternalPointsFile();
  // Has to come before the load, which would otherwise find no file on a first run.
  WriteFileIfMissing(pointsFile, internalpointsdoc::DefaultInternalPointsDocument());
  internalpointsdoc::TXMLInternalPointsType points;
  try {
    points = internalpointsdoc::LoadInternalPoints(pointsFile);
    for (int i = 0, n = points.Count(); i < n; ++i) {
      const auto point = points.Get_InternalPoint(i);
      facts.internalPoints.emplace_back(point.Get_CU_ID(), point.Get_PANEL_ID());
    }
  } catch (const QuenbyError& e) {
    // Puts the file's path in front of the message, so the user can tell a bad point table from a
    // bad panel document; the error code is passed on unchanged.
    throw QuenbyError(QStringLiteral("%1: %2").arg(pointsFile, e.text()), e.code());
  }
  return facts;
}

void TFormReportVexoDialer::SetPanelFileName(const QString& fileName) {
  fPanelFileName = fileName;
  lines_.clear();
  feed_.SetDataFile(fileName);
  // The lines are built from the rows as they stand, so the loop filter and address order have to
  // be in place first.
  ArrangeLoopRows(feed_.rows());
  // The panel is consulted only here: changing fVexoPanel afterwards has no effect on the lines
  // until the file is set again.
  lines_ = BuildDialerReportLines(feed_.rows(), panelFacts());
  auto defs = std::make_shared<FieldDefs>();
  defs->fields.push_back({QStringLiteral("Line"), FieldType::I4, 0, nullptr});
  lineRows_ = std::make_unique<Dataset>(defs);
  // Bands walk datasets, not vectors, so row i holds just the number i, the position of its line
  // in lines_. Both have to be rebuilt together.
  for (size_t i = 0; i < lines_.size(); ++i) lineRows_->appendRow(Row{int32_t(i)});
  lineRows_->first();
}

// Gives null before a file is set, for a report without lines, and once the cursor is past the
// last row. The beforePrint tests check for that; the print callbacks use the result directly and
// rely on those tests.
const DialerReportLine* TFormReportVexoDialer::current() const {
  if (!lineRows_ || lineRows_->eof() || lineRows_->isEmpty()) return nullptr;
  return &lines_[size_t(lineRows_->number(QStringLiteral("Line")))];
}

void TFormReportVexoDialer::buildBands() {
  ReportEngine& report = engine();
  const double width = report.contentWidth();
  const QFont bold = ReportFont(10, true), plain = ReportFont(10), small = ReportFont(9);

  ReportBand& header = report.addBand(BandType::PageHeader, 78);
  header.beforePrint = [this] {
    StartReport();
    return true;
  };
  header.addLabel(QRectF(0, 0, width, 28), caption("Vexo Dialer Report"), ReportFont(14, true))
      .align = Qt::AlignCenter;
  header.addLabel(QRectF(0, 34, 70, 18), caption("Project :"), bold);
  projectLabel_ = &header.addLabel(QRectF(70, 34, 400, 18), {}, plain);
  header.addLabel(QRectF(0, 52, 70, 18), caption("Panel :"), bold);
  header.addField(QRectF(70, 52, 400, 18), QStringLiteral("PanelName"), plain).dataSet =
      [this] { return feed_.rowsOrNull(); };
  header.addLabel(QRectF(width - 250, 52, 50, 18), caption("Date :"), bold);
  header.addDateTime(QRectF(width - 200, 52, 200, 18), plain);
  header.addShape(QRectF(0, 74, width, 2), Qt::black);

  // At the top of a page that continues an account, its heading again.
  ReportBand& continuation = report.addBand(BandType::Child, 0);
  // A heading carried to the top of the page starts its account there: nothing continues.
  continuation.beforePrint = [this] {
    // The cursor stands on the line that the new page goes on with, and that line carries the
    // heading to repeat. A kind of None means there is nothing to repeat.
    const Line* line = current();
    return line && line->continued.kind != Heading::Kind::None && !engine().carryingHeading();
  };
  addHeading(continuation, width, [this] { return &current()->continued; }, true);
  // Attached as the page header's child, so the repeated heading comes below the page title and
  // above the first line.
  header.child = &continuation;

  // Has no height and prints nothing itself: it moves the line cursor, and the sub-bands pushed
  // below react to each row.
  ReportBand& lines = report.addBand(BandType::Detail, 0);
  lines.dataSet = [this] { return lineRows_.get(); };
  // Makes the test for one kind of line. The kind is captured by value, because the returned
  // function is called long after this one has ended.
  const auto kindIs = [this](Line::Kind kind) {
    return [this, kind] {
      const Line* line = current();
      return line && line->kind == kind;
    };
  };

  ReportBand& heading = report.addBand(BandType::Detail, 0);
  heading.beforePrint = kindIs(Line::Kind::Heading);
  // An account's heading owns the rows below it: it never ends a page without them.
  heading.keepWithNext = true;
  addHeading(heading, width, [this] { return &current()->heading; }, false);
  lines.subDetails.push_back(&heading);

  ReportBand& member = report.addBand(BandType::Detail, 5);
  member.beforePrint = kindIs(Line::Kind::Member);
  // The rule over a group's lines goes with them too.
  member.keepWithNext = true;
  member.addShape(QRectF(0, 2, width, 1), Qt::gray);
  lines.subDetails.push_back(&member);

  ReportBand& event = report.addBand(BandType::Detail, kLine);
  event.beforePrint = kindIs(Line::Kind::Event);
  // Takes a pointer to a member of the line, so one function serves all the columns. Texts are
  // translated, while loop, address and CID print as they are stored.
  const auto field = [this](QString Line::*member, bool translated) {
    return [this, member, translated](PrintText& print) {
      const QString& value = current()->*member;
      print.text = translated ? TranslateReportText(value) : value;
    };
  };
  event.addLabel(QRectF(kGroup.left, 0, kGroup.width, kLine), {}, small).onPrint =
      field(&Line::group, true);
  event.addLabel(QRectF(kLoop.left + 2, 0, kLoop.width, kLine), {}, small).onPrint =
      field(&Line::loop, false);
  event.addLabel(QRectF(kAddress.left + 2, 0, kAddress.width, kLine), {}, small).onPrint =
      field(&Line::address, false);
  // The two messages split the 236 wide column in half: the first runs from 166 for 116, up to
  // 282, where the second starts.
  event.addLabel(QRectF(kMessages.left + 2, 0, kMessages.width / 2 - 2, kLine), {}, small)
      .onPrint = field(&Line::message1, true);
  event.addLabel(QRectF(kMessages.left + kMessages.width / 2, 0, kMessages.width / 2, kLine), {},
                 small)
      .onPrint = field(&Line::message2, true);
  event.addLabel(QRectF(kEvent.left + 2, 0, kEvent.width - 2, kLine), {}, small).onPrint =
      field(&Line::event, true);
  event.addLabel(QRectF(kCid.left + 2, 0, kCid.width - 2, kLine), {}, small).onPrint =
      field(&Line::cid, false);
  lines.subDetails.push_back(&event);

  ReportBand& disabled = report.addBand(BandType::Detail, 22);
  disabled.beforePrint = kindIs(Line::Kind::Disabled);
  // The text comes with the line, so the band needs no knowledge of why the entry is disabled.
  disabled.addLabel(QRectF(20, 2, width - 20, 18), {}, bold).onPrint = [this](PrintText& print) {
    print.text = TranslateString(current()->disabledText);
  };
  lines.subDetails.push_back(&disabled);

  ReportBand& closing = report.addBand(BandType::Detail, 10);
  closing.beforePrint = kindIs(Line::Kind::Closing);
  closing.addShape(QRectF(0, 4, width, 2), Qt::black);
  lines.subDetails.push_back(&closing);

  addPageFooter(report);
}
