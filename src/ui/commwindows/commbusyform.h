#pragma once

// The "Please Wait" box shown while an earlier operation still waits for a reply. It looks
// at the link once a second, logging each look in the Communication Status window, and
// closes by itself (accepted) as soon as the link has no reply handler; Cancel gives up.

#include <QDialog>
#include <QTimer>

#include "comm/session/sessionservices.h"

class QLabel;
class QPushButton;
class TCommStatusForm;

class TBusyForm : public QDialog {
 public:
  explicit TBusyForm(TCommStatusForm* statusForm, QWidget* parent = nullptr);

  TVexoBaseCommunication* CommunicationObject() const { return FCommunicationObject; }
  void SetCommunicationObject(TVexoBaseCommunication* value) { FCommunicationObject = value; }
  // One look at the link, as each tick of the timer takes.
  void Timer1Timer();

  QLabel* lblBusy = nullptr;
  QPushButton* btnCancel = nullptr;
  QTimer Timer1;

 private:
  TCommStatusForm* statusForm_;
  TVexoBaseCommunication* FCommunicationObject = nullptr;
};

// The session's busy wait through the box, modal until the link is free or the user gives up.
class BusyFormWait : public BusyWait {
 public:
  explicit BusyFormWait(TCommStatusForm* statusForm) : statusForm_(statusForm) {}
  bool WaitWhileBusy(TVexoBaseCommunication* aLink) override;

 private:
  TCommStatusForm* statusForm_;
};
