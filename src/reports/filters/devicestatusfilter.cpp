/*
 * Shows one check box per condition text and turns their states into a TDeviceStatusFilterChoice.
 * A position means the same condition in kConditions, in fBoxes and in the choice's Boxes, so the
 * three must keep one order. The constructor builds the boxes, Execute() runs the dialog, and
 * Choice() reads the boxes back.
 */
#include "reports/filters/devicestatusfilter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/translation/resstrings.h"

namespace {

constexpr const char* kConditions[] = {"Devices in MONITOR condition",
                                       "Devices in ALARM condition",
                                       "Devices in SUPERVISORY condition",
                                       "Devices in TROUBLE condition",
                                       "Devices in DISABLED condition",
                                       "Devices in conditions other than above",
                                       "Devices in LATCHED OUTPUTS condition",
                                       "Groups in DISABLED condition"};
// A condition added to only one of these two lists stops the build. fBoxes has its own size in the
// class and must change with them, as the constructor indexes kConditions by it.
static_assert(std::size(kConditions) ==
              std::tuple_size_v<decltype(TDeviceStatusFilterChoice::Boxes)>);

QToolButton* glyphButton(QWidget* parent, const char* name, const char* hint,
                         QStyle::StandardPixmap glyph) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(TranslateString(QLatin1String(hint)));
  // The icon comes from the parent's style, so `parent` must not be null.
  button->setIcon(parent->style()->standardIcon(glyph));
  return button;
}

}  // namespace

TFormDeviceStatusFilter::TFormDeviceStatusFilter(QWidget* parent) : TFormBaseFilter(parent) {
  setObjectName(QStringLiteral("FormDeviceStatusFilter"));
  setWindowTitle(TranslateString(QStringLiteral("Select Device Status Filters")));
  fGroupBox1 = new QGroupBox(TranslateString(QStringLiteral(" Status Filter Types ")), this);
  fGroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* boxes = new QVBoxLayout(fGroupBox1);
  for (size_t i = 0; i < fBoxes.size(); ++i) {
    fBoxes[i] = new QCheckBox(TranslateString(QLatin1String(kConditions[i])), fGroupBox1);
    // Names count from 1, as CheckBox(n) does: index 0 is CheckBox1, index 7 is CheckBox8.
    fBoxes[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
    fBoxes[i]->setChecked(true);
    boxes->addWidget(fBoxes[i]);
  }
  clientLayout()->addWidget(fGroupBox1);

  auto* selection = new QHBoxLayout;
  fSelectAll = glyphButton(this, "SelectAllButton", "Select ALL", QStyle::SP_DialogYesButton);
  fSelectNone = glyphButton(this, "SelectNoneButton", "Select NONE", QStyle::SP_DialogNoButton);
  selection->addWidget(fSelectAll);
  selection->addWidget(fSelectNone);
  selection->addStretch();
  clientLayout()->addLayout(selection);
  connect(fSelectAll, &QToolButton::clicked, this, [this] { checkAll(true); });
  connect(fSelectNone, &QToolButton::clicked, this, [this] { checkAll(false); });
}

void TFormDeviceStatusFilter::checkAll(bool checked) {
  // Finds the boxes through the group box, so a check box added anywhere inside it follows the two
  // buttons too, even one that is not in fBoxes.
  for (QCheckBox* box : fGroupBox1->findChildren<QCheckBox*>()) box->setChecked(checked);
}

TDeviceStatusFilterChoice TFormDeviceStatusFilter::Choice() const {
  TDeviceStatusFilterChoice choice;
  for (size_t i = 0; i < fBoxes.size(); ++i) choice.Boxes[i] = fBoxes[i]->isChecked();
  return choice;
}

bool TFormDeviceStatusFilter::Execute(TDeviceStatusFilterChoice& choice) {
  // The incoming `choice` is not loaded into the boxes, and it keeps its value when runModal()
  // answers false.
  if (!runModal()) return false;
  choice = Choice();
  return true;
}
