#pragma once

// The report launcher of the panel objects: the conventional and the addressable panels'
// report requests, served by the registered report forms through the caller sequence. The
// main window makes one, installs it while it lives, and is the window a report kept on top
// disables meanwhile.

#include "model/panels/base/panelservices.h"
#include "model/panels/vexo/vexoreportlauncher.h"
#include "reports/launch/reportregistry.h"

class QWidget;

class ReportLauncher : public PanelReportLauncher, public VexoReportLauncher {
 public:
  // Registers every report of the program.
  explicit ReportLauncher(QWidget* mainWindow = nullptr);
  ~ReportLauncher() override;

  ReportRegistry& registry() { return registry_; }

  void ShowConvHistoryReport(const ConvHistoryReportRequest& request) override;
  void ShowConvReport(const ConvReportRequest& request) override;

  bool HistoryFilterDialog(THistoryFilterChoice& choice) override;
  bool WalkTestFilterDialog(THistoryFilterChoice& choice) override;
  bool DeviceStatusFilterDialog(TDeviceStatusFilterChoice& choice) override;
  bool SensitivityFilterDialog(TSensitivityFilterChoice& choice) override;
  bool ShowVexoReport(const VexoReportRequest& request) override;

 private:
  QWidget* mainWindow_;
  ReportRegistry registry_;
};
