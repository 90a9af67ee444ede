// The main window's small duties: deferred message boxes and inspector refresh through the
// window messages, activation, F1, the report preview brought back to the front, the waiting
// window and the cursor resets.
#include <QTimer>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <memory>
#include <utility>

#include "foundation/common/prompt.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/shell/aboutbox.h"
#include "ui/shell/messagetable.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/waitingform.h"

namespace {

// Sets the screen cursor back to the arrow when the mouse moves over or enters a watched
// widget.
class CursorReset : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
      while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return QObject::eventFilter(watched, event);
  }
};

QString messageText(const WindowMessageEvent& message) {
  const auto* withText = dynamic_cast<const TextMessageEvent*>(&message);
  return withText ? withText->text() : QString();
}

}  // namespace

void TFormZorvik::SetUpMessages() {
  // Deferred work: the message table and the handlers of this window's own messages, there
  // from the start on for whatever posts to the window.
  fMessageTable = new TMessageTable(this);
  // Plain message boxes: an error or a piece of information asked for while an event ran.
  const auto showText = [this](const WindowMessageEvent& message) {
    ShowPostedBox(messageText(message));
  };
  fMessageTable->Install(WM_SHOW_ANSI_MESSAGE, showText);
  fMessageTable->Install(WM_SHOW_MESSAGE, showText);
  fMessageTable->Install(WM_REFRESH_INSPECTOR,
                         [this](const WindowMessageEvent&) { RefreshInspector(); });
  InstallSessionMessages();
}

void TFormZorvik::ShowPostedBox(const QString& text) {
  if (fOpenBoxTexts.contains(text) || fWaitingBoxTexts.contains(text)) return;
  fWaitingBoxTexts << text;
  ShowWaitingBoxes();
}

void TFormZorvik::ShowWaitingBoxes() {
  if (fWaitingBoxTexts.isEmpty()) return;
  // A box opened over another (a question, or a box posted before) would hide it, and the
  // nested boxes could only be closed from the top down. The request waits instead.
  if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
    if (std::exchange(fBoxRetryPending, true)) return;
    QTimer::singleShot(100, this, [this] {
      fBoxRetryPending = false;
      ShowWaitingBoxes();
    });
    return;
  }
  const QString text = fWaitingBoxTexts.takeFirst();
  fOpenBoxTexts << text;
  prompt().message(Prompt::Kind::Information, {}, text, Prompt::Ok, Prompt::Ok);
  fOpenBoxTexts.removeOne(text);
  ShowWaitingBoxes();
}

void TFormZorvik::SetUpHousekeeping() {
  fCursorReset = new CursorReset(this);
  // The addressable page made later gets it when it is made (EnsureFrontPages).
  for (QWidget* area :
       {findChild<QWidget*>(QStringLiteral("pnlProject")), static_cast<QWidget*>(pcVexo)})
    if (area) ResetCursorOver(area);
  Handle(QStringLiteral("mnuAbout"), [this] { mnuAboutClick(); });
}

void TFormZorvik::PostErrorMessage(const QString& Text) {
  fMessageTable->PostText(WM_SHOW_ANSI_MESSAGE, Text);
}

bool TFormZorvik::SaveOpenProject(SaveFailureWord word) {
  if (fPropProject->SaveProject()) {
    fProjectSaveFailing = false;
    return true;
  }
  QString text = TranslateString(QStringLiteral("Cannot save project"));
  if (!fPropProject->SaveError().isEmpty()) text += u'\n' + fPropProject->SaveError();
  const bool alreadySaid = std::exchange(fProjectSaveFailing, true);
  switch (word) {
    case SaveFailureWord::Now:
      prompt().error(text);
      break;
    case SaveFailureWord::OnceWhileFailing:
      if (alreadySaid) break;
      [[fallthrough]];
    case SaveFailureWord::Posted:
      PostErrorMessage(text);
      break;
  }
  return false;
}

bool TFormZorvik::KeepProjectEdits() {
  if (fObjectInspector) fObjectInspector->ValidateValues();
  if (!fProjectOpen || !fPropProject->IsOpen()) return true;
  if (fPropProject->SaveProject()) {
    fProjectSaveFailing = false;
    return true;
  }
  QString text = TranslateString(QStringLiteral("Cannot save project"));
  if (!fPropProject->SaveError().isEmpty()) text += u'\n' + fPropProject->SaveError();
  text += QStringLiteral("\n\n") +
          TranslateString(QStringLiteral("Go on without saving? The changes are lost."));
  return prompt().confirm(text, Prompt::No);
}

void TFormZorvik::PostInfoMessage(const QString& Text) {
  fMessageTable->PostText(WM_SHOW_MESSAGE, Text);
}

void TFormZorvik::PostInspectorRefresh() { fMessageTable->Post(WM_REFRESH_INSPECTOR); }

void TFormZorvik::RefreshInspector() {
  if (fObjectInspector) fObjectInspector->Refresh();
}

void TFormZorvik::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TFormZorvik::showEvent(QShowEvent* event) {
  fExiting = false;
  QMainWindow::showEvent(event);
  if (fShown) return;
  fShown = true;
  FormShow();
}

void TFormZorvik::FormShow() {
  if (QWidget* client = findChild<QWidget*>(QStringLiteral("pnlClient"))) {
    fEventNotification->setParent(client);
    fEventNotification->hide();
  }
}

void TFormZorvik::FormActivate() {
  // A first administrator, just made, starts in the project manager; once only, and after
  // the activation has been handled.
  if (fNewUser) {
    fNewUser = false;
    QTimer::singleShot(0, this, [this] { mnuManageProjectClick(); });
  }
  BringReportPreviewToFront();
}

bool TFormZorvik::BringReportPreviewToFront() {
  // The report previews are print preview dialogs; the first one in the application's list
  // of windows comes forward.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->inherits("QPrintPreviewDialog")) {
      window->raise();
      return true;
    }
  }
  return false;
}

void TFormZorvik::CloseWaitingForm() { ::CloseWaitingForm(); }

void TFormZorvik::keyPressEvent(QKeyEvent* event) {
  // F1 opens the help index here, as in every window without a page of its own
  // (KeepOpenedWindowsInFront). Keys for the object inspector's own handler join here, with
  // the inspector.
  QMainWindow::keyPressEvent(event);
}

void TFormZorvik::ResetCursorOver(QWidget* widget) {
  QList<QWidget*> watched = widget->findChildren<QWidget*>();
  watched << widget;
  for (QWidget* each : watched) {
    // Moves without a pressed button reach only widgets that track the mouse.
    each->setMouseTracking(true);
    each->installEventFilter(fCursorReset);
  }
}

void TFormZorvik::mnuAboutClick() {
  std::unique_ptr<TAboutBox> about;
  try {
    about = std::make_unique<TAboutBox>(QCoreApplication::applicationVersion());
  } catch (const std::exception& error) {
    prompt().error(ExceptionText(error));
    return;
  }
  about->exec();
}
