#pragma once

// The releasing report of an addressable panel file: every releasing module (six addresses
// on a loop, each with a fixed role) with its address range, each address's role, device type
// and messages, and under each address the correlation groups it is a member of, with their
// count, delay and reset option. A new page for each loop that has releasing modules.

#include <QString>

#include "reports/frame/reportdatafeed.h"
#include "reports/frame/reportform.h"

class Dataset;
class TVexoPanel;

class TFormReportREL : public ReportForm {
 public:
  TFormReportREL();

  const QString& ProjectName() const { return fProjectName; }
  void SetProjectName(const QString& name);
  // The panel object of the document; set before the file.
  TVexoPanel* ExpectedPanel() const { return fPanel; }
  void SetExpectedPanel(TVexoPanel* panel) { fPanel = panel; }
  const TPanelBase* PanelRead() const override;
  // Reads the panel document through the panel transformation; its errors reach the caller.
  const QString& PanelFileName() const { return fPanelFileName; }
  void SetPanelFileName(const QString& fileName);
  // Whether the document has a releasing module: without one there is nothing to preview.
  bool HasRelDevices() const { return fHasRelDevices; }

 private:
  void buildBands();
  Dataset* panelRows();
  Dataset* loops();
  Dataset* modules();
  Dataset* correlations();
  // Whether a loop's module rows hold a releasing module.
  static bool HasRelModule(Dataset& loopModules);
  bool onRelModule();
  bool printsGroup();
  QString resetOption();

  QString fProjectName;
  QString fPanelFileName;
  TVexoPanel* fPanel = nullptr;
  bool fHasRelDevices = false;
  ReportDataFeed feed_;
  ReportControl* projectLabel_ = nullptr;
};
