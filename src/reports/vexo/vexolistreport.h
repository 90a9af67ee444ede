#pragma once

// What the addressable panels' list reports (history, walk test, device status, sensitivity)
// share: one row per record of the panel's data document, fed through the report's
// transformation; the page header with the project, the date, the data file's name, the panel
// version and the report filter; the column headings; a shaded detail line per row; and
// "Page:" with the page number in the header or in a page footer. Texts that hold vocabulary
// words (states, messages, the filter) print translated.

#include <QString>
#include <vector>

#include "reports/frame/reportdatafeed.h"
#include "reports/frame/reportform.h"
#include "reports/frame/reportheader.h"
#include "reports/vexo/filterexpression.h"

class Record;

// One column: its caption, the field it prints, where it stands, and how.
struct VexoListColumn {
  const char* caption;
  const char* field;
  double left;
  double width;
  bool centred = false;
  bool translated = false;
};

class TFormVexoListReport : public ReportForm {
 public:
  const QString& ProjectName() const { return fProjectName; }
  void SetProjectName(const QString& name);
  const QString& PanelVersion() const { return fPanelVersion; }
  void SetPanelVersion(const QString& version);
  // The text that tells the reader which rows the report shows; printed translated.
  void SetFilterText(const QString& text);
  // The rows shown; none given shows every row. Set before the data file or after.
  void SetRowFilter(RowFilter filter);

  // The rows of the data file (those the filter accepts), through the report's
  // transformation; a missing or unreadable file raises and the report shows no rows.
  const QString& DataFileName() const { return feed_.DataFile(); }
  void SetDataFileName(const QString& fileName);
  // The panel the header names; until one is given, the data file's name stands there.
  void SetPanelName(const QString& name);

  // The rows as they print, nullptr before the data file is read.
  Dataset* rows() { return feed_.rowsOrNull(); }

 protected:
  TFormVexoListReport(const QString& title, QPageLayout::Orientation orientation,
                      const QString& transformFile, bool pageNumberInHeader);
  // Adds the column headings and the detail line; the controls of the detail line come back
  // in column order, for print handlers of a report's own.
  std::vector<ReportControl*> addColumns(const std::vector<VexoListColumn>& columns);

  ReportHeader header_;

 private:
  void applyFilter();

  QString fPanelName;

  QString fProjectName;
  QString fPanelVersion;
  ReportDataFeed feed_;
  RowFilter filter_;
};
