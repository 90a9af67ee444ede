/*
 * Turns lists of captions and field names into the bands of a report engine. In a
 * ConvReportLayout, AddPanelBand has to come before the sections and tables, because those are
 * attached to the panel band in the order they are added. Inside a band, `height` doubles as the
 * next free position, so a helper that places something also raises it. Panel data is not read
 * while building: the bands get copies of the panel function and the print handlers, which run
 * later, at print time.
 */
#include "reports/conventional/convreportlayout.h"

#include "documents/transforms/dataset.h"
#include "foundation/translation/resstrings.h"
#include "reports/conventional/convpanelrows.h"
#include "reports/frame/printhandlers.h"
#include "reports/frame/reportengine.h"

namespace {

constexpr double kLine = 16;          // one line of captioned values or of a table
constexpr double kCaptionWidth = 170;
constexpr double kDigitWidth = 18;    // one digit of a 4/2 code
constexpr int kCommentLine = 90;      // characters per printed comment line

QFont valueFont() { return ReportFont(9); }

// Fields that hold codes (the digits of a 4/2 code, the restore digits, account codes): the
// spreadsheet keeps them as text, "7" as well as "B".
bool isCode(const QString& field) {
  // The test looks at the name alone and is case-sensitive: `Event_Digit_1` and `NAC_Restore_Code`
  // match, and so do `MarketCode` and `PostalCode` of the panel band.
  return field.contains(QLatin1String("Digit")) || field.endsWith(QLatin1String("Code"));
}

}  // namespace

PrintHandler ValueHandler(ValueText text) {
  switch (text) {
    case ValueText::Translated: return OnTranslate();
    case ValueText::Date: return OnDateFormat();
    case ValueText::Format: return OnFormatText();
    case ValueText::Plain: break;
  }
  return {};
}

// The content width is read once here, so the engine's page has to be settled before the layout is
// made.
ConvReportLayout::ConvReportLayout(ReportEngine& engine, std::function<Dataset*()> panel)
    : engine_(engine), panel_(std::move(panel)), width_(engine.contentWidth()) {}

Dataset* ConvReportLayout::nestedRows(const char* field) const {
  return NestedRows(panel_(), field);
}

Dataset* NestedRows(Dataset* panel, const char* field) {
  // Unlike PanelText, this does not fall back to the first row once the cursor is past the end:
  // nested rows belong to the row under the cursor, and without one the caller gets nullptr.
  if (!panel || panel->isEmpty() || panel->eof()) return nullptr;
  return &panel->nested(QLatin1String(field));
}

ConvHeaderLabels AddConvHeader(ReportEngine& engine, BandType type, const QString& title,
                               const QString& dateCaption) {
  const double width = engine.contentWidth();
  const auto caption = [](const char* text) { return TranslateString(QLatin1String(text)); };
  ReportBand& band = engine.addBand(type, 0);
  ReportControl& titleLabel = band.addLabel(QRectF(0, 0, width, 28), title, ReportFont(14, true));
  titleLabel.align = Qt::AlignHCenter | Qt::AlignVCenter;
  const QFont bold = ReportFont(10, true);
  const double captionWidth = 80, line = 18;
  ConvHeaderLabels labels;
  double top = 34;
  // The first pass finds `labels.project` null and fills it, the second fills `labels.panel`, so
  // the captions must keep this order. The lines stand at 34 and 52, the date at 70, and the band
  // becomes 70 + 18 + 8 = 96 high.
  for (const char* each : {"Project :", "Panel :"}) {
    band.addLabel(QRectF(0, top, captionWidth, line), caption(each), bold);
    ReportControl* value =
        &band.addLabel(QRectF(captionWidth, top, width - captionWidth, line), {}, ReportFont(10));
    (labels.project ? labels.panel : labels.project) = value;
    top += line;
  }
  band.addLabel(QRectF(0, top, captionWidth, line), dateCaption, bold);
  band.addDateTime(QRectF(captionWidth, top, width - captionWidth, line), ReportFont(10));
  band.height = top + line + 8;
  return labels;
}

