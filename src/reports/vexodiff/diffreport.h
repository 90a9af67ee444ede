#pragma once

// The difference report of an addressable panel: the configuration read from the panel
// beside the project's, printing only what differs. Made with the expected panel object as
// owner; DiffActualPanel and DiffExpectedPanel are set by its caller.

#include <QString>

#include "reports/frame/reportform.h"
#include "reports/vexodiff/diffdata.h"

class TVexoPanel;

class TFormDiffReportVexoPanel : public ReportForm {
 public:
  explicit TFormDiffReportVexoPanel(TVexoPanel* owner);
  ~TFormDiffReportVexoPanel() override;

  const QString& ProjectName() const { return fProjectName; }
  void SetProjectName(const QString& name);
  // Prepares all the report's data for the panel's files: device documents, comparison walk,
  // user-key documents. Its errors reach the caller.
  const QString& PanelName() const { return fPanelName; }
  void SetPanelName(const QString& name);

  const VexoDiffData& Data() const { return data_; }

 private:
  QString fProjectName;
  QString fPanelName;
  VexoDiffData data_;
};
