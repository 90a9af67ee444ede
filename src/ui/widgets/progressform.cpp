/*
 * Runs a long operation inside the event loop of a modal dialog, on the same thread. The
 * constructor arms a timer, exec starts the loop, and the timer's handler runs the operation and
 * then closes the dialog. The free functions find the dialog through one global pointer, so the
 * operation needs no reference to it.
 */
#include "ui/widgets/progressform.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "foundation/common/prompt.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/windowplacement.h"

namespace {

// The innermost open dialog; each one keeps its predecessor in fPrevious, which forms a stack.
TFormProgress* gProgress = nullptr;

constexpr int kDesignWidth = 320;
constexpr int kMargin = 8;

}  // namespace

TFormProgress* TFormProgress::Current() { return gProgress; }

TFormProgress::TFormProgress()
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      fPrevious(gProgress) {
  // A dialog opened from inside another one's operation is the open one until it ends.
  gProgress = this;
  setObjectName(QStringLiteral("FormProgress"));
  lblInfo = new QLabel(this);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->move(kMargin, 5);
  pbProgress = new QProgressBar(this);
  pbProgress->setObjectName(QStringLiteral("pbProgress"));
  pbProgress->setTextVisible(false);
  pbProgress->setGeometry(kMargin, 24, kDesignWidth - 2 * kMargin, 16);
  setFixedSize(kDesignWidth, kHeightWithoutBar);
  pbProgress->hide();
  timExecute = new QTimer(this);
  timExecute->setObjectName(QStringLiteral("timExecute"));
  timExecute->setSingleShot(true);
  connect(timExecute, &QTimer::timeout, this, [this] { timExecuteTimer(); });
  timExecute->start(kStartDelay);
}

TFormProgress::~TFormProgress() {
  // When dialog B, opened during A, ends, A receives the progress calls again.
  if (gProgress == this) gProgress = fPrevious;
}

void TFormProgress::SetShowProgressBar(bool show) {
  FShowProgressBar = show;
  pbProgress->setVisible(show);
  setFixedHeight(show ? kHeightWithBar : kHeightWithoutBar);
}

void TFormProgress::timExecuteTimer() {
  timExecute->stop();
  try {
    if (FExecute) FExecute();
    fCompleted = true;
    accept();
  } catch (const std::exception& error) {
    // Closed before the message, since this dialog stays on top and could cover the error box.
    reject();
    prompt().error(ExceptionText(error));
  } catch (...) {
    reject();
    prompt().error(QStringLiteral("Unknown error"));
  }
}

bool ExecuteWithProgress(const QString& Text, bool ShowProgressBar,
                         const std::function<void()>& Method) {
  TFormProgress dialog;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Restores the cursor on each way out, an exception included.
  struct RestoreCursor {
    ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restoreCursor;
  dialog.SetShowProgressBar(ShowProgressBar);
  dialog.lblInfo->setText(Text);
  dialog.lblInfo->adjustSize();
  // The timer is already running but cannot fire before exec runs the event loop, so the operation
  // is in place in time.
  dialog.FExecute = Method;
  CentreOnScreen(dialog);
  dialog.exec();
  return dialog.Completed();
}

void SetProgressText(const QString& Text) {
  TFormProgress* dialog = gProgress;
  if (!dialog) return;
  dialog->lblInfo->setText(Text);
  dialog->lblInfo->adjustSize();
  // A label 200 wide gives a dialog of 300 and a bar of 284.
  const int width = dialog->lblInfo->width() + 100;
  dialog->setFixedWidth(width);
  dialog->pbProgress->resize(width - 2 * kMargin, dialog->pbProgress->height());
  // The operation holds up the event loop, so an ordinary update would wait until it ends.
  dialog->repaint();
}

void SetProgressMax(int Value) {
  if (TFormProgress* dialog = gProgress) dialog->pbProgress->setMaximum(Value);
}

void SetProgressPosition(int Value) {
  if (TFormProgress* dialog = gProgress) {
    dialog->pbProgress->setValue(Value);
    dialog->pbProgress->repaint();
  }
}
