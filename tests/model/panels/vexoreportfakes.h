#pragma once

#include <QStringList>
#include <stdexcept>
#include <vector>

#include "model/panels/vexo/vexoreportlauncher.h"

// The reports library as the panel sees it: each dialog gives its preset answer (or is
// cancelled), each request is recorded and its report "starts" at once.
class RecordingVexoReports : public VexoReportLauncher {
 public:
  RecordingVexoReports() { setVexoReportLauncher(this); }
  ~RecordingVexoReports() override { setVexoReportLauncher(nullptr); }

  bool HistoryFilterDialog(THistoryFilterChoice& choice) override {
    dialogs << "history";
    choice = history;
    return ok;
  }
  bool WalkTestFilterDialog(THistoryFilterChoice& choice) override {
    dialogs << "walk test";
    choice = history;
    return ok;
  }
  bool DeviceStatusFilterDialog(TDeviceStatusFilterChoice& choice) override {
    dialogs << "device status";
    choice = deviceStatus;
    return ok;
  }
  bool SensitivityFilterDialog(TSensitivityFilterChoice& choice) override {
    dialogs << "sensitivity";
    choice = sensitivity;
    return ok;
  }
  bool ShowVexoReport(const VexoReportRequest& request) override {
    requests.push_back(request);
    if (fail) throw std::runtime_error("report failed");
    request.onStartReport();
    return shows;
  }

  bool ok = true;
  bool shows = true;
  bool fail = false;
  THistoryFilterChoice history;
  TDeviceStatusFilterChoice deviceStatus;
  TSensitivityFilterChoice sensitivity;
  QStringList dialogs;
  std::vector<VexoReportRequest> requests;
};
