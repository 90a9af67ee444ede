// The editors of an addressable panel that the main window opens: the loop device
// configuration window.
#include <QTreeWidget>

#include "foundation/common/prompt.h"
#include "model/panels/vexo/vexopanel.h"
#include "ui/editors/configform.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"

void TFormZorvik::ShowDeviceConfigurationForm() {
  try {
    if (fIsPnlRnmd) {
      // Cleared first: a reload that selects nodes again must not come back here to reload.
      fIsPnlRnmd = false;
      ReloadRenamedPnl();
    }
    auto* panel = dynamic_cast<TVexoPanel*>(fPanel.get());
    if (!panel) return;
    TFormConfig form(this);
    form.setPanel(panel);
    form.UserType = CurrentAuthority();
    form.setWindowState(Qt::WindowMaximized);
    fConfigForm = &form;
    struct Closed {
      TFormConfig*& open;
      ~Closed() { open = nullptr; }
    } closed{fConfigForm};
    form.exec();
  } catch (const std::exception& error) {
    prompt().error(QStringLiteral("ShowDeviceConfigurationForm ") + ExceptionText(error));
  }
}

void TFormZorvik::ReloadRenamedPnl() {
  // The rename already moved the panel's files and renamed the panel object open; opening the
  // objects again from the renamed files comes with the connection control.
}
