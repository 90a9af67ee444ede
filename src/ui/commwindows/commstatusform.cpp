#include "ui/commwindows/commstatusform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

#include "wire/commtext.h"
#include "wire/vexo/vexobasecommunication.h"
#include "foundation/common/prompt.h"

namespace {

std::unique_ptr<TCommStatusForm> gCommStatusForm;

QString cancelQuestion() { return sysText("Are you sure that you want to disconnect?"); }

// The link says this each time it sends a request again.
const char* const kRetransmitting = "Retransmitting . . .";

QTextCharFormat emphasis(const QColor& colour) {
  QTextCharFormat format;
  format.setFontWeight(QFont::Bold);
  format.setFontPointSize(12);
  format.setForeground(colour);
  return format;
}

}  // namespace

TCommStatusForm* GetCommStatusForm() {
  if (!gCommStatusForm) gCommStatusForm = std::make_unique<TCommStatusForm>();
  return gCommStatusForm.get();
}

void FreeCommStatusForm() { gCommStatusForm.reset(); }

TCommStatusForm::TCommStatusForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("CommStatusForm"));
  setWindowTitle(sysText("Communication Status"));
  resize(438, 297);

  EventLog = new QTextEdit(this);
  EventLog->setObjectName(QStringLiteral("EventLog"));
  EventLog->setReadOnly(true);
  EventLog->setLineWrapMode(QTextEdit::NoWrap);
  EventLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  EventLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont logFont(QStringLiteral("Arial"));
  logFont.setPixelSize(13);
  EventLog->setFont(logFont);

  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->hide();
  lblErrorCnt = new QLabel(sysText("Error Count:"), this);
  lblErrorCount = new QLabel(QStringLiteral("0"), this);
  lblErrorCnt->hide();
  lblErrorCount->hide();
  lblRetryCnt = new QLabel(sysText("Retry Count:"), this);
  lblRetryCount = new QLabel(QStringLiteral("0"), this);
  QFont bold(QStringLiteral("Arial"));
  bold.setBold(true);
  btbnMulti = new QPushButton(this);
  btbnMulti->setObjectName(QStringLiteral("btbnMulti"));
  btbnMulti->setFont(bold);
  btbnMulti->setFixedSize(91, 33);
  btnSaveFile = new QPushButton(sysText("&Save as"), this);
  btnSaveFile->setObjectName(QStringLiteral("btnSaveFile"));
  btnSaveFile->setFont(bold);
  btnSaveFile->setFixedSize(97, 33);
  setMultiButton(true);

  auto* counts = new QHBoxLayout;
  counts->setSpacing(10);
  for (QLabel* label : {lblErrorCnt, lblErrorCount, lblRetryCnt, lblRetryCount})
    counts->addWidget(label);
  counts->addStretch();
  counts->addWidget(btnSaveFile);
  counts->addWidget(btbnMulti);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->addWidget(EventLog, 1);
  layout->addWidget(ProgressBar);
  layout->addLayout(counts);

  connect(btbnMulti, &QPushButton::clicked, this, [this] {
    if (cancelMode_)
      btbnMultiClickCancel();
    else
      close();
  });
  connect(btnSaveFile, &QPushButton::clicked, this, [this] { btnSaveFileClick(); });
  chooseLogFile = [this] {
    return QFileDialog::getSaveFileName(this, {}, {}, QStringLiteral("*.txt"));
  };
}

void TCommStatusForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  raise();
}

void TCommStatusForm::StartLog() {
  FBlockMsg = false;
  EventLog->clear();
  EventLog->setFocus();
  FErrorCount = 0;
  FRetryCount = 0;
  lblErrorCount->setText(QStringLiteral("0"));
  lblRetryCount->setText(QStringLiteral("0"));
  setWindowTitle(sysText("Communication Status"));
  lblErrorCnt->setText(sysText("Error Count:"));
  lblRetryCnt->setText(sysText("Retry Count:"));
  btnSaveFile->setText(sysText("&Save as"));
  AssignCallbacks(nullptr, false);
  SetDefaults();
  setMultiButton(true);
  btnSaveFile->setEnabled(false);
}

void TCommStatusForm::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  if (session_) session_->StatusWindowClosed();
}

