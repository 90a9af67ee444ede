#pragma once

// The telephony status display: a small window that follows a modem call, dialled or
// answered, step by step as its modem line reports them, with Cancel to end the call.

#include <QDialog>
#include <QMetaObject>

#include "wire/modem/modemstatusdisplay.h"

class QLabel;
class QPushButton;

class TFormTapiStatus : public QDialog, public ModemStatusDisplay {
 public:
  explicit TFormTapiStatus(QWidget* parent = nullptr);
  ~TFormTapiStatus() override;

  void SetTapiDevice(ModemLine* device) override;
  void SetAnswering(bool answering) override;
  void UpdateDisplay() override;
  void HideDisplay() override;
  void SetStayOnTop(bool stayOnTop) override;

  ModemLine* TapiDevice() const { return device_; }
  bool Answering() const { return answering_; }

  QLabel* lblStatus = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void showCaption();

  ModemLine* device_ = nullptr;
  bool answering_ = false;
  QMetaObject::Connection progress_;
};
