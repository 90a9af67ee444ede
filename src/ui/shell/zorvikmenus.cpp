// The controls of the main window as designed: menus, pop-ups, the client area, the status
// bar and the modem-light timer; and the captions of the Add Panel items by channel.
#include <QAction>
#include <array>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/translation/resstrings.h"
#include "ui/shell/addpaneltypes.h"
#include "ui/shell/controlrights.h"
#include "ui/shell/zorvikform.h"

namespace {

enum Flag { Hidden = 1, Disabled = 2, Separator = 4, Submenu = 8 };

struct MenuRow {
  const char* parent;  // "" for the menu bar, else a menu or pop-up above in the table
  const char* name;
  const char* caption;
  int flags = 0;
  int tag = 0;
  const char* shortcut = nullptr;
};

// clang-format off
const MenuRow kMenus[] = {
    {"", "mnuProject", "&Project", Submenu},
    {"mnuProject", "mnuNewProject", "&New..."},
    {"mnuProject", "mnuOpenProject", "&Open..."},
    {"mnuProject", "mnuDeleteProject", "&Delete...", Hidden},
    {"mnuProject", "mnuSave", "&Save", Disabled},
    {"mnuProject", "mnuSaveAs", "Save &As", Disabled},
    {"mnuProject", "mnuSaveAsTemplate", "Sa&ve As Template..."},
    {"mnuProject", "mnuCreateFromTemplate", "Create &From Template...", Hidden},
    {"mnuProject", "mnuDeleteTemplate", "Delete &Template..."},
    {"mnuProject", "mnuImport", "&Import...", 0, 0, "Ctrl+I"},
    {"mnuProject", "mnuExport", "&Export...", 0, 0, "Ctrl+E"},
    {"mnuProject", "mnuClose", "&Close"},
    {"mnuProject", "mnuExitSeparator", "", Separator},
    {"mnuProject", "mnuExit", "E&xit"},

    {"", "MnuConfigure", "Configur&e", Submenu},
    {"MnuConfigure", "mnuAddRegion", "Add &Region"},
    {"MnuConfigure", "MnuAddSite", "Add &Site"},
    {"MnuConfigure", "mnuAddPanel", "Add &Panel", Submenu},
    {"mnuAddPanel", "mnuAddBrell302", "Brell302", 0, 3},
    {"mnuAddPanel", "mnuAddBrell502", "Brell502", 0, 4},
    {"mnuAddPanel", "mnuAddBrell1004", "Brell1004", 0, 5},
    {"mnuAddPanel", "mnuAddKorr302", "Korr302", 0, 6},
    {"mnuAddPanel", "mnuAddKorr502", "Korr502", 0, 7},
    {"mnuAddPanel", "mnuAddKorr1004", "Korr1004", 0, 8},
    {"mnuAddPanel", "mnuAddVexoSmall", "Pelm64", 0, 9},
    {"mnuAddPanel", "mnuAddVexoLarge", "Pelm500", 0, 10},
    {"mnuAddPanel", "mnuAddVexoExtended", "Pelm1000", 0, 11},
    {"MnuConfigure", "mnuSeparator", "", Separator},
    {"MnuConfigure", "mnuDelete", "&Delete"},

    // The Communication menu of the conventional panels (dialer commands).
    {"", "mnuCommunication", "&Communication", Submenu | Hidden},
    {"mnuCommunication", "mnuReadPanelDialer", "&Read from Panel"},
    {"mnuCommunication", "mnuWritePanelDialer", "&Write to Panel"},
    {"mnuCommunication", "mnuChangeAccessCode", "&Change Passcode"},
    {"mnuCommunication", "mnuReadPanelStatus", "Read Panel &Status"},
    {"mnuCommunication", "mnuReadPanelHistory", "Read Panel &History"},
    {"mnuCommunication", "mnuReadWalkTest", "Read Wal&k Test", Hidden},
    {"mnuCommunication", "mnuReadDeviceStatus", "Read De&vice Status", Submenu | Hidden},
    {"mnuReadDeviceStatus", "mnuDeviceStatusAll", "&All Devices", 0, 3},
    {"mnuReadDeviceStatus", "mnuDeviceStatusActive", "A&ctive", 0, 4},
    {"mnuReadDeviceStatus", "mnuDeviceStatusAlarm", "A&larm", 0, 5},
    {"mnuReadDeviceStatus", "mnuDeviceStatusSupervisory", "&Supervisory", 0, 6},
    {"mnuReadDeviceStatus", "mnuDeviceStatusTrouble", "&Trouble", 0, 7},
    {"mnuReadDeviceStatus", "mnuDeviceStatusDisabled", "&Disabled", 0, 8},
    {"mnuReadDeviceStatus", "mnuDeviceStatusOther", "&Other", 0, 9},
    {"mnuCommunication", "mnuReadDeviceSensitivity", "Read Device Se&nsitivity",
     Submenu | Hidden},
    {"mnuReadDeviceSensitivity", "mnuSensitivityAll", "&All Sensitivity", 0, 0},
    {"mnuReadDeviceSensitivity", "mnuSensitivityDirty20", "Dirty >= &20", 0, 1},
    {"mnuReadDeviceSensitivity", "mnuSensitivityDirty80", "Dirty >= &80", 0, 2},
    {"mnuCommunication", "mnuReadAddrAnalogSystemStatus", "Re&ad Analog System Status", Hidden},
    {"mnuCommunication", "mnuComPortSeparator", "", Separator},
    {"mnuCommunication", "mnuComPort", "Se&tting"},
    {"mnuCommunication", "mnuHangUp", "Hang &Up"},

    // The Communication menu of the addressable panels (the session).
    {"", "mnuVexoCommunication", "&Communication", Submenu | Hidden},
    {"mnuVexoCommunication", "VexoConnect", "Connect"},
    {"mnuVexoCommunication", "VexoDisconnect", "Disconnect", Disabled},
    {"mnuVexoCommunication", "VexoReadFromPanel", "Read From Panel"},
    {"mnuVexoCommunication", "VexoWriteToPanel", "Write To Panel"},
    {"mnuVexoCommunication", "mnuFirmwareSeparator", "", Separator | Hidden},
    {"mnuVexoCommunication", "mnuTransferFirmware", "Transfer Firmware", Hidden},

    {"", "mnuTool", "&Tools", Submenu | Hidden | Disabled},
    {"mnuTool", "mnuStatusDiagnostic", "Status / Diagnostic"},
    {"mnuTool", "mnuValidateProject", "Validate Project"},

    {"", "mnuReports", "&Reports", Submenu},
    {"mnuReports", "mnuReportPanel", "P&anel", Submenu | Disabled},
    {"mnuReportPanel", "mnuPanelConfiguration", "&Configuration", Disabled},
    {"mnuReportPanel", "mnuReportREL", "Releasing Report", Disabled},
    {"mnuReportPanel", "mnuDialerReport", "Diale&r Report", Disabled},
    {"mnuReportPanel", "mnuReportDifference", "Difference Report", Disabled},
    {"mnuReportPanel", "mnuReportPanelHistory", "&History", Disabled},
    {"mnuReportPanel", "mnuReportPanelWalkTest", "&Walk Test", Disabled},
    {"mnuReportPanel", "mnuReportDeviceSensitivity", "Device S&ensitivity", Disabled},
    {"mnuReportPanel", "mnuReportPanelDeviceStatus", "&Device Status", Disabled},
    {"mnuReportPanel", "mnuReportPanelStatus", "Panel &Status", Disabled},
    {"mnuReports", "mnuReportSystem", "S&ystem", Submenu},
    {"mnuReportSystem", "mnuReportSystemProject", "&Project", Disabled},
    {"mnuReportSystem", "mnuReportSystemUser", "&User"},
    {"mnuReportSystem", "mnuReportSystemActivity", "&Activity"},

    {"", "mnuManagement", "&Management", Submenu},
    {"mnuManagement", "mnuUsers", "&User..."},
    {"mnuManagement", "mnuManageProject", "&Project..."},

    {"", "mnuHelp", "&Help", Submenu},
    {"mnuHelp", "mnuTraining", "&Training", Hidden},
    {"mnuHelp", "mnuTrainingDemo", "Training Demo", Hidden},
    {"mnuHelp", "mnuTrainingSpeed", "Training Speed", Hidden},
    {"mnuHelp", "mnuRecordMacro", "Record Macro", Submenu | Hidden},
    {"mnuRecordMacro", "mnuNewMacro", "New Macro"},
    {"mnuRecordMacro", "mnuExistingMacro", "Existing Macro"},
    {"mnuHelp", "mnuShowMeHelp", "Show-Me Help", Hidden},
    {"mnuHelp", "mnuStopMacro", "Stop Macro", Hidden},
    {"mnuHelp", "mnuAbout", "&About"},

    // The project tree's pop-up.
    {"PopupMenuAdd", "PopupAddRegion", "Add &Region"},
    {"PopupMenuAdd", "PopupAddSite", "Add &Site"},
    {"PopupMenuAdd", "PopupAddPanel", "Add &Panel", Submenu},
    {"PopupAddPanel", "PopupBrell302", "Brell302", 0, 3},
    {"PopupAddPanel", "PopupBrell502", "Brell502", 0, 4},
    {"PopupAddPanel", "PopupBrell1004", "Brell1004", 0, 5},
    {"PopupAddPanel", "PopupKorr302", "Korr302", 0, 6},
    {"PopupAddPanel", "PopupKorr502", "Korr502", 0, 7},
    {"PopupAddPanel", "PopupKorr1004", "Korr1004", 0, 8},
    {"PopupAddPanel", "PopUpVexoSmall", "Pelm64", 0, 9},
    {"PopupAddPanel", "PopUpVexoLarge", "Pelm500", 0, 10},
    {"PopupAddPanel", "PopUpVexoExtended", "Pelm1000", 0, 11},
    {"PopupMenuAdd", "PopupSeparator", "", Separator},
    {"PopupMenuAdd", "PopupDelete", "&Delete"},
    {"PopupMenuAdd", "PopUpSaveAsTemplate", "Save As &Template ..."},
    {"PopupMenuAdd", "PopUpCreateFromTemplate", "Create &From Template ..."},
    {"PopupMenuAdd", "PopUpChangePanelToBrell1000", "Migrate to Tarn1000"},
    {"PopupMenuAdd", "PopUpChangePanelToBrell254", "Migrate", Hidden},
    {"PopupMenuAdd", "PopUpChangePanelToBrell127", "Migrate", Hidden},
    {"PopupMenuAdd", "mnuExportSysEvents", "Export Dialer Events ...", Hidden},

    // The dialer commands of the conventional front page.
    {"PopupMenuDialer", "PopUpWritePanel", "Write To Panel"},
    {"PopupMenuDialer", "PopUpReadPanel", "Read From Panel"},
    {"PopupMenuDialer", "PopUpChangePasscode", "Change Passcode"},
    {"PopupMenuDialer", "PopUpReadPanelStatus", "Read Panel Status"},
    {"PopupMenuDialer", "PopUpReadPanelHistory", "Read Panel History"},
    {"PopupMenuDialer", "PopUpComPortSeparator", "", Separator},
    {"PopupMenuDialer", "PopUpComPort", "Settings"},
    {"PopupMenuDialer", "PopUpHangUp", "Hang Up"},
};
// clang-format on

// The menu bar takes the underlined letter of every menu it holds as a key, shown or not, and
// hands a key held by two menus to each in turn: the Communication menu of the panel family
// not shown took every other Alt+C, which then opened nothing. A hidden menu leaves the bar,
// and comes back at its own place when it shows.
// (The bar drops every connection of a menu it lets go, so the window holds these.)
void keepHiddenMenusOffTheBar(QMainWindow* window) {
  QMenuBar* bar = window->menuBar();
  const QList<QAction*> order = bar->actions();
  for (QAction* menu : order) {
    const auto place = [bar, menu, order] {
      const QList<QAction*> held = bar->actions();
      if (!menu->isVisible()) {
        if (held.contains(menu)) bar->removeAction(menu);
        return;
      }
      if (held.contains(menu)) return;
      QAction* next = nullptr;
      for (qsizetype i = order.indexOf(menu) + 1; i < order.size() && !next; ++i)
        if (held.contains(order[i])) next = order[i];
      bar->insertAction(next, menu);
    };
    QObject::connect(menu, &QAction::changed, window, place);
    place();
  }
}

QWidget* panel(QWidget* parent, const char* name) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QLatin1String(name));
  return frame;
}

}  // namespace

