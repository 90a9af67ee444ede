// The main window's side of the diagnostics: the dispatcher of status and diagnostic replies,
// the loop status of the selected addressable panel, and the diagnostics window.
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "diagnostics/common/diagnosticsmainwindow.h"
#include "diagnostics/dispatch/diagnosticdispatcher.h"
#include "diagnostics/reportdata/reportdataobjects.h"
#include "diagnostics/loopstatus/panelstatus.h"
#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/diagnostics/frame/formdiagnostics.h"
#include "ui/diagnostics/frame/vexodiagnosticssession.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"

void TFormZorvik::SetUpDiagnostics() {
  fDiagnosticDispatcher = std::make_unique<TDiagnosticDispatcher>();
  // History, walk-test, sensitivity and device-status replies fill the report data objects.
  RegisterReportDataDecoders(*fDiagnosticDispatcher);
  DiagnosticsMainWindow().CurrentPanel = [this] { return vexoPanel(); };
  DiagnosticsMainWindow().UpdateVexoFacia = [this] { UpdateVexoFacia(); };
  if (SessionManager()) {
    // The diagnostics window's refresh ends where this window's own operations end.
    fDiagnosticsSession = std::make_unique<TVexoDiagnosticsSession>(
        *SessionManager(),
        [this](const TOperationEnded& ended) { fDiagnosticUploadEnded = ended; });
    SessionServices services = SessionManager()->Services();
    services.diagnostics = fDiagnosticDispatcher.get();
    services.panelStatus = fDiagnosticDispatcher.get();
    SessionManager()->SetServices(services);
  }
  Handle(QStringLiteral("mnuStatusDiagnostic"), [this] { mnuStatusDiagnosticClick(); });
}

void TFormZorvik::TearDownDiagnostics() {
  // An open diagnostics window goes first: it reaches the main window until it is gone.
  delete FormDiagnostics();
  DiagnosticsMainWindow() = {};
}

DiagnosticsSession& TFormZorvik::DiagnosticsSessionManager() { return *fDiagnosticsSession; }

void TFormZorvik::TranslateListview(QTreeWidget& aList) {
  QTreeWidgetItem* header = aList.headerItem();
  for (int i = 0; i < aList.columnCount(); ++i)
    header->setText(i, TranslateString(header->text(i)));
}

void TFormZorvik::BindPanelStatus() {
  TVexoPanel* panel = vexoPanel();
  if (!panel) return;
  const QString file = VexoFiles().DiagLoopStatusFileName(panel->GetPanelName());
  try {
    TPanelStatus::Create().SetFileName(file);
    fPanelStatusFailure.clear();
  } catch (const std::exception& error) {
    // The history stays unbound; the same failure is not shown again at every selection.
    if (fPanelStatusFailure != file) prompt().error(ExceptionText(error));
    fPanelStatusFailure = file;
  }
}

void TFormZorvik::mnuStatusDiagnosticClick() {
  GetCommStatusForm()->ShowStatusForm(false);
  if (vexoPanel() && DiagnosticPanel()) {
    QPointer<TFormDiagnostics> form;
    try {
      form = new TFormDiagnostics(*this, this);
    } catch (const std::exception& error) {
      // A window that cannot be made (its charts' module missing) says why; the program goes on.
      prompt().error(ExceptionText(error));
      ShowSelectedNode();
      return;
    }
    fDiagnosticDispatcher->SetView(form);
    TDiagnosticDispatcher* dispatcher = fDiagnosticDispatcher.get();
    connect(form, &QObject::destroyed, this, [dispatcher] { dispatcher->SetView(nullptr); });
    const QStringList failures = form->SetDiagnosticsPanel(DiagnosticPanel());
    if (!failures.isEmpty()) prompt().error(failures.join(u'\n'));
    form->exec();
  }
  ShowSelectedNode();
  // An operation that ended under the diagnostics window says how it ended once it closes.
  if (fStatusLogKeptAway) ShowStatusLogAgain();
}

void TFormZorvik::EnableDiagnosticsWindow(bool aAllow) {
  TFormDiagnostics* form = FormDiagnostics();
  if (!form) return;
  form->PageControl()->setEnabled(aAllow);
  form->ConnectButton()->setEnabled(aAllow);
  for (QPushButton* button : form->RefreshButtons()) button->setEnabled(aAllow);
}
