#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <map>

#include "model/properties/propenums.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDiagnosticsPage;
class TrendChart;

// The Device History page of the diagnostics window: every device the panel's device status
// history knows on the chosen loops, and for the chosen device its identity, newest values,
// past states, the internal troubles of a past state, its comment and three charts over time.
class TDeviceHistoryPage : public QWidget {
 public:
  struct Links {
    std::function<bool(int)> loopSelected;  // the Device History loop boxes
    std::function<TAuthority()> userType;   // the user logged on
    std::function<void()> startUpload;      // the diagnostic upload
  };
  enum TChart { chDirty, chQuality, ChCoLife };

  TDeviceHistoryPage(TDiagnosticsPage& aPage, Links aLinks);

  // Rebuilds the device list from the history (the page's show).
  void tbsDeviceHistoryShow();
  // Rebuilds and selects the row remembered by Refresh (none when it no longer exists).
  void Refresh_DeviceHistory();
  // Selects the row of the entry with that serial number; false when it is not listed.
  bool SelectDevice(const QString& aSerial);

  // A column sort of the device list, kept so that the list, rebuilt each time the page is
  // shown, comes back in the order the user chose. Refresh_DeviceHistory forgets it.
  void RememberDevicesSort(int aColumn, bool aAscending);
  // The page became active: sorts the rebuilt device list again by the remembered sort, if any.
  void SortDevicesAgain();

  void btnUpdateClick();
  void btnClearDeviceStatusHistoryClick();
  void btnDeviceHistoryRefreshClick();

  QTreeWidget* Devices() const { return fDevices; }
  QTreeWidget* History() const { return fHistory; }
  QTreeWidget* InternalTroubles() const { return fTroubles; }
  QPlainTextEdit* Comments() const { return fComments; }
  QPlainTextEdit* TroubleDescription() const { return fTroubleDescription; }
  QPushButton* UpdateButton() const { return fUpdate; }
  QPushButton* ClearButton() const { return fClear; }
  TrendChart* Chart(TChart aChart) const { return fCharts.at(aChart); }
  // The value label of that object name (lblDeviceValue, ...); nullptr for none.
  QLabel* Value(const QString& aName) const;

 private:
  void lvDevicesSelectItem(QTreeWidgetItem* aRow);
  void lvDeviceHistorySelectItem();
  void lvInternalTroublebitsSelectItem();
  void SetValue(const char* aName, const QString& aText);

  TDiagnosticsPage& fPage;
  Links fLinks;
  int fRememberedRow = -1;
  struct RememberedSort {
    int column = 0;
    bool ascending = true;
    bool remembered = false;
  } fDevicesSort;
  QTreeWidget* fDevices = nullptr;
  QTreeWidget* fHistory = nullptr;
  QTreeWidget* fTroubles = nullptr;
  QPlainTextEdit* fComments = nullptr;
  QPlainTextEdit* fTroubleDescription = nullptr;
  QPushButton* fUpdate = nullptr;
  QPushButton* fClear = nullptr;
  std::array<TrendChart*, 3> fCharts{};
  std::map<QString, QLabel*> fValues;
};