void TFormZorvik::buildControls() {
  setWindowTitle(QStringLiteral("Quenby"));
  resize(1024, 720);

  // No item is enabled beyond what the rights of the user logged on allow, and after every
  // command they are applied again.
  fGate.SetAllowed([this](const QString& name) { return ControlAllowed(name, ControlContext()); });
  fGate.SetAfterCommand([this] { ApplyRights(); });

  PopupMenuAdd = new QMenu(this);
  PopupMenuAdd->setObjectName(QStringLiteral("PopupMenuAdd"));
  PopupMenuDialer = new QMenu(this);
  PopupMenuDialer->setObjectName(QStringLiteral("PopupMenuDialer"));
  for (const MenuRow& row : kMenus) {
    const QString parentName = QLatin1String(row.parent);
    QMenu* parent = parentName.isEmpty() ? nullptr : findChild<QMenu*>(parentName);
    Q_ASSERT(parentName.isEmpty() || parent);
    QAction* action = nullptr;
    if (row.flags & Submenu) {
      auto* menu = new QMenu(QLatin1String(row.caption), this);
      menu->setObjectName(QLatin1String(row.name));
      action = parent ? parent->addMenu(menu) : menuBar()->addMenu(menu);
    } else if (row.flags & Separator) {
      action = parent->addSeparator();
    } else {
      action = parent->addAction(QLatin1String(row.caption));
    }
    action->setObjectName(QLatin1String(row.name));
    action->setData(row.tag);
    if (row.shortcut) action->setShortcut(QKeySequence(QLatin1String(row.shortcut)));
    if (row.flags & Hidden) action->setVisible(false);
    if (row.flags & Disabled) action->setEnabled(false);
  }
  keepHiddenMenusOffTheBar(this);
  Handle(QStringLiteral("mnuExit"), [this] { mnuExitClick(); });

  // The client area: the project pane beside the panel pages.
  auto* pnlClient = panel(this, "pnlClient");
  auto* pnlProject = panel(pnlClient, "pnlProject");
  buildProjectPane(pnlProject);
  pnlProject->hide();
  // The panel pages are made when first needed (EnsureFrontPages): the channel's own family
  // once the logon window shows, so that the logon window does not wait for them.
  auto* clientLayout = new QHBoxLayout(pnlClient);
  clientLayout->addWidget(pnlProject);
  SetUpVexoCommunicationCommands();
  // While no page shows, the room beside the pane stays empty instead of centring the pane.
  clientLayout->addStretch(0);
  setCentralWidget(pnlClient);

  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  lblPanelStatus = new QLabel(statusBar());
  lblPanelStatus->setObjectName(QStringLiteral("lblPanelStatus"));
  statusBar()->addWidget(lblPanelStatus, 1);

  TimerModemLight = new QTimer(this);
  TimerModemLight->setObjectName(QStringLiteral("TimerModemLight"));
  TimerModemLight->setInterval(1000);
  buildModemPicture(pnlClient);
  buildNarratorPicture(pnlClient);

  // From here on no item or button is enabled without something to do.
  fGate.Close();
}

