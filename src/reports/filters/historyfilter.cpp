/*
 * Collects an event type and an optional start day into a THistoryFilterChoice. The walk-test form
 * reuses all of it: the base constructor builds the controls first, then the derived one renames
 * the form and hides the type group.
 */
#include "reports/filters/historyfilter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QVBoxLayout>

#include "foundation/translation/resstrings.h"

TFormHistoryFilter::TFormHistoryFilter(QWidget* parent) : TFormBaseFilter(parent) {
  setObjectName(QStringLiteral("FormHistoryFilter"));
  fFilterType = addRadioGroup("FilterType", " History Filter Types ",
                              {"All Events", "All Alarms", "All Troubles"}, fTypes);

  fDateCB = new QCheckBox(TranslateString(QStringLiteral("From Date")), this);
  fDateCB->setObjectName(QStringLiteral("DateCB"));
  clientLayout()->addWidget(fDateCB);
  // The day the picker shows until the user changes it.
  fDateEdit = new QDateEdit(QDate(2007, 4, 17), this);
  fDateEdit->setObjectName(QStringLiteral("DateEdit"));
  fDateEdit->setCalendarPopup(true);
  clientLayout()->addWidget(fDateEdit);
}

THistoryFilterChoice TFormHistoryFilter::Choice() const {
  // checkedId() is -1 when no button is checked, which max turns into 0. Date is filled in even
  // when the box is unchecked, so FromDate decides whether it counts.
  return {.FilterType = std::max(0, fTypes->checkedId()),
          .FromDate = fDateCB->isChecked(),
          .Date = fDateEdit->date()};
}

bool TFormHistoryFilter::Execute(THistoryFilterChoice& choice) {
  if (!runModal()) return false;
  choice = Choice();
  return true;
}

TFormWalkTestFilter::TFormWalkTestFilter(QWidget* parent) : TFormHistoryFilter(parent) {
  setObjectName(QStringLiteral("FormWalkTestFilter"));
  setWindowTitle(TranslateString(QStringLiteral("Select Walk Test Filter")));
  FilterType()->setTitle(TranslateString(QStringLiteral(" Walk Test Filter Types ")));
  // Hidden, not removed: Choice() still reads this group's buttons for FilterType.
  FilterType()->hide();
}
