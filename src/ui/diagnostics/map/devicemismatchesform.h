#pragma once

// TFormDeviceMismatches: for one loop, the installed devices that the project does not
// configure and the configured devices that the panel did not find, each list with its total.
// A read-only view, filled when shown.

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class TVexoPanel;

class TFormDeviceMismatches : public QDialog {
 public:
  explicit TFormDeviceMismatches(QWidget* parent = nullptr);

  // Set before showing; not owned.
  TVexoPanel* ActualPanel = nullptr;
  TVexoPanel* ExpectedPanel = nullptr;
  int LoopNumber = 0;

  QTableWidget* sgUnconfigured;
  QTableWidget* sgUninstalled;
  QLabel* sbUnconfigured;
  QLabel* sbUninstalled;
  QPushButton* btnOK;
  QPushButton* btnHelp;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillLists();

  bool fFilled = false;
};