namespace {

// Captions the three conventional items and the three addressable items of one Add Panel
// menu by the panels they add (tags 6 to 11); an item that adds no panel on the channel is not
// offered.
void applyAddPanelCaptions(const TFormZorvik& form, TChannel channel,
                           const std::array<const char*, 3>& conventional,
                           const std::array<const char*, 3>& addressable) {
  for (int i = 0; i < 3; ++i) {
    if (const std::optional<TPanelType> type = AddPanelTypeOf(6 + i, channel))
      form.Item(QLatin1String(conventional[i]))->setText(enumToStr(*type));
    QAction* item = form.Item(QLatin1String(addressable[i]));
    const std::optional<TPanelType> type = AddPanelTypeOf(9 + i, channel);
    item->setVisible(type.has_value());
    if (type) item->setText(enumToStr(*type));
  }
}

}  // namespace

void TFormZorvik::SetAddPanelMenuCaptions() {
  applyAddPanelCaptions(*this, fChannel,
                        {"mnuAddKorr302", "mnuAddKorr502", "mnuAddKorr1004"},
                        {"mnuAddVexoSmall", "mnuAddVexoLarge", "mnuAddVexoExtended"});
}

void TFormZorvik::SetAddPanelPopupCaptions() {
  applyAddPanelCaptions(*this, fChannel, {"PopupKorr302", "PopupKorr502", "PopupKorr1004"},
                        {"PopUpVexoSmall", "PopUpVexoLarge", "PopUpVexoExtended"});
  // A panel migrates to the largest addressable panel the channel adds.
  if (const std::optional<TPanelType> largest = AddPanelTypeOf(11, fChannel))
    Item(QStringLiteral("PopUpChangePanelToBrell1000"))
        ->setText(TranslateString(QStringLiteral("Migrate to ")) + enumToStr(*largest));
}