void TCommStatusForm::ShowStatusForm(bool ShowIt) {
  if (!ShowIt) {
    hide();
    return;
  }
  // An operation starts: a window out of view starts its log afresh. Shown again later (after
  // a window that covered it, at the operation's end) it keeps the log it has until then.
  if (!isVisible()) {
    StartLog();
    // Shown for an operation started in a window that holds the program (the diagnostics
    // window's refresh), it holds the program in turn: otherwise that window's modality leaves
    // its Cancel, its Close and the boxes it owns dead under a window manager.
    QWidget* modal = QApplication::activeModalWidget();
    setWindowModality(modal && modal != this ? Qt::ApplicationModal : Qt::NonModal);
    show();
  }
  raise();
}

void TCommStatusForm::AssignCallbacks(TVexoBaseCommunication* aLink, bool AssignToNil) {
  TVexoBaseCommunication* link = aLink ? aLink : (session_ ? session_->CurrentLink() : nullptr);
  if (!link) return;
  if (AssignToNil) {
    link->OnInfo = nullptr;
    link->OnError = nullptr;
    attached_ = nullptr;
    return;
  }
  link->OnInfo = [this](QObject* sender, const QString& info) { OnLinkInfo(sender, info); };
  link->OnError = [this](QObject* sender, int number, const QString& text, bool popUp) {
    OnLinkError(sender, number, text, popUp);
  };
  attached_ = link;
}

void TCommStatusForm::setMultiButton(bool cancel) {
  cancelMode_ = cancel;
  btbnMulti->setText(cancel ? sysText("&Cancel") : sysText("&Close"));
}

QString TCommStatusForm::MultiButtonCaption() {
  return QString(btbnMulti->text()).remove(u'&');
}

void TCommStatusForm::SetMultiButtonCaption(const QString& aCaption) {
  btbnMulti->setText(aCaption);
}

void TCommStatusForm::StepProgress() { ProgressBar->setValue(ProgressBar->value() + 1); }

void TCommStatusForm::InitProgressBar() {
  ProgressBar->setRange(0, 0);
  ProgressBar->setValue(0);
}

void TCommStatusForm::ResetProgressPosition() { ProgressBar->setValue(0); }

