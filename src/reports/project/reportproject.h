#pragma once

// The open project's tree: the project's details, then each named region with its details,
// each named site with its details, and under every site the panels it holds. Stand-alone
// sites (the unnamed region's named sites) print like sites; a region's own panels (its
// unnamed site) and the stand-alone panels (the unnamed region's unnamed site) print under
// their panel headings.

#include <QString>

#include "reports/frame/reportdatafeed.h"
#include "reports/frame/reportform.h"

class TFormReportProject : public ReportForm {
 public:
  TFormReportProject();

  // The project document (Project.XML); reading it fills the rows. A document that cannot
  // be read fails with an error naming it.
  const QString& FileName() const { return fFileName; }
  void SetFileName(const QString& fileName);

  Dataset* ClientDataSetProject() const { return feed_.rowsOrNull(); }

 private:
  Dataset* regions() const;
  Dataset* sites() const;
  Dataset* panels() const;

  mutable ReportDataFeed feed_;
  QString fFileName;
};
