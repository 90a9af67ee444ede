#pragma once

// The dialer report of an addressable panel file: for every telco account in use, then every
// IP account, the devices, zones, correlation groups and system events whose events the panel
// reports to it, one line per event with its Contact ID code. Portrait; the panel object is
// set first (its database version and NAC circuits decide what is listed), then the project
// name, then the file, which is read through the panel transformation.

#include <QString>
#include <memory>
#include <vector>

#include "reports/frame/reportdatafeed.h"
#include "reports/frame/reportform.h"
#include "reports/vexo/dialerreportlines.h"

class TVexoPanel;

class TFormReportVexoDialer : public ReportForm {
 public:
  TFormReportVexoDialer();

  TVexoPanel* fVexoPanel = nullptr;

  const QString& ProjectName() const { return fProjectName; }
  void SetProjectName(const QString& name);
  // Reads the panel document and the internal-point table (written from the built-in one
  // when missing); their errors reach the caller. The document on disk is not changed.
  const QString& PanelFileName() const { return fPanelFileName; }
  void SetPanelFileName(const QString& fileName);

  const std::vector<DialerReportLine>& Lines() const { return lines_; }

 private:
  void buildBands();
  const DialerReportLine* current() const;
  DialerReportPanel panelFacts();

  QString fProjectName;
  QString fPanelFileName;
  ReportDataFeed feed_;
  std::vector<DialerReportLine> lines_;
  std::unique_ptr<Dataset> lineRows_;  // one row per line, for the bands to walk
  ReportControl* projectLabel_ = nullptr;
};
