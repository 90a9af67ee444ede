#pragma once

// The activity log (Activity.XML): one line per recorded action, its date, time, user and
// action, rows shaded alternately from button-face at every preparation.

#include <QString>

#include "reports/frame/reportdatafeed.h"
#include "reports/frame/reportform.h"

class TFormReportActivity : public ReportForm {
 public:
  TFormReportActivity();

  // The activity document; reading it fills the rows and starts the shading again. A document
  // that cannot be read fails with an error naming it.
  const QString& FileName() const { return fFileName; }
  void SetFileName(const QString& fileName);

 private:
  mutable ReportDataFeed feed_;
  QString fFileName;
};
