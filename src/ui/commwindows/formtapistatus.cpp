/*
 * Mirrors a modem line's progress texts in a label and lets the user end the call. SetTapiDevice
 * ties the line's signal straight to the label, so texts arrive whether or not the window is on
 * view. UpdateDisplay shows the window, while HideDisplay and Cancel hide it and leave the device
 * attached.
 */
#include "ui/commwindows/formtapistatus.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/translation/resstrings.h"
#include "wire/modem/modemline.h"

TFormTapiStatus::TFormTapiStatus(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormTapiStatus"));
  auto* layout = new QVBoxLayout(this);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setMinimumWidth(260);
  layout->addWidget(lblStatus);
  btnCancel = new QPushButton(TranslateString(QStringLiteral("Cancel")), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
  // Cancel ends the call the display follows; with none it only closes the display.
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    if (device_) device_->CancelCall();
    hide();
  });
  showCaption();
}

TFormTapiStatus::~TFormTapiStatus() { QObject::disconnect(progress_); }

void TFormTapiStatus::showCaption() {
  setWindowTitle(TranslateString(answering_ ? QStringLiteral("Answering call")
                                            : QStringLiteral("Dialing")));
}

void TFormTapiStatus::SetTapiDevice(ModemLine* device) {
  // Dropping the old connection first keeps a former line from writing to the label, and a line
  // set twice from being connected twice. Null only detaches.
  QObject::disconnect(progress_);
  device_ = device;
  if (device_)
    progress_ = connect(device_, &ModemLine::progress, lblStatus, &QLabel::setText);
}

void TFormTapiStatus::SetAnswering(bool answering) {
  answering_ = answering;
  showCaption();
}

void TFormTapiStatus::UpdateDisplay() {
  showCaption();
  // The waiting text fills only an empty label on an idle line; a progress text already there is
  // kept.
  if (device_ && device_->state() == ModemLine::State::Idle && lblStatus->text().isEmpty())
    lblStatus->setText(TranslateString(QStringLiteral("Waiting for the modem")));
  show();
}

void TFormTapiStatus::HideDisplay() { hide(); }

void TFormTapiStatus::SetStayOnTop(bool stayOnTop) {
  const bool shown = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
  // Changing the window's flags hides it; a display on view stays on view.
  if (shown) show();
}
