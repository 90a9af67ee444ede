#pragma once

// The device status filter: eight conditions, any combination, all checked at first, with
// buttons that check and uncheck them all.

#include <array>

#include "model/panels/vexo/vexoreportlauncher.h"
#include "reports/filters/basefilter.h"

class QCheckBox;
class QGroupBox;
class QToolButton;

class TFormDeviceStatusFilter : public TFormBaseFilter {
 public:
  explicit TFormDeviceStatusFilter(QWidget* parent = nullptr);

  QGroupBox* GroupBox1() const { return fGroupBox1; }
  QCheckBox* CheckBox(int n) const { return fBoxes.at(n - 1); }
  QToolButton* SelectAllButton() const { return fSelectAll; }
  QToolButton* SelectNoneButton() const { return fSelectNone; }

  TDeviceStatusFilterChoice Choice() const;
  bool Execute(TDeviceStatusFilterChoice& choice);

 private:
  void checkAll(bool checked);

  QGroupBox* fGroupBox1 = nullptr;
  std::array<QCheckBox*, 8> fBoxes{};
  QToolButton* fSelectAll = nullptr;
  QToolButton* fSelectNone = nullptr;
};