ReportControl& ConvReportLayout::AddPageHeader(const QString& title, const QString& dateCaption) {
  const ConvHeaderLabels labels =
      AddConvHeader(engine_, BandType::PageHeader, TranslateString(title),
                    TranslateString(dateCaption));
  // The handler copies the panel function instead of capturing the layout, which can be gone when
  // a page prints. The name is looked up at each print, so it follows a document read after the
  // header was built.
  labels.panel->onPrint = [panel = panel_](PrintText& print) {
    print.text = PanelText(panel(), QStringLiteral("PanelName"));
  };
  return *labels.project;
}

void ConvReportLayout::AddPageFooter() { ::AddPageFooter(engine_); }

void ConvReportLayout::AddHeading(ReportBand& band, const QString& caption, bool major) {
  const double height = major ? 24 : 18;
  const double top = band.height;
  if (major) band.addShape(QRectF(0, top + 2, width_, height - 4), ButtonFaceColor());
  band.addLabel(QRectF(4, top, width_ - 8, height), TranslateString(caption),
                ReportFont(major ? 12 : 10, true));
  band.height = top + height;
}

double ConvReportLayout::AddValues(ReportBand& band, double left, double top, double columnWidth,
                                   const std::vector<CaptionedValue>& rows) {
  const QFont font = valueFont();
  for (const CaptionedValue& row : rows) {
    band.addLabel(QRectF(left + 8, top, kCaptionWidth - 8, kLine),
                  TranslateString(QLatin1String(row.caption)), font);
    const QRectF value(left + kCaptionWidth, top, columnWidth - kCaptionWidth, kLine);
    // A row without a field becomes an empty label, whose text can come only from `custom`. A
    // custom handler replaces the one chosen by `row.text`, so it has to do any translating
    // itself.
    ReportControl& control = row.field ? band.addField(value, QLatin1String(row.field), font)
                                       : band.addLabel(value, {}, font);
    control.code = row.field && isCode(QLatin1String(row.field));
    control.onPrint = row.custom ? row.custom : ValueHandler(row.text);
    top += kLine;
  }
  // The height is only raised here, so a short column beside a longer one cannot cut the band.
  // Seven rows from 42 end at 42 + 7 * 16 = 154 and need a height of 158; the returned 154 leaves
  // out the margin of 4.
  band.height = std::max(band.height, top + 4);
  return top;
}

void ConvReportLayout::AddColumns(ReportBand& band, const std::vector<ValueColumn>& columns) {
  // `top` is fixed before the loop because AddValues raises the band's height: read inside the
  // loop, it would put the second column below the first. The longest column sets `bottom`.
  const double top = band.height;
  const double columnWidth = width_ / double(columns.size());
  double bottom = top;
  for (size_t i = 0; i < columns.size(); ++i) {
    const double left = double(i) * columnWidth;
    double rowsTop = top;
    if (columns[i].caption) {
      band.addLabel(QRectF(left + 4, top, columnWidth - 4, 18),
                    TranslateString(QLatin1String(columns[i].caption)), ReportFont(10, true));
      rowsTop += 18;
    }
    bottom = std::max(bottom, AddValues(band, left, rowsTop, columnWidth, columns[i].rows));
  }
  band.height = bottom + 4;
}

