#pragma once

// What the difference reports of both conventional families share: the panel document ("1",
// "Panel Data") and the copy saved before the last read from the panel ("2", "Zorvik Data"),
// read through the family's panel transformation, printed block by block. A block prints its
// heading; in record sections a line per record; a row per attribute whose values differ
// under the block's comparison; "There are no differences" when no row printed; a spacer.
//
// Records pair by position: the i-th record of the panel document with the i-th of the saved
// copy. A record that only one side has is compared with an empty record, so that a zone the
// read added, and one it dropped, both show (the saved copy's surplus with empty "Panel Data").

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "reports/frame/reportdatafeed.h"
#include "reports/frame/reportform.h"

// How two values are made comparable: both trimmed of blanks and control characters at either
// end, upper-cased where `upper`; with `savedZ` a saved value that is "Z" once trimmed never
// counts as a difference (the digit new panels carry in unset 4/2 codes).
struct DiffRule {
  bool upper = false;
  bool savedZ = false;
};
bool FieldDiffers(const QString& panel, const QString& saved, DiffRule rule);

// How both columns of a row print.
enum class DiffText { Plain, Translated, Format };

struct DiffRow {
  const char* caption;
  // One field, or several that count as one row: it prints when any differs, their values
  // side by side joined by "-" (the coder digits, as the configuration report prints them).
  QStringList fields;
  DiffText text = DiffText::Plain;
  std::function<bool()> when{};  // a further condition of the row
};

struct DiffBlock {
  const char* caption;
  DiffRule rule;
  std::vector<DiffRow> rows;
  // Record sections: the nested set of the panel row compared record by record, the record
  // column's caption and the field that names the record.
  const char* nested = nullptr;
  const char* recordCaption = nullptr;
  const char* recordField = nullptr;
  DiffText recordText = DiffText::Plain;
  // A block of the panel row with one fixed record line.
  const char* fixedRecord = nullptr;
  std::function<bool()> when{};  // the block's condition; always when empty
  bool startsReport = false;     // its heading fires OnStartReport, once it decided to print
};

// The rows of a dialer account, the same in both families.
std::vector<DiffRow> AccountDiffRows();

class ConvDiffReportForm : public ReportForm {
 public:
  ~ConvDiffReportForm() override;

  const QString& ProjectName() const { return fProjectName; }
  void SetProjectName(const QString& name);
  // The panel's name: opens its document (.XML) and its saved copy (.ORG) in the project
  // folder. Either that cannot be read fails with an error naming it.
  const QString& PanelFileName() const { return fPanelFileName; }
  void SetPanelFileName(const QString& panelName);

 protected:
  ConvDiffReportForm(const QString& title, const QString& transformFile);
  // The title band, the blocks in print order, and the page footer.
  void AddBlocks(const std::vector<DiffBlock>& blocks);
  // The panel document's rows (side 1) and the saved copy's (side 2); nullptr until opened.
  Dataset* panelRows(int side) const;
  // The number of records of a nested set of the panel document.
  int panelCount(const char* nested) const;

 private:
  struct Section;
  void addBlock(ReportBand& master, const DiffBlock& block);
  QString sideText(const Section* section, int side, const QString& field) const;

  mutable ReportDataFeed panel_;
  mutable ReportDataFeed saved_;
  QString fProjectName;
  QString fPanelFileName;
  ReportControl* projectName_ = nullptr;
  ReportControl* panelName_ = nullptr;
  std::vector<std::unique_ptr<Section>> sections_;
  bool anyPrinted_ = false;  // a row of the block being printed has printed
};
