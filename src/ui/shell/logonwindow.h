#pragma once

#include <QDialog>
#include <QLineEdit>

#include "foundation/types.h"

class TUsers;

// What the logon runs against, whichever window the channel shows: a picture chosen by the
// channel, the user-name and password edits, and whether the last OK logged a user on. The
// window closes with OK (accepted) whether or not the logon succeeded; Cancel or closing the
// window rejects it.
class TLogonWindow : public QDialog {
 public:
  using QDialog::QDialog;

  virtual void setChannel(TChannel channel) = 0;
  virtual QLineEdit* meUserID() const = 0;
  virtual QLineEdit* mePassword() const = 0;
  virtual bool ValidLogon() const = 0;
};

// The name of the session's user: $USER, at most 101 characters; empty when it is not set.
QString SessionUserName();