void ConvReportLayout::AddStartEnd(ReportBand& band, const std::vector<StartEndRow>& rows) {
  // "Start" begins at 170 and "End" at 170 + 120 = 290. The caption line and four rows take 5 * 16
  // = 80, so with the closing 4 such a table makes the band 84 taller.
  const double columnWidth = 120;
  double top = band.height;
  const QFont bold = ReportFont(9, true);
  band.addLabel(QRectF(kCaptionWidth, top, columnWidth, kLine), TranslateString("Start"), bold);
  band.addLabel(QRectF(kCaptionWidth + columnWidth, top, columnWidth, kLine),
                TranslateString("End"), bold);
  top += kLine;
  const QFont font = valueFont();
  for (const StartEndRow& row : rows) {
    band.addLabel(QRectF(8, top, kCaptionWidth - 8, kLine),
                  TranslateString(QLatin1String(row.caption)), font);
    band.addField(QRectF(kCaptionWidth, top, columnWidth, kLine), QLatin1String(row.start), font)
        .onPrint = ValueHandler(row.text);
    band.addField(QRectF(kCaptionWidth + columnWidth, top, columnWidth, kLine),
                  QLatin1String(row.end), font)
        .onPrint = ValueHandler(row.text);
    top += kLine;
  }
  band.height = top + 4;
}

ReportBand& ConvReportLayout::AddPanelBand(const std::vector<ValueBlock>& blocks) {
  ReportBand& panel = engine_.addBand(BandType::Detail, 0);
  panel.dataSet = panel_;
  panelBand_ = &panel;
  AddHeading(panel, QStringLiteral("Panel Data"), true);
  ReportBand* band = &panel;
  for (const ValueBlock& block : blocks) {
    AddHeading(*band, QLatin1String(block.caption), false);
    if (!block.commentField) {
      AddValues(*band, 0, band->height, width_, block.rows);
      continue;
    }
    ReportControl& comment =
        band->addField(QRectF(8, band->height, width_ - 8, 14),
                       QLatin1String(block.commentField), QFont("Liberation Mono", 8));
    comment.wordWrap = true;
    comment.onPrint = CommentBreaks(kCommentLine);
    band->height += 18;
    // What follows a comment goes into a fresh band whose height starts at 0, so headings and
    // values are placed from its top again. A second comment block would hang a further child
    // under this one.
    ReportBand& next = engine_.addBand(BandType::Child, 0);
    band->child = &next;
    band = &next;
  }
  return panel;
}

ReportBand& ConvReportLayout::addSubDetail(double height) {
  // AddPanelBand must have run: the pointer is used just below, and Q_ASSERT checks it in debug
  // builds only.
  Q_ASSERT(panelBand_);
  ReportBand& band = engine_.addBand(BandType::Detail, height);
  panelBand_->subDetails.push_back(&band);
  return band;
}

ReportBand& ConvReportLayout::AddSection(const QStringList& headings, bool newPage,
                                        std::function<bool()> when) {
  ReportBand& band = addSubDetail(0);
  band.newPage = newPage;
  band.beforePrint = std::move(when);
  for (qsizetype i = 0; i < headings.size(); ++i) AddHeading(band, headings[i], i == 0);
  return band;
}

void ConvReportLayout::AddPeripherals(std::function<void()> reached, const char* firstRziCaption,
                                      bool matrix) {
  // The print decision doubles as a hook: it calls `reached`, without testing that it is set, and
  // then returns true, so the section prints for any panel.
  ReportBand& band = AddSection({QStringLiteral("Peripherals")}, true,
                                [reached = std::move(reached)] {
                                  reached();
                                  return true;
                                });
  const auto fields = [&](bool second) {
    const auto f = [second](const char* a, const char* b) { return second ? b : a; };
    std::vector<CaptionedValue> rows = {{"RSI", f("RSI_A", "RSI_B")},
                                        {firstRziCaption, f("RZI1_A", "RZI1_B")},
                                        {"RZI (zone 6 - 10)", f("RZI2_A", "RZI2_B")},
                                        {"RRM (zone 1 - 5)", f("RRM1_A", "RRM1_B")},
                                        {"RRM (zone 6 - 10)", f("RRM2_A", "RRM2_B")},
                                        {"RRM Common", f("RRM4_A", "RRM4_B")}};
    if (matrix) rows.push_back({"RRM Matrix", f("RRM3_A", "RRM3_B")});
    for (CaptionedValue& row : rows) row.text = ValueText::Translated;
    return rows;
  };
  AddColumns(band, {{"Group 1", fields(false)}, {"Group 2", fields(true)}});
}

