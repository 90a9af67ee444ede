/*
 * Holds a caller in a nested event loop until a link has no reply handler left or the user gives
 * up. The box polls the link from its own timer, and the dialog result carries the answer back as
 * a bool.
 */
#include "ui/commwindows/commbusyform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "wire/commtext.h"
#include "wire/vexo/vexobasecommunication.h"
#include "ui/commwindows/commstatusform.h"

TBusyForm::TBusyForm(TCommStatusForm* statusForm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      statusForm_(statusForm) {
  setObjectName(QStringLiteral("BusyForm"));
  setWindowTitle(sysText("Please Wait"));
  resize(291, 72);
  lblBusy = new QLabel(sysText("The system is busy. Please wait."), this);
  QFont bold = lblBusy->font();
  bold.setBold(true);
  lblBusy->setFont(bold);
  btnCancel = new QPushButton(sysText("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblBusy);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnCancel);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  Timer1.setInterval(1000);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  // Ticks need a running event loop, so the link can still be set between construction and exec().
  // The first look comes a second later, even when the link is already free.
  Timer1.start();
}

void TBusyForm::Timer1Timer() {
  if (statusForm_) statusForm_->AppendLine(sysText("Busy timer"));
  // With no link set the box never accepts by itself; only a rejection ends it.
  if (FCommunicationObject && !FCommunicationObject->OnDataReady) {
    if (statusForm_) statusForm_->AppendLine(sysText("Busy timer wait complete"));
    Timer1.stop();
    accept();
  }
}

bool BusyFormWait::WaitWhileBusy(TVexoBaseCommunication* aLink) {
  TBusyForm box(statusForm_);
  box.SetCommunicationObject(aLink);
  return box.exec() == QDialog::Accepted;
}
