#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "diagnostics/devicestatus/devicestatusrows.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TDiagnosticsPage;
class TVexoPanel;

// The Device Faults page of the diagnostics window: every device of the chosen loops with its
// present state, a row per state bit set, the fault and warning counts, a tooltip that explains
// a device and a double click that leads to its history. Each rebuild records a sample per
// listed device in the device status history.
class TDeviceFaultsPage : public QWidget {
 public:
  TDeviceFaultsPage(TDiagnosticsPage& aPage, std::function<bool(int)> aLoopSelected);

  // Rebuilds the list from the panel and records the samples; without a panel the rows stay,
  // nothing is recorded and the counters read 0/0/0. A failure (the history cannot be
  // written) raises after the list is shown. `aUploadedAt` (a day count, "" for none) is when
  // the panel's devices were last uploaded in this run of the program: "Last Update" shows
  // it; without it, when the panel was saved, as long as loop 1 has a device.
  void Refresh_DeviceStatus(TVexoPanel* aPanel, const QString& aUploadedAt = QString());
  // The tooltip of a row as shown (lines broken), "" for a row without a device.
  QString RowTooltip(QTreeWidgetItem* aRow) const;
  // The row's device line, nullptr for none.
  const TDeviceFaultRow* RowData(QTreeWidgetItem* aRow) const;

  // Told the serial number of a double-clicked row's device.
  std::function<void(const QString& aSerial)> OnShowHistory;

  QTreeWidget* List() const { return fList; }
  QLabel* Counters() const { return fCounters; }
  QLabel* LastUpdate() const { return fLastUpdate; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void lvDeviceStatusDblClick();

  TDiagnosticsPage& fPage;
  std::function<bool(int)> fLoopSelected;
  QTreeWidget* fList = nullptr;
  QLabel* fCounters = nullptr;
  QLabel* fLastUpdate = nullptr;
  std::vector<TDeviceFaultRow> fRows;
};
