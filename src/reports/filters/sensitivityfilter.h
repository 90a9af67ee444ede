#pragma once

// The sensitivity filter: all devices, devices 20 % dirty or more, or 80 % dirty or more.

#include "model/panels/vexo/vexoreportlauncher.h"
#include "reports/filters/basefilter.h"

class QButtonGroup;
class QGroupBox;

class TFormSensitivityFilter : public TFormBaseFilter {
 public:
  explicit TFormSensitivityFilter(QWidget* parent = nullptr);

  QGroupBox* SensitivityFilter() const { return fSensitivityFilter; }

  TSensitivityFilterChoice Choice() const;
  bool Execute(TSensitivityFilterChoice& choice);

 private:
  QGroupBox* fSensitivityFilter = nullptr;
  QButtonGroup* fItems = nullptr;
};
