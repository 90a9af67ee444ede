/*
 * Shows a frameless dialog that checks a typed name and password against a user list. The
 * constructor builds the parts but draws no picture; setChannel does that, or the first
 * setVisible(true) if no picture exists by then. OK leaves the outcome in fValidLogon before the
 * dialog closes, and the caller reads it through ValidLogon. Hiding the window records its
 * position, which the next showing restores.
 */
#include "ui/shell/logonform.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "foundation/common/prompt.h"
#include "foundation/settings/reginiobj.h"
#include "model/properties/users/users.h"

QString SessionUserName() { return qEnvironmentVariable("USER").left(101); }

namespace {

// The picture of a channel: a band in the channel's colour with its name. Channels without
// a picture of their own keep the design picture.
QPixmap channelPicture(TChannel channel) {
  // These two values stand for a channel without a case below: Vexo_Mavro, for example, reaches
  // the default branch and gets the dark grey band titled "Configuration Utility".
  QColor colour(0x40, 0x40, 0x48);
  QString title = QStringLiteral("Configuration Utility");
  switch (channel) {
    case TChannel::Harnel:
      colour = QColor(0x8b, 0x10, 0x10);
      title = QStringLiteral("Harnel");
      break;
    case TChannel::Mavro:
      colour = QColor(0x10, 0x3a, 0x7a);
      title = QStringLiteral("Mavro");
      break;
    case TChannel::Tarn:
      colour = QColor(0x1f, 0x5f, 0x2f);
      title = QStringLiteral("Tarn");
      break;
    default:
      break;
  }
  QPixmap picture(320, 64);
  picture.fill(colour);
  QPainter painter(&picture);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPointSize(16);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(picture.rect(), Qt::AlignCenter, title);
  return picture;
}

}  // namespace

TFormLogon::TFormLogon(TUsers& users, QWidget* parent)
    : TLogonWindow(parent, Qt::Dialog | Qt::FramelessWindowHint), users_(users) {
  setObjectName(QStringLiteral("FormLogon"));
  fcImageForm = new QLabel(this);
  fcImageForm->setObjectName(QStringLiteral("fcImageForm"));

  meUserID_ = new QLineEdit(this);
  meUserID_->setObjectName(QStringLiteral("meUserID"));
  mePassword_ = new QLineEdit(this);
  mePassword_->setObjectName(QStringLiteral("mePassword"));
  mePassword_->setEchoMode(QLineEdit::Password);

  auto* fields = new QFormLayout;
  // The "&" makes the label a buddy of its edit, so Alt+U moves the focus to the name and Alt+P to
  // the password.
  fields->addRow(QStringLiteral("&User Name"), meUserID_);
  fields->addRow(QStringLiteral("&Password"), mePassword_);

  BitBtnOk = new QPushButton(QStringLiteral("&OK"), this);
  BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
  BitBtnOk->setDefault(true);
  BitBtnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtnOk);
  buttons->addWidget(BitBtnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fcImageForm);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  connect(BitBtnOk, &QPushButton::clicked, this, [this] { BitBtnOkClick(); });
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Filled before the first showing, because showEvent looks at this text to decide where the
  // focus goes.
  const QString lastUser = RegIniObj().LastUser();
  meUserID_->setText(lastUser.isEmpty() ? SessionUserName() : lastUser);
}

void TFormLogon::setChannel(TChannel channel) {
  fChannel = channel;
  fChannelSet = true;
  ShowPicture();
}

// fChannel starts as Harnel, a channel with a picture of its own, so its value alone cannot tell
// that no channel was set; without fChannelSet such a window would show the Harnel band.
void TFormLogon::ShowPicture() {
  // The channels without a picture of their own show the design picture.
  fcImageForm->setPixmap(channelPicture(fChannelSet ? fChannel : TChannel::Vexo_Mavro));
  fPictured = true;
}

void TFormLogon::showEvent(QShowEvent* event) {
  TLogonWindow::showEvent(event);
  // With a name already filled in, only the password is left to type; an empty name keeps Qt's own
  // choice of focus.
  if (!meUserID_->text().isEmpty()) mePassword_->setFocus();
}

void TFormLogon::hideEvent(QHideEvent* event) {
  TLogonWindow::hideEvent(event);
  fPlace = pos();
  fPlaced = true;
}

void TFormLogon::setVisible(bool visible) {
  // Before the window takes its size from its parts.
  if (visible && !fPictured) ShowPicture();
  // Only a hidden window is moved: fPlace dates from the last hiding, so a repeated
  // setVisible(true) on an open window would pull it back from where the user has dragged it
  // since.
  if (visible && fPlaced && !isVisible()) move(fPlace);
  TLogonWindow::setVisible(visible);
}

void TFormLogon::BitBtnOkClick() {
  fValidLogon = users_.Logon(meUserID_->text(), mePassword_->text());
  if (fValidLogon)
    RegIniObj().SetLastUser(meUserID_->text());
  else
    prompt().information(users_.Error());
  // Reached after a refusal too, once the message has been answered, so an accepted result alone
  // does not prove a logon.
  accept();
}
