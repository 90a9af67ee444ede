#pragma once

// The history filter: all events, alarm events or trouble events, and optionally only from a
// day on; and the walk-test filter, the same without the choice of events.

#include "model/panels/vexo/vexoreportlauncher.h"
#include "reports/filters/basefilter.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;

class TFormHistoryFilter : public TFormBaseFilter {
 public:
  explicit TFormHistoryFilter(QWidget* parent = nullptr);

  QGroupBox* FilterType() const { return fFilterType; }
  QCheckBox* DateCB() const { return fDateCB; }
  QDateEdit* DateEdit() const { return fDateEdit; }

  // The choice the controls show.
  THistoryFilterChoice Choice() const;
  // Shows the dialog as it stands; on OK writes its choice and answers true.
  bool Execute(THistoryFilterChoice& choice);

 private:
  QGroupBox* fFilterType = nullptr;
  QButtonGroup* fTypes = nullptr;
  QCheckBox* fDateCB = nullptr;
  QDateEdit* fDateEdit = nullptr;
};

class TFormWalkTestFilter : public TFormHistoryFilter {
 public:
  explicit TFormWalkTestFilter(QWidget* parent = nullptr);
};