void TCommStatusForm::AppendLine(const QString& line) {
  QTextCursor cursor(EventLog->document());
  cursor.movePosition(QTextCursor::End);
  const QTextCharFormat format = EventLog->currentCharFormat();
  if (!EventLog->document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(line, format);
  // The log shows its last line from its start: a long finding (the validation before a
  // write) must not leave the view scrolled to its end, with every line's start out of sight.
  QTextCursor shown = EventLog->textCursor();
  shown.movePosition(QTextCursor::End);
  shown.movePosition(QTextCursor::StartOfBlock);
  EventLog->setTextCursor(shown);
  EventLog->ensureCursorVisible();
}

QStringList TCommStatusForm::LogLines() {
  QStringList lines;
  if (EventLog->document()->isEmpty()) return lines;
  for (QTextBlock block = EventLog->document()->begin(); block.isValid(); block = block.next())
    lines << block.text();
  return lines;
}

void TCommStatusForm::AddLogMessages(const QStringList& LogStr) {
  EventLog->clear();
  for (const QString& line : LogStr) AppendLine(line);
}

void TCommStatusForm::AddCommStatusMessage(const QString& text) {
  if (FBlockMsg || LogLines().contains(text)) return;
  AppendLine(text);
}

void TCommStatusForm::OnLinkInfo(QObject*, const QString& Info) {
  if (Info == sysText(kRetransmitting)) {
    ++FRetryCount;
    lblRetryCount->setText(QString::number(FRetryCount));
  }
  // A single blank separates groups of lines and is logged as it is.
  AddCommStatusMessage(Info == QStringLiteral(" ") ? Info : QStringLiteral("(INFO) ") + Info);
}

void TCommStatusForm::OnLinkError(QObject*, int ErrNum, const QString& ErrMsg, bool) {
  SetError();
  AddCommStatusMessage(QStringLiteral("(ERROR) %1 : %2").arg(ErrNum).arg(ErrMsg));
  SetDefaults();
  ++FErrorCount;
  lblErrorCount->setText(QString::number(FErrorCount));
}

int TCommStatusForm::GetCompletionStatus() const {
  if (FErrorCount >= 1) return 2;
  if (FRetryCount > 0) return 1;
  return 0;
}

void TCommStatusForm::ProcessComplete(const QString& Info) {
  if (!Info.isEmpty()) {
    QString suffix;
    switch (GetCompletionStatus()) {
      case 1:
        SetWarning();
        suffix = sysText(" with Retries!");
        break;
      case 2:
        SetError();
        // Errors that requests sent again recovered from (a refusal, a reply whose check
        // failed): the line says how the operation got through them.
        if (FRetryCount > 0) suffix = sysText(" with Retries!");
        break;
      default: SetBold(); break;
    }
    // Not filtered, and also while progress lines are blocked.
    AppendLine(Info + suffix);
    SetDefaults();
  }
  setMultiButton(false);
  AssignCallbacks(attached_, true);
  btnSaveFile->setEnabled(true);
}

void TCommStatusForm::SetWindowDisplay(const QString& WCaption, bool Value) {
  setWindowTitle(WCaption);
  lblErrorCnt->setVisible(Value);
  lblErrorCount->setVisible(Value);
  lblRetryCnt->setVisible(!Value);
  lblRetryCount->setVisible(!Value);
}

void TCommStatusForm::SetErrorCount(int ErrCount) {
  SetError();
  if (lblErrorCount->isVisibleTo(this)) lblErrorCount->setText(QString::number(ErrCount));
}

void TCommStatusForm::MsgDisplay(const QString& Msg) {
  SetBold();
  AppendLine(Msg);
}

void TCommStatusForm::SetBold() { EventLog->setCurrentCharFormat(emphasis(Qt::blue)); }
void TCommStatusForm::SetError() { EventLog->setCurrentCharFormat(emphasis(Qt::red)); }
void TCommStatusForm::SetWarning() {
  EventLog->setCurrentCharFormat(emphasis(QColor(0x80, 0x80, 0x00)));
}
void TCommStatusForm::SetDefaults() { EventLog->setCurrentCharFormat(QTextCharFormat()); }

void TCommStatusForm::btbnMultiClickCancel() {
  const TConnectionStatusType state =
      session_ ? session_->ConnectionStatus() : TConnectionStatusType::ctDisconnected;
  if (state == TConnectionStatusType::ctDisconnected ||
      state == TConnectionStatusType::ctTryingToConnect) {
    close();
    return;
  }
  lower();
  // The operation waits where it stands while the user answers: it cannot run to its end
  // under the question and open a question of its own that takes the answer meant for this
  // one. Should it end meanwhile (the line cut), the question goes with it.
  session_->HoldOperation(true);
  askingCancel_ = true;
  cancelQuestionWithdrawn_ = false;
  const Prompt::Button answer =
      prompt().message(Prompt::Kind::Information, {}, cancelQuestion(), Prompt::Yes | Prompt::No,
                       Prompt::No);
  askingCancel_ = false;
  if (answer == Prompt::Yes && !cancelQuestionWithdrawn_) session_->CancelOperation();
  session_->HoldOperation(false);
  raise();
}

void TCommStatusForm::OperationOver() {
  if (!askingCancel_) return;
  cancelQuestionWithdrawn_ = true;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(window);
    if (box && box->isVisible() && box->text() == cancelQuestion()) box->done(QMessageBox::No);
  }
}

bool TCommStatusForm::SaveLog(const QString& fileName) {
  const QString name =
      fileName.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? fileName
                                                                      : fileName + QStringLiteral(".txt");
  QSaveFile file(name);
  if (file.open(QIODevice::WriteOnly)) {
    for (const QString& line : LogLines()) file.write(line.toLatin1() + '\n');
    if (file.commit()) {
      prompt().information(sysText("Logfile is saved successfully."));
      return true;
    }
  }
  prompt().error(file.errorString());
  return false;
}

void TCommStatusForm::btnSaveFileClick() {
  lower();
  const QString chosen = chooseLogFile ? chooseLogFile() : QString();
  if (!chosen.isEmpty()) SaveLog(chosen);
  raise();
}
