#pragma once

// The waiting window: a small always-on-top note ("Preparing Report . . .") shown while a
// report or a panel is being prepared. It frees itself when closed. While it exists, the
// project tree does not react to selections (see FormWaiting).

#include <QDialog>
#include <QString>

class QLabel;

class TFormWaiting : public QDialog {
 public:
  TFormWaiting();
  ~TFormWaiting() override;

  void SetTitle(const QString& title);
  QString Title() const;

  QLabel* lblTitle;

 protected:
  void showEvent(QShowEvent* event) override;
  // A closed window is no longer the waiting window, even before it is freed.
  void hideEvent(QHideEvent* event) override;
};

// The open waiting window; nullptr while none exists.
TFormWaiting* FormWaiting();

// Shows the waiting window (made when none is open), with `title` when one is given, and lets
// pending events run so that it is drawn before the work starts.
void ShowWaitingForm(const QString& title = {});
// Closes (and so frees) the waiting window when one is open.
void CloseWaitingForm();
