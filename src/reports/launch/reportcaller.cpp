/*
 * Makes a report and previews it, with scope guards undoing the waiting window, busy cursor and
 * disabled widget on every way out.
 */
#include "reports/launch/reportcaller.h"

#include <QApplication>
#include <QScopeGuard>
#include <QWidget>

#include "reports/frame/reportform.h"
#include "ui/widgets/waitingform.h"

bool RunReport(const ReportMaker& make, const ReportRunOptions& options) {
  if (options.waitingWindow) ShowWaitingForm();
  // Closes the window even if the maker returns null or throws without having called onStart.
  const auto forgetWaiting = qScopeGuard([&options] {
    if (options.waitingWindow) CloseWaitingForm();
  });
  std::function<void()> onStart;
  if (options.waitingWindow) onStart = [] { CloseWaitingForm(); };
  std::unique_ptr<ReportForm> report;
  {
    if (options.busyCursor) QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lives only in this inner block, so the cursor is restored before the preview opens.
    const auto restoreCursor = qScopeGuard([&options] {
      if (options.busyCursor) QApplication::restoreOverrideCursor();
    });
    report = make(onStart);
  }
  if (!report) return false;
  if (!options.preparedFileName.isEmpty()) report->SavePrepared(options.preparedFileName);
  QWidget* disabled = options.disabledMeanwhile;
  if (disabled) disabled->setEnabled(false);
  // Destroyed before the report is, so the widget is enabled again first.
  const auto enable = qScopeGuard([disabled] {
    if (disabled) disabled->setEnabled(true);
  });
  report->Preview(options.parent, options.onTop);
  return true;
}