ReportBand& ConvReportLayout::AddTable(const TableSection& table) {
  ReportBand& lines = addSubDetail(kLine);
  // The lambda keeps the pointer `nested`, not a copy of the text, so the name has to outlive the
  // report, as a string literal does. The rows are looked up when asked for, from the panel row
  // then under the cursor.
  if (table.nested)
    lines.dataSet = [panel = panel_, nested = table.nested] { return NestedRows(panel(), nested); };
  lines.beforePrint = table.when;

  ReportBand& header = engine_.addBand(BandType::Detail, 0);
  header.newPage = table.newPage;
  // The line, heading and closing bands get the same decision, so a table that is left out takes
  // its captions and rule with it.
  header.beforePrint = table.when;
  for (qsizetype i = 0; i < table.headings.size(); ++i)
    AddHeading(header, table.headings[i], i == 0);
  if (!table.groups.empty()) {
    const double top = header.height + 2;
    for (const ReportColumn& group : table.groups)
      header.addLabel(QRectF(group.left, top, group.width, kLine), TranslateString(group.caption),
                      ReportFont(9, true))
          .align = Qt::AlignHCenter | Qt::AlignVCenter;
    header.height = top + kLine;
  }
  std::vector<ReportColumn> captions;
  double left = 0;
  const QFont font = valueFont();
  for (const TableColumn& column : table.columns) {
    captions.push_back({left + 4, column.width - 4, QLatin1String(column.caption)});
    const PrintHandler handler = column.custom ? column.custom : ValueHandler(column.text);
    if (column.fixedText)
      lines.addLabel(QRectF(left + 4, 0, column.width - 4, kLine),
                     TranslateString(QLatin1String(column.fixedText)), font);
    // Several fields share a column as cells of 18 each: in a column that begins at 310, two
    // digits stand at 314 and 332. A single field gets the whole width less the inset of 4.
    const bool sideBySide = column.fields.size() > 1;
    for (qsizetype i = 0; i < column.fields.size(); ++i) {
      const QRectF cell = sideBySide ? QRectF(left + 4 + i * kDigitWidth, 0, kDigitWidth, kLine)
                                     : QRectF(left + 4, 0, column.width - 4, kLine);
      ReportControl& field = lines.addField(cell, column.fields[i], font);
      field.onPrint = handler;
      field.code = isCode(column.fields[i]);
    }
    left += column.width;
  }
  AddColumnHeadings(header, width_, captions);
  lines.header = &header;

  ReportBand& footer = engine_.addBand(BandType::Detail, 10);
  footer.beforePrint = table.when;
  footer.addShape(QRectF(0, 2, width_, 1), Qt::black);
  lines.footer = &footer;
  return lines;
}

TableSection AccountsTable(const char* nested, std::function<bool()> when) {
  // The first seven widths add up to 40 + 70 + 60 + 130 + 130 + 95 + 95 = 620, where the "Account"
  // group ends and "Event" begins over the last 100. A changed column width needs the groups
  // changed with it.
  return {.headings = {"Accounts"},
          .nested = nested,
          .groups = {{0, 620, "Account"}, {620, 100, "Event"}},
          .columns = {{40, "#", {"Number"}},
                      {70, "Format", {"Format"}, ValueText::Format},
                      {60, "Code", {"AccountCode"}},
                      {130, "Phone Number 1", {"PrimaryPhone"}},
                      {130, "Phone Number 2", {"SecondaryPhone"}},
                      {95, "Retry Count", {"RetryCount"}},
                      {95, "Retry Time", {"RetryTime"}},
                      {100, "Restore", {"EventRestore"}, ValueText::Translated}},
          .when = std::move(when)};
}
