/*
 * Offers three dirt levels as one radio group and hands the checked button's id to the caller when
 * runModal() answers true.
 */
#include "reports/filters/sensitivityfilter.h"

#include <QButtonGroup>
#include <QGroupBox>

#include "foundation/translation/resstrings.h"

TFormSensitivityFilter::TFormSensitivityFilter(QWidget* parent) : TFormBaseFilter(parent) {
  setObjectName(QStringLiteral("FormSensitivityFilter"));
  setWindowTitle(TranslateString(QStringLiteral("Select Device Filter")));
  fSensitivityFilter = addRadioGroup(
      "SensitivityFilter", " Sensitivity Filter Types ",
      {"All Devices", "Devices >= 20% Dirty", "Devices >= 80% Dirty"}, fItems);
}

TSensitivityFilterChoice TFormSensitivityFilter::Choice() const {
  // With no button checked, checkedId() is -1 and max makes it 0; an id such as 2 passes
  // unchanged.
  return {.SensitivityFilter = std::max(0, fItems->checkedId())};
}

bool TFormSensitivityFilter::Execute(TSensitivityFilterChoice& choice) {
  if (!runModal()) return false;
  choice = Choice();
  return true;
}
