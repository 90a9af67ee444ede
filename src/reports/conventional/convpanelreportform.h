#pragma once

// What the configuration reports of both conventional families share: the project name shown
// in the page header, and the panel document read through the family's panel transformation.

#include <QString>

#include "reports/frame/reportdatafeed.h"
#include "reports/frame/reportform.h"

class ConvPanelReportForm : public ReportForm {
 public:
  const QString& ProjectName() const { return fProjectName; }
  void SetProjectName(const QString& name);
  // The panel document; reading it through the panel transformation fills the rows. A
  // document or transformation that cannot be read fails with an error naming it.
  const QString& PanelFileName() const { return fPanelFileName; }
  void SetPanelFileName(const QString& fileName);

 protected:
  ConvPanelReportForm(const QString& title, const QString& transformFile);
  // The panel dataset: one row for the document's root; nullptr until a document is read.
  Dataset* panelRows() const { return feed_.rowsOrNull(); }

  // The label after "Project :", made with the page header.
  ReportControl* projectName_ = nullptr;

 private:
  mutable ReportDataFeed feed_;
  QString fProjectName;
  QString fPanelFileName;
};
