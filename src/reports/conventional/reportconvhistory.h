#pragma once

// The event history last read from a Brell or Korr panel (its .HST document), one line per
// event in the order of the document, rows shaded alternately: a button-face band with white
// text boxes, then a white band with button-face text boxes.

#include <QString>

#include "reports/frame/reportdatafeed.h"
#include "reports/frame/reportform.h"

class TResStrings;

class TFormReportConvHistory : public ReportForm {
 public:
  // `strings`: the translation of the translated columns; the program's when not given.
  explicit TFormReportConvHistory(const TResStrings* strings = nullptr);

  const QString& ProjectName() const { return fProjectName; }
  void SetProjectName(const QString& name);
  // The history document; reading it fills the rows. A document that cannot be read fails
  // with an error naming it.
  const QString& HistoryFileName() const { return fHistoryFileName; }
  void SetHistoryFileName(const QString& fileName);
  const QString& PanelVersion() const { return fPanelVersion; }
  void SetPanelVersion(const QString& version);

  Dataset* ClientDataSetHistory() const { return feed_.rowsOrNull(); }

 private:
  mutable ReportDataFeed feed_;
  QString fProjectName;
  QString fHistoryFileName;
  QString fPanelVersion;
  ReportControl* projectLabel_ = nullptr;
  ReportControl* panelName_ = nullptr;
  ReportControl* panelVersion_ = nullptr;
};
