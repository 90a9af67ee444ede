/*
 * Lets the user pick a whole-number speed on a slider from 1 to 10 and reports it through the
 * dialog result. A caller sets the current value with SetSpeed, runs the dialog and reads Speed
 * only when it was accepted, since the slider keeps its moved position after Cancel too.
 */
#include "ui/shell/training/trainingspeedform.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "foundation/translation/resstrings.h"
#include "ui/shell/dialogparts.h"

TFormTrainingSpeed::TFormTrainingSpeed(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormTrainingSpeed"));
  setWindowTitle(TranslateString(QStringLiteral("Speed")));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(TranslateString(QStringLiteral("Speed")), this), 0, 0, 1, 3);
  layout->addWidget(new QLabel(TranslateString(QStringLiteral("Slow")), this), 1, 0);
  TrackBar1 = new QSlider(Qt::Horizontal, this);
  TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
  TrackBar1->setRange(1, 10);
  // The page step exceeds the span of 9, so one page movement reaches an end of the range.
  TrackBar1->setPageStep(10);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  layout->addWidget(TrackBar1, 1, 1);
  layout->addWidget(new QLabel(TranslateString(QStringLiteral("Fast")), this), 1, 2);
  QPushButton* close = DialogButton(this, "btnClose", "&Close");
  QPushButton* cancel = DialogButton(this, "btnCancel", "Cancel");
  cancel->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(close, 2, 1, Qt::AlignRight);
  layout->addWidget(cancel, 2, 2);
}

int TFormTrainingSpeed::Speed() const { return TrackBar1->value(); }
// QSlider clamps to its range: 0 becomes 1 and 15 becomes 10.
void TFormTrainingSpeed::SetSpeed(int speed) { TrackBar1->setValue(speed); }
