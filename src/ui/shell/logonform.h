#pragma once

#include <QLabel>
#include <QPushButton>

#include "ui/shell/logonwindow.h"

// The logon window of the conventional channels: a frameless window with the channel's
// picture, the user name preset with the last name that logged on (else the session's user)
// and a masked password. OK checks the two texts against the user list, remembers the name
// as typed when they match, shows the list's reason when they do not, and closes with OK in
// both cases.
class TFormLogon : public TLogonWindow {
 public:
  explicit TFormLogon(TUsers& users, QWidget* parent = nullptr);

  // Shows the channel's picture.
  void setChannel(TChannel channel) override;
  TChannel Channel() const { return fChannel; }
  QLineEdit* meUserID() const override { return meUserID_; }
  QLineEdit* mePassword() const override { return mePassword_; }
  bool ValidLogon() const override { return fValidLogon; }

 protected:
  // Draws the picture of the channel set, or the design picture before any is. The picture is
  // drawn once, when the channel is set or else when the window is first shown: drawing one
  // only to draw the channel's over it costs the start a font load.
  virtual void ShowPicture();
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 public:
  // Shown again after a refused logon, the window opens where it was, not where a
  // borderless window without a position lands (the screen's corner).
  void setVisible(bool visible) override;

 protected:
  TUsers& users_;
  TChannel fChannel = TChannel::Harnel;
  bool fChannelSet = false;
  bool fPictured = false;
  bool fValidLogon = false;
  QLabel* fcImageForm = nullptr;
  QLineEdit* meUserID_ = nullptr;
  QLineEdit* mePassword_ = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 private:
  void BitBtnOkClick();

  QPoint fPlace;
  bool fPlaced = false;
};
