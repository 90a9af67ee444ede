#include "reports/launch/reportlauncher.h"

#include <QApplication>
#include <QScopeGuard>

#include "foundation/quenbyerror.h"
#include "reports/frame/reportform.h"
#include "reports/launch/reportcaller.h"

namespace {

template <typename Choice>
bool runDialog(const std::function<bool(Choice&)>& dialog, const char* name, Choice& choice) {
  if (!dialog)
    throw QuenbyError(
        QStringLiteral("No report filter dialog is registered for %1").arg(QLatin1String(name)));
  return dialog(choice);
}

// The caller's start event, then the sequence's own.
std::function<void()> both(std::function<void()> first, std::function<void()> second) {
  if (!second) return first;
  if (!first) return second;
  return [first = std::move(first), second = std::move(second)] {
    first();
    second();
  };
}

}  // namespace

ReportLauncher::ReportLauncher(QWidget* mainWindow) : mainWindow_(mainWindow) {
  RegisterReports(registry_);
}

ReportLauncher::~ReportLauncher() = default;

void ReportLauncher::ShowConvHistoryReport(const ConvHistoryReportRequest& request) {
  const ConvHistoryReportMaker& maker = registry_.convHistory();
  // The panel shows and forgets its own waiting window.
  RunReport([&](std::function<void()>) { return maker(request); },
            {.waitingWindow = false, .parent = mainWindow_});
}

void ReportLauncher::ShowConvReport(const ConvReportRequest& request) {
  const ConvReportMaker& maker = registry_.conv(request.kind);
  const bool difference = request.kind == ConvReportKind::BrellPanelDiff ||
                          request.kind == ConvReportKind::KorrPanelDiff;
  if (!difference) {
    RunReport([&](std::function<void()>) { return maker(request); },
              {.waitingWindow = false, .parent = mainWindow_});
    return;
  }
  // A difference report is prepared and its pages kept in the project folder, then built
  // again for the preview, all under the busy cursor: the panel's shell has no cursor of its
  // own, so it is restored here on every way out. The first build's start closes the panel's
  // waiting window.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool busy = true;
  const auto restoreCursor = qScopeGuard([&busy] {
    if (busy) QApplication::restoreOverrideCursor();
  });
  if (std::unique_ptr<ReportForm> prepared = maker(request))
    prepared->SavePrepared(request.preparedFileName);
  ConvReportRequest again = request;
  again.onStartReport = nullptr;
  RunReport(
      [&](std::function<void()>) {
        std::unique_ptr<ReportForm> report = maker(again);
        QApplication::restoreOverrideCursor();
        busy = false;
        return report;
      },
      {.waitingWindow = false, .parent = mainWindow_});
}

bool ReportLauncher::HistoryFilterDialog(THistoryFilterChoice& choice) {
  return runDialog(registry_.historyFilter, "History", choice);
}

bool ReportLauncher::WalkTestFilterDialog(THistoryFilterChoice& choice) {
  return runDialog(registry_.walkTestFilter, "WalkTest", choice);
}

bool ReportLauncher::DeviceStatusFilterDialog(TDeviceStatusFilterChoice& choice) {
  return runDialog(registry_.deviceStatusFilter, "DeviceStatus", choice);
}

bool ReportLauncher::SensitivityFilterDialog(TSensitivityFilterChoice& choice) {
  return runDialog(registry_.sensitivityFilter, "Sensitivity", choice);
}

bool ReportLauncher::ShowVexoReport(const VexoReportRequest& request) {
  const VexoReportMaker& maker = registry_.vexo(request.kind);
  ReportRunOptions options{.waitingWindow = false, .parent = mainWindow_};
  // The validation and difference reports' entry points show no waiting window: it is
  // shown here. The validation report stays on top of the disabled main window; the
  // difference report is made under the busy cursor.
  if (request.kind == VexoReportKind::ProjectValidation) {
    options.waitingWindow = true;
    options.onTop = true;
    options.disabledMeanwhile = mainWindow_;
  } else if (request.kind == VexoReportKind::PanelDiff) {
    options.waitingWindow = true;
    options.busyCursor = true;
  }
  return RunReport(
      [&](std::function<void()> onStart) {
        VexoReportRequest given = request;
        given.onStartReport = both(request.onStartReport, std::move(onStart));
        return maker(given);
      },
      options);
}
