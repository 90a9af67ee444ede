#include "ui/commwindows/formcommunication.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

#include "comm/conventional/communication.h"
#include "comm/conventional/convcommlog.h"
#include "foundation/common/prompt.h"
#include "ui/widgets/exceptiontext.h"

TFormCommunication::TFormCommunication(TCommunication* link, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      MemoComm(new QPlainTextEdit(this)),
      btnHangUp(new QPushButton(tr("Hang Up"), this)),
      btnExit(new QPushButton(tr("Exit"), this)),
      StatusBar(new QStatusBar(this)),
      link_(link) {
  setWindowTitle(tr("Communication"));
  setFixedSize(635, 428);
  MemoComm->setGeometry(32, 32, 425, 345);
  MemoComm->setReadOnly(true);
  MemoComm->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoComm->setMaximumBlockCount(kConvCommLogMaxLines);
  QFont font = MemoComm->font();
  font.setBold(true);
  MemoComm->setFont(font);
  btnHangUp->setGeometry(472, 32, 137, 33);
  btnExit->setGeometry(472, 80, 137, 33);
  StatusBar->setGeometry(0, 428 - 30, 635, 30);
  StatusBar->setSizeGripEnabled(false);
  connect(btnHangUp, &QPushButton::clicked, this, &TFormCommunication::btnHangUpClick);
  connect(btnExit, &QPushButton::clicked, this, &TFormCommunication::btnExitClick);
}

TFormCommunication::~TFormCommunication() {
  // The link outlives the window: it must not call into a window that is gone.
  if (link_ && handlersInstalled_) {
    link_->OnInfo = nullptr;
    link_->OnError = nullptr;
    link_->OnPacket = nullptr;
  }
}

void TFormCommunication::SetPanel(ConvLinkPanel* panel) {
  fPanel = panel;
  if (link_) link_->Panel = panel;
}

void TFormCommunication::SetCommand(quint8 command) {
  if (link_) link_->SetCommand(command);
}

void TFormCommunication::Dial() {
  MemoComm->clear();
  fFailureShown = false;
  if (fPanel && link_) link_->Dial();
}

void TFormCommunication::AddLine(const QString& line) {
  // The memo drops its first line once it holds more than the maximum.
  MemoComm->appendPlainText(line);
}

void TFormCommunication::showEvent(QShowEvent* event) {
  Closed = false;
  installHandlers();
  QWidget::showEvent(event);
}

void TFormCommunication::installHandlers() {
  if (!link_) return;
  handlersInstalled_ = true;
  link_->OnInfo = [this](QObject*, const QString& info) { AddLine(info); };
  link_->OnPacket = [this](QObject*, const QByteArray& packet, bool incoming) {
    for (const QString& line : ConvPacketLogLines(packet, incoming)) AddLine(line);
  };
  link_->OnError = [this](QObject*, int, const QString& message, bool popUp) {
    // One failed operation shows one box: what else went wrong with it goes to the log.
    if (popUp && !fFailureShown) {
      fFailureShown = true;
      prompt().information(message);
    } else {
      AddLine(message);
    }
  };
}

void TFormCommunication::btnHangUpClick() {
  if (OnHangUp)
    OnHangUp();
  else
    HangUp();
}

void TFormCommunication::HangUp() {
  if (!link_) return;
  // A failure while hanging up must not keep the user from leaving the call.
  try {
    if (fPanel) fPanel->EnableUpdate(true);
    // Over a modem the link hangs the call up once the panel has answered the terminate
    // request, or after a short wait without an answer.
    link_->TerminateAndHangUp();
    if (!link_->DirectMode() && OnModemLightOff) OnModemLightOff();
  } catch (const std::exception& error) {
    AddLine(QStringLiteral("Hang Up failed: ") + ExceptionText(error));
  } catch (...) {
    AddLine(QStringLiteral("Hang Up failed"));
  }
}

void TFormCommunication::btnExitClick() {
  hide();
  Closed = true;
}
