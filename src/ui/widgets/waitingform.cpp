/*
 * Keeps at most one waiting window registered in a file-wide pointer, which the constructor sets
 * and hiding or destruction clears. ShowWaitingForm reuses the registered window or makes one, and
 * CloseWaitingForm closes it, after which the window deletes itself.
 */
#include "ui/widgets/waitingform.h"

#include <QApplication>
#include <QHideEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "foundation/translation/resstrings.h"

namespace {
TFormWaiting* gWaiting = nullptr;
}

TFormWaiting* FormWaiting() { return gWaiting; }

TFormWaiting::TFormWaiting()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("FormWaiting"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QApplication::applicationDisplayName());
  lblTitle = new QLabel(TranslateString(QStringLiteral("Preparing Report . . .")), this);
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  lblTitle->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 16, 24, 16);
  layout->addWidget(lblTitle);
  setMinimumWidth(260);
  gWaiting = this;
}

TFormWaiting::~TFormWaiting() {
  // A newer window may be registered by the time this one is freed; the test leaves that one in
  // place.
  if (gWaiting == this) gWaiting = nullptr;
}

void TFormWaiting::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Deletion after closing is deferred, so a show right after it must not pick up the dying
  // window. Spontaneous hides, which come from the window system, keep it registered.
  if (gWaiting == this && !event->spontaneous()) gWaiting = nullptr;
}

void TFormWaiting::SetTitle(const QString& title) { lblTitle->setText(title); }

QString TFormWaiting::Title() const { return lblTitle->text(); }

void TFormWaiting::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  raise();
  activateWindow();
}

void ShowWaitingForm(const QString& title) {
  TFormWaiting* window = gWaiting ? gWaiting : new TFormWaiting();
  if (!title.isEmpty()) window->SetTitle(title);
  window->show();
  QApplication::processEvents();
}

void CloseWaitingForm() {
  if (gWaiting) gWaiting->close();
}
