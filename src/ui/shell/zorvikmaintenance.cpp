// Maintenance commands of an addressable panel: serving firmware over TFTP, migrating a panel
// to the four-loop model of its family, and exporting its dialer events.

#include <QCoreApplication>
#include <QEventLoop>
#include <QTreeWidget>
#include <optional>

#include "comm/session/vexosessionmanager.h"
#include "foundation/common/prompt.h"
#include "foundation/files/vexofiles.h"
#include "foundation/quenbyerror.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/export/dmexport.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/propbase.h"
#include "model/properties/project/propproject.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/commwindows/formtftpserver.h"
#include "ui/shell/csvexportform.h"
#include "ui/shell/projecttree.h"
#include "ui/shell/zorvikform.h"

namespace {

// The four-loop model each two-loop model migrates to.
struct Migration {
  TPanelType from;
  const char* to;
};
constexpr Migration kMigrations[] = {
    {TPanelType::Tarn254, "Tarn1000"},
    {TPanelType::Pelm500, "Pelm1000"},
    {TPanelType::Olvar2, "Olvar4"},
};

const char* migrationTarget(TPanelType type) {
  for (const Migration& row : kMigrations)
    if (row.from == type) return row.to;
  return nullptr;
}

}  // namespace

void TFormZorvik::SetUpPanelMaintenance() {
  Handle(QStringLiteral("mnuTransferFirmware"), [this] { mnuTransferFirmwareClick(); });
  Handle(QStringLiteral("PopUpChangePanelToBrell1000"), [this] { PanelMigration(false); });
  Handle(QStringLiteral("mnuExportSysEvents"), [this] { mnuExportSysEventsClick(); });
  // Both start hidden, which left them unwanted: what shows them decides from now on.
  setItemEnabled("mnuTransferFirmware", true);
  setItemEnabled("mnuExportSysEvents", true);
}

// ---- Firmware ----

void TFormZorvik::mnuTransferFirmwareClick() {
  // Application-modal for as long as it is open; it ends itself when closed.
  auto* form = new TFormTFTPServer;
  form->setObjectName(QStringLiteral("FormTFTPServer"));
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
  form->show();
  loop.exec();
}

// ---- Migration ----

void TFormZorvik::PanelMigration(bool aMsg) {
  const QString started = TranslateString(QStringLiteral("Migration Started..."));
  if (aMsg) GetCommStatusForm()->MsgDisplay(started);
  if (QTreeWidgetItem* panelNode = FindPanelNode(fcTVProject->currentItem())) {
    int region = 0, site = 0, number = 0;
    GetNodeItemNumbers(panelNode, region, site, number);
    const QString type =
        fPropProject->GetPanelInfo(region, site, number, QStringLiteral("PanelType"));
    try {
      Do_PanelTypeMigration(StrToPanelType(type));
    } catch (const QuenbyError& error) {
      prompt().error(error.text());
    }
  }
  if (aMsg) GetCommStatusForm()->MsgDisplay(TranslateString(QStringLiteral("Migration Completed.")));
}

bool TFormZorvik::Do_PanelTypeMigration(TPanelType ftPanelType) {
  if (SessionManager() &&
      SessionManager()->SMConnectionStatus() == TConnectionStatusType::ctConnected)
    DisconnectFromPanel([this](QObject* sender) { OnDisconnectedFromPanelReady(sender); });
  const char* target = migrationTarget(ftPanelType);
  if (!target) {
    prompt().information(TranslateString(QStringLiteral("Invalid Paneltype Cannot able to Migrate!")));
    return false;
  }
  const QString newType = QLatin1String(target);
  QTreeWidgetItem* panelNode = FindPanelNode(fcTVProject->currentItem());
  TVexoPanel* panel = vexoPanel();
  if (!panelNode || !panel) return false;
  int region = 0, site = 0, number = 0;
  GetNodeItemNumbers(panelNode, region, site, number);
  const QString typeName = QStringLiteral("PanelType");
  const QString oldType = fPropProject->GetPanelInfo(region, site, number, typeName);
  // The project's entry of the panel, saved; a save that fails puts the old type back into
  // the project, or the next save would migrate the entry behind the panel's file.
  const auto setProjectType = [&](const QString& value) {
    fPropProject->SetPanelInfo(region, site, number, typeName, value);
    if (SaveOpenProject(SaveFailureWord::Now)) return true;
    fPropProject->SetPanelInfo(region, site, number, typeName, oldType);
    return false;
  };
  if (!setProjectType(newType)) return false;
  std::optional<QString> failure;
  try {
    if (ftPanelType == TPanelType::Tarn254) {
      panel->Migrate_TarnModuleAddress();
      setItemVisible("mnuReportREL", false);
    }
    const TPanelType migrated =
        StrToPanelType(fPropProject->GetPanelInfo(region, site, number, typeName));
    if (panel->MigrateToNewPaneltype(newType))
      SetNodeImage(panelNode, PanelImageIndex(migrated));
    else
      failure = panel->GetLastError();
  } catch (const QuenbyError& error) {
    failure = error.text();
  }
  if (failure) {
    // The panel's file keeps the old model: so does the project, and the panel is opened
    // again from its file, leaving the addresses moved in memory behind.
    setProjectType(oldType);
    try {
      if (fActualPanel) fActualPanel->SavePanel();
      if (fDiagnosticPanel) fDiagnosticPanel->SavePanel();
    } catch (const QuenbyError& error) {
      prompt().error(error.text());
    }
    FreePanels();
    fcTVProject->setCurrentItem(fcTVProject->topLevelItem(0));
    fcTVProject->setCurrentItem(panelNode);
    prompt().error(*failure);
    return false;
  }
  panelNode->setExpanded(false);
  QCoreApplication::processEvents();
  // Selecting the top node frees the panel's objects; selecting the panel again opens them
  // as the new model.
  fcTVProject->setCurrentItem(fcTVProject->topLevelItem(0));
  fcTVProject->setCurrentItem(panelNode);
  return true;
}

// ---- Dialer events ----

void TFormZorvik::mnuExportSysEventsClick() {
  TVexoPanel* panel = vexoPanel();
  if (!panel) return;
  try {
    panel->SavePanel();
  } catch (const QuenbyError& error) {
    prompt().error(error.text());
    return;
  }
  if (!fdmExport) fdmExport = std::make_unique<TdmExport>();
  fdmExport->SetVexoPanel(panel);
  fdmExport->SetPanelFileName(VexoFiles().PanelFileName(fPanelName));
  {
    TFormCSVExport dialog(*fdmExport, this);
    dialog.SetExpCSVFileName(fcTVProject->topLevelItem(0)->text(0) + u'_' + fPanelName);
    dialog.exec();
  }
  // The panel may be freed before the next export sets it again.
  fdmExport->SetVexoPanel(nullptr);
}
