/*
 * Decides whether a control may be enabled by looking its name up in a fixed table that gives the
 * right it needs and whether a panel must be shown. ControlAllowed finds the row through a hash
 * built once from the table, then tests the user's right and the panel condition; ValuesEditable
 * tests one right without the table. Both go through granted, which refuses when nobody is logged
 * on. A name without a row is allowed, so a new control that needs a right must get a row.
 */
#include "ui/shell/controlrights.h"

#include <QHash>

#include "ui/widgets/rights.h"

namespace {

// One control and what it needs. The name must match the one passed to ControlAllowed letter for
// letter, case included: the table holds both "mnuAddRegion" and "MnuAddSite". Rows that leave
// needsPanel out get false.
struct ControlRow {
  const char* name;
  TRight right;
  // Only while a panel's page shows: the command reaches that panel.
  bool needsPanel = false;
};

// clang-format off
const ControlRow kControls[] = {
    // The project's structure: the Configure menu, the tree's pop-up and the templates.
    {"MnuConfigure", TRight::EditProjectTree},
    {"mnuAddRegion", TRight::EditProjectTree},
    {"MnuAddSite", TRight::EditProjectTree},
    {"mnuAddPanel", TRight::EditProjectTree},
    {"mnuAddBrell302", TRight::EditProjectTree},
    {"mnuAddBrell502", TRight::EditProjectTree},
    {"mnuAddBrell1004", TRight::EditProjectTree},
    {"mnuAddKorr302", TRight::EditProjectTree},
    {"mnuAddKorr502", TRight::EditProjectTree},
    {"mnuAddKorr1004", TRight::EditProjectTree},
    {"mnuAddVexoSmall", TRight::EditProjectTree},
    {"mnuAddVexoLarge", TRight::EditProjectTree},
    {"mnuAddVexoExtended", TRight::EditProjectTree},
    {"mnuDelete", TRight::EditProjectTree},
    {"PopupAddRegion", TRight::EditProjectTree},
    {"PopupAddSite", TRight::EditProjectTree},
    {"PopupAddPanel", TRight::EditProjectTree},
    {"PopupBrell302", TRight::EditProjectTree},
    {"PopupBrell502", TRight::EditProjectTree},
    {"PopupBrell1004", TRight::EditProjectTree},
    {"PopupKorr302", TRight::EditProjectTree},
    {"PopupKorr502", TRight::EditProjectTree},
    {"PopupKorr1004", TRight::EditProjectTree},
    {"PopUpVexoSmall", TRight::EditProjectTree},
    {"PopUpVexoLarge", TRight::EditProjectTree},
    {"PopUpVexoExtended", TRight::EditProjectTree},
    {"PopupDelete", TRight::EditProjectTree},
    {"PopUpSaveAsTemplate", TRight::EditProjectTree},
    {"PopUpCreateFromTemplate", TRight::EditProjectTree},
    {"mnuCreateFromTemplate", TRight::EditProjectTree},
    {"mnuSaveAsTemplate", TRight::EditProjectTree, true},
    {"mnuDeleteTemplate", TRight::EditProjectTree},
    {"PopUpChangePanelToBrell1000", TRight::MigratePanel},
    {"PopUpChangePanelToBrell254", TRight::MigratePanel},
    {"PopUpChangePanelToBrell127", TRight::MigratePanel},

    // Projects and users.
    {"mnuNewProject", TRight::ManageUsersAndProjects},
    {"mnuDeleteProject", TRight::ManageUsersAndProjects},
    {"mnuImport", TRight::ManageUsersAndProjects},
    {"mnuExport", TRight::ManageUsersAndProjects},
    {"mnuManagement", TRight::ManageUsersAndProjects},
    {"mnuUsers", TRight::ManageUsersAndProjects},
    {"mnuManageProject", TRight::ManageUsersAndProjects},
    {"mnuSave", TRight::SaveProject},
    {"mnuSaveAs", TRight::SaveProject},

    // Talking to the panel shown: both Communication menus, the dialer pop-up, the
    // Communication tab's buttons and the diagnostics window, which reads the panel.
    {"mnuCommunication", TRight::Communicate, true},
    {"mnuReadPanelDialer", TRight::Communicate, true},
    {"mnuWritePanelDialer", TRight::Communicate, true},
    {"mnuChangeAccessCode", TRight::Communicate, true},
    {"mnuReadPanelStatus", TRight::Communicate, true},
    {"mnuReadPanelHistory", TRight::Communicate, true},
    {"mnuReadWalkTest", TRight::Communicate, true},
    {"mnuReadDeviceStatus", TRight::Communicate, true},
    {"mnuReadDeviceSensitivity", TRight::Communicate, true},
    {"mnuReadAddrAnalogSystemStatus", TRight::Communicate, true},
    // The port's settings and hanging the line up reach no panel in particular.
    {"mnuComPort", TRight::Communicate},
    {"mnuHangUp", TRight::Communicate},
    {"mnuVexoCommunication", TRight::Communicate, true},
    {"VexoConnect", TRight::Communicate, true},
    {"VexoDisconnect", TRight::Communicate, true},
    {"VexoReadFromPanel", TRight::Communicate, true},
    {"VexoWriteToPanel", TRight::Communicate, true},
    {"mnuTransferFirmware", TRight::Communicate, true},
    {"btnConnect", TRight::Communicate, true},
    {"btnReadFromPanel", TRight::Communicate, true},
    {"btnWriteToPanel", TRight::Communicate, true},
    {"PopUpWritePanel", TRight::Communicate, true},
    {"PopUpReadPanel", TRight::Communicate, true},
    {"PopUpChangePasscode", TRight::Communicate, true},
    {"PopUpReadPanelStatus", TRight::Communicate, true},
    {"PopUpReadPanelHistory", TRight::Communicate, true},
    {"PopUpComPort", TRight::Communicate},
    {"PopUpHangUp", TRight::Communicate},
    {"mnuStatusDiagnostic", TRight::Communicate, true},

    // Front-page controls that store a value in the panel's file: how the panel is reached.
    {"rgVexoConnectionMethod", TRight::ChangeValues},
    {"rgVexoConnectionMethodItem0", TRight::ChangeValues},
    {"rgVexoConnectionMethodItem1", TRight::ChangeValues},
    {"rgVexoConnectionMethodItem2", TRight::ChangeValues},

    // Reports of the whole system.
    {"mnuReportSystem", TRight::SystemReports},
    {"mnuReportSystemUser", TRight::SystemReports},
};
// clang-format on

const QHash<QString, const ControlRow*>& controlIndex() {
  // Built on the first call and kept for the rest of the program. The pointers stay valid because
  // kControls is a constant array with static lifetime.
  static const QHash<QString, const ControlRow*> index = [] {
    QHash<QString, const ControlRow*> rows;
    for (const ControlRow& row : kControls) {
      // Each name may stand in one row. In a build without assertions, a second row of the same
      // name would replace the first in the hash, and its right would apply instead.
      Q_ASSERT(!rows.contains(QLatin1String(row.name)));
      rows.insert(QLatin1String(row.name), &row);
    }
    return rows;
  }();
  return index;
}

// The logon test comes first, so without a logon context.user is not looked at, whatever it holds.
bool granted(const TControlContext& context, TRight right) {
  return context.loggedOn && HasRight(context.user, right);
}

}  // namespace

bool ControlAllowed(const QString& name, const TControlContext& context) {
  // A name that is not in the hash yields a null pointer, the default value for a pointer type.
  const ControlRow* row = controlIndex().value(name);
  if (!row) return true;
  // Both conditions must hold. "mnuReadPanelStatus" with no panel shown gives false even to a user
  // with the Communicate right, while "mnuHangUp" leaves needsPanel false and gives true to the
  // same user.
  return granted(context, row->right) && (!row->needsPanel || context.panelShown);
}

// Asks for the same right as the "rgVexoConnectionMethod" rows and takes no account of panelShown.
bool ValuesEditable(const TControlContext& context) {
  return granted(context, TRight::ChangeValues);
}
