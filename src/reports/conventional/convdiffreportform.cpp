/*
 * Builds and prints a report of the values that differ between a panel's document and its saved
 * copy. AddBlocks lays out the bands first and registers a Section for each record block;
 * SetPanelFileName then opens both files and gives those sections their record positions, so it
 * has to come after AddBlocks. While printing, the bands' beforePrint handlers fetch the texts of
 * both sides, compare them and decide whether the band appears. The rows of a block share
 * anyPrinted_, which tells the closing band whether to report that nothing differs.
 */
#include "reports/conventional/convdiffreportform.h"

#include <QFileInfo>

#include "documents/transforms/dataset.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "reports/conventional/convpanelrows.h"
#include "reports/conventional/convreportlayout.h"
#include "reports/frame/printhandlers.h"
#include "reports/frame/reportengine.h"
#include "reports/frame/reportheader.h"

namespace {

constexpr double kLine = 16;
constexpr double kRecordLeft = 4, kAttributeLeft = 110, kPanelLeft = 330, kSavedLeft = 525;

// Blanks and control characters at either end go.
QString trimControls(const QString& text) {
  // For " 12" followed by a carriage return, begin stops at 1 and end at 3, which leaves "12".
  // Text made up of such characters alone leaves begin equal to end and gives an empty string.
  const auto blank = [](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7F; };
  qsizetype begin = 0, end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.mid(begin, end - begin);
}

// Plain text gets an empty handler, so the value prints as it was read.
PrintHandler textHandler(DiffText text) {
  switch (text) {
    case DiffText::Translated: return OnTranslate();
    case DiffText::Format: return OnFormatText();
    case DiffText::Plain: break;
  }
  return {};
}

// The record positions of a record section: as many as the longer side has.
std::shared_ptr<const FieldDefs> pairFields() {
  static const auto defs = [] {
    auto fields = std::make_shared<FieldDefs>();
    fields->fields.push_back({QStringLiteral("Position"), FieldType::I4, 0, nullptr});
    return std::shared_ptr<const FieldDefs>(fields);
  }();
  return defs;
}

}  // namespace

// With upper set, "ab " and "AB" count as equal. The savedZ exception works one way: a panel value
// of "3" against a saved "Z" is no difference, but "Z" in the panel against a saved "3" is.
bool FieldDiffers(const QString& panel, const QString& saved, DiffRule rule) {
  QString one = trimControls(panel), two = trimControls(saved);
  if (rule.upper) {
    one = one.toUpper();
    two = two.toUpper();
  }
  if (one == two) return false;
  // Tests the saved text before upper-casing, so a lower-case "z" still counts as a difference
  // even where upper is set.
  return !(rule.savedZ && trimControls(saved) == QLatin1String("Z"));
}

std::vector<DiffRow> AccountDiffRows() {
  return {{"Format", {"Format"}, DiffText::Format},
          {"Account Code", {"AccountCode"}},
          {"Phone Number 1", {"PrimaryPhone"}},
          {"Phone Number 2", {"SecondaryPhone"}},
          {"Retry Count", {"RetryCount"}},
          {"Retry Time", {"RetryTime"}},
          {"Event Restore", {"EventRestore"}, DiffText::Translated}};
}

// Ties a record block to its nested set and to the cursor of the record being printed. The band
// handlers keep plain pointers to a Section, so it is held by unique_ptr and stays in place when
// sections_ grows.
struct ConvDiffReportForm::Section {
  const char* nested;
  std::unique_ptr<Dataset> positions;
  // The position being printed; -1 outside the section's records.
  int position() const { return positions && !positions->eof() ? positions->recNo() : -1; }
};

ConvDiffReportForm::ConvDiffReportForm(const QString& title, const QString& transformFile)
    : ReportForm(title, QPageLayout::Portrait), panel_(transformFile), saved_(transformFile) {
  startReportOnPrepare = false;  // a block's heading starts it
}

ConvDiffReportForm::~ConvDiffReportForm() = default;

void ConvDiffReportForm::SetProjectName(const QString& name) {
  fProjectName = name;
  if (projectName_) projectName_->text = name;
}

// Both feeds are closed before a new file is set, so that one panel's document is not paired with
// another panel's saved copy if opening fails halfway.
void ConvDiffReportForm::SetPanelFileName(const QString& panelName) {
  panel_.Close();
  saved_.Close();
  fPanelFileName = panelName;
  if (panelName_) panelName_->text = QFileInfo(panelName).fileName();
  panel_.SetDataFile(VexoFiles().PanelFileName(panelName));
  saved_.SetDataFile(VexoFiles().OrigPanelFileName(panelName));
  // Takes the longer side: 3 panel records and 5 saved ones give positions 0 to 4, and the last
  // two have no panel record. Positions are made anew for each panel, so none are left over from
  // the one before.
  for (const auto& section : sections_) {
    section->positions = std::make_unique<Dataset>(pairFields());
    const int count = std::max(panelCount(section->nested), [&] {
      Dataset* saved = panelRows(2);
      return saved && !saved->isEmpty()
                 ? saved->record(0).nested(QLatin1String(section->nested)).recordCount()
                 : 0;
    }());
    for (int i = 0; i < count; ++i) section->positions->appendRow({int32_t(i)});
  }
}

Dataset* ConvDiffReportForm::panelRows(int side) const {
  return side == 1 ? panel_.rowsOrNull() : saved_.rowsOrNull();
}

int ConvDiffReportForm::panelCount(const char* nested) const {
  Dataset* panel = panelRows(1);
  if (!panel || panel->isEmpty()) return 0;
  return panel->record(0).nested(QLatin1String(nested)).recordCount();
}

// Without a section the field comes from the single panel row, otherwise from the nested record at
// the current position. An unopened side, an empty one or a position past its end gives an empty
// string, which is then compared like any other value.
QString ConvDiffReportForm::sideText(const Section* section, int side,
                                     const QString& field) const {
  Dataset* rows = panelRows(side);
  if (!rows || rows->isEmpty()) return {};
  if (!section) return rows->record(0).text(field);
  const Dataset& records = rows->record(0).nested(QLatin1String(section->nested));
  const int position = section->position();
  return position >= 0 && position < records.recordCount() ? records.record(position).text(field)
                                                            : QString();
}

void ConvDiffReportForm::AddBlocks(const std::vector<DiffBlock>& blocks) {
  ReportEngine& report = engine();
  ConvHeaderLabels header =
      AddConvHeader(report, BandType::Title, title(), TranslateString(QStringLiteral("Date :")));
  // The labels are kept so that the setters can fill them later; a name set before this point
  // would not reach the page.
  projectName_ = header.project;
  panelName_ = header.panel;
  // This band has no height and prints nothing itself; it carries the blocks as sub-details, in
  // the order they are added.
  ReportBand& master = report.addBand(BandType::Detail, 0);
  for (const DiffBlock& block : blocks) addBlock(master, block);
  AddPageFooter(report);
}

void ConvDiffReportForm::addBlock(ReportBand& master, const DiffBlock& block) {
  ReportEngine& report = engine();
  const double width = report.contentWidth();
  // An empty condition means the block always prints. The function is copied into the handlers
  // because they run long after the block description may be gone.
  const std::function<bool()> holds = [when = block.when] { return !when || when(); };

  ReportBand& heading = report.addBand(BandType::Detail, 0);
  heading.addLabel(QRectF(kRecordLeft, 4, width - 8, 20), TranslateString(QLatin1String(block.caption)),
                   ReportFont(11, true));
  heading.height = 26;
  heading.keepWithNext = true;
  std::vector<ReportColumn> columns;
  if (block.recordCaption)
    columns.push_back({kRecordLeft, kAttributeLeft - kRecordLeft, QLatin1String(block.recordCaption)});
  columns.push_back({kAttributeLeft, kPanelLeft - kAttributeLeft, QStringLiteral("Attribute")});
  columns.push_back({kPanelLeft, kSavedLeft - kPanelLeft, QStringLiteral("Panel Data")});
  columns.push_back({kSavedLeft, width - kSavedLeft, QStringLiteral("Zorvik Data")});
  AddColumnHeadings(heading, width, columns);
  const bool starts = block.startsReport;

  const QFont font = ReportFont(9);
  Section* section = nullptr;
  ReportBand* owner = &heading;  // the band whose sub-details are the block's rows
  if (block.nested) {
    sections_.push_back(std::make_unique<Section>(Section{block.nested, nullptr}));
    section = sections_.back().get();
    // The condition is asked before StartReport fires, so the start handler cannot change the
    // answer for this heading.
    heading.beforePrint = [this, holds, starts] {
      const bool print = holds();
      if (starts) StartReport();
      return print;
    };
    ReportBand& record = report.addBand(BandType::Detail, kLine);
    // The set is looked up at print time, because SetPanelFileName replaces it for each panel.
    record.dataSet = [section] { return section->positions.get(); };
    record.header = &heading;
    // A record's name owns the rows below it: it never ends a page without them.
    record.keepWithNext = true;
    ReportControl* name =
        &record.addLabel(QRectF(kRecordLeft, 0, kAttributeLeft - kRecordLeft, kLine), {}, font);
    name->onPrint = textHandler(block.recordText);
    const QString field = QLatin1String(block.recordField);
    const char* nested = block.nested;
    // Clears anyPrinted_ for each record, so the line about no differences is decided record by
    // record and not for the whole section.
    record.beforePrint = [this, holds, section, name, field, nested] {
      anyPrinted_ = false;
      // A record only the saved copy has is named by it.
      const int side = section->position() < panelCount(nested) ? 1 : 2;
      name->text = sideText(section, side, field);
      return holds();
    };
    master.subDetails.push_back(&record);
    owner = &record;
  } else {
    heading.beforePrint = [this, holds, starts] {
      anyPrinted_ = false;
      const bool print = holds();
      if (starts) StartReport();
      return print;
    };
    // Here the heading itself is the detail band and owns the rows; in a record section it is the
    // header of the record band instead.
    master.subDetails.push_back(&heading);
    if (block.fixedRecord) {
      ReportBand& line = report.addBand(BandType::Detail, kLine);
      line.addLabel(QRectF(kRecordLeft, 0, kAttributeLeft - kRecordLeft, kLine),
                    TranslateString(QLatin1String(block.fixedRecord)), font);
      line.beforePrint = holds;
      line.keepWithNext = true;
      heading.subDetails.push_back(&line);
    }
  }

  for (const DiffRow& row : block.rows) {
    ReportBand& band = report.addBand(BandType::Detail, kLine);
    band.addLabel(QRectF(kAttributeLeft, 0, kPanelLeft - kAttributeLeft - 4, kLine),
                  TranslateString(QLatin1String(row.caption)), font);
    ReportControl* values[2] = {
        &band.addLabel(QRectF(kPanelLeft, 0, kSavedLeft - kPanelLeft - 4, kLine), {}, font),
        &band.addLabel(QRectF(kSavedLeft, 0, width - kSavedLeft, kLine), {}, font)};
    for (ReportControl* value : values) value->onPrint = textHandler(row.text);
    // Compares the raw texts of both sides; translation or formatting is left to the onPrint
    // handlers. The row and its rule are captured by value, as the handler outlives this loop.
    band.beforePrint = [this, holds, row, section, values, rule = block.rule] {
      if (!holds() || (row.when && !row.when())) return false;
      QStringList texts[2];
      bool differs = false;
      for (const QString& field : row.fields) {
        texts[0] << sideText(section, 1, field);
        texts[1] << sideText(section, 2, field);
        // The texts of later fields are still collected once a difference is found, since the row
        // prints them all: 1, 2 against 1, 3 appears as "1-2" and "1-3".
        differs = differs || FieldDiffers(texts[0].last(), texts[1].last(), rule);
      }
      if (!differs) return false;
      values[0]->text = texts[0].join(u'-');
      values[1]->text = texts[1].join(u'-');
      anyPrinted_ = true;
      return true;
    };
    owner->subDetails.push_back(&band);
  }
  // This band has to follow the rows in subDetails, because anyPrinted_ is final only after they
  // have all been tried.
  ReportBand& none = report.addBand(BandType::Detail, kLine);
  none.addLabel(QRectF(kAttributeLeft, 0, width - kAttributeLeft, kLine),
                TranslateString(QStringLiteral("There are no differences")), font);
  none.beforePrint = [this, holds] { return holds() && !anyPrinted_; };
  owner->subDetails.push_back(&none);
  ReportBand& spacer = report.addBand(BandType::Detail, 10);
  spacer.beforePrint = holds;
  owner->subDetails.push_back(&spacer);
}
