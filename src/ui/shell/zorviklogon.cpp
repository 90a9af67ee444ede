// The logon of the main window and the menus it opens by the user's rights.
#include <QAction>
#include <QEvent>
#include <functional>

#include "comm/session/conventionalcontrol.h"
#include "comm/conventional/communication.h"
#include "comm/conventional/convpanellink.h"
#include "foundation/common/prompt.h"
#include "ui/commwindows/formcommunication.h"
#include "wire/port/seriallinkport.h"
#include "model/panels/conventional/status.h"
#include "model/properties/conv/propcomport.h"
#include "model/properties/project/propproject.h"
#include "model/properties/userhold.h"
#include "model/properties/users/users.h"
#include "model/properties/vexo/propvexopanel.h"
#include "ui/shell/changepasswordform.h"
#include "ui/shell/logonform.h"
#include "ui/shell/newuserform.h"
#include "ui/widgets/rights.h"
#include "ui/shell/vexologonform.h"
#include "ui/shell/frontpages/dialerpagecontrol.h"
#include "ui/shell/zorvikform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/editors/propsheetview.h"
#include "ui/widgets/glyphwarmup.h"
#include "ui/widgets/webhelpform.h"


void TFormZorvik::Logon() {
  if (fUsers->NumUsers() == 0) {
    fStartSteps.Finish();
    // The first administrator's window shows a help page of the shipped help set.
    FinishShippedWrite();
    fNewUser = CreateFirstAdministrator();
    if (!fNewUser) Terminate();
    return;
  }
  fNewUser = false;
  if (!RunLogon()) {
    Terminate();
    return;
  }
  fZorvikDrag = false;
  fPhoneDrag = false;
  StopModemLight();
  fBrellDialersOwnerDrawn = true;
  OwnerDrawBrellDialers();
  setItemEnabled("mnuReportSystem", true);
}

void TFormZorvik::OwnerDrawBrellDialers() {
  // The Brell dialers draw their own tabs.
  for (const char* dialer : {"pcBrell302Dialer", "pcBrell502Dialer", "pcBrell1004Dialer"})
    if (auto* tabs = findChild<TDialerPageControl*>(QLatin1String(dialer)))
      tabs->setOwnerDraw(true);
}

std::unique_ptr<TLogonWindow> TFormZorvik::CreateLogonWindow() {
  switch (fChannel) {
    case TChannel::Vexo_Tarn:
    case TChannel::Vexo_Mavro:
    case TChannel::Vexo_Yorl:
    case TChannel::Vexo_Fennic: return std::make_unique<TFormVexoLogon>(*fUsers);
    default: return std::make_unique<TFormLogon>(*fUsers);
  }
}

void TFormZorvik::PrepareLogonWindow() {
  if (fUsers->NumUsers() == 0) return;
  fLogonWindow = CreateLogonWindow();
  fLogonWindow->setChannel(fChannel);
}

bool TFormZorvik::RunLogon() {
  if (!fLogonWindow) PrepareLogonWindow();
  const std::unique_ptr<TLogonWindow> window = std::move(fLogonWindow);
  // The rest of the start and the panel pages are made while the technician types, not
  // before the window shows; all of it is there once the window has closed.
  fStartSteps.Add([this] { EnsureFrontPages(channelFamily()); });
  fStartSteps.RunAfterFirstFrame(window.get());
  for (int attempt = 0; attempt < 3; ++attempt) {
    window->mePassword()->clear();
    const int answer = window->exec();
    // A step that failed closed the window: its error ends the start here.
    fStartSteps.Finish();
    if (answer != QDialog::Accepted) return false;
    if (!window->ValidLogon()) continue;
    TPropUser* user = fUsers->CurrentUser();
    if (user->Change_Password() == TNoYes::Yes) {
      TFormChangePassword change;
      if (change.exec() != QDialog::Accepted) return false;
      // Both values in one save of the users file.
      fUsers->SetUserValues(user->UserNum,
                            {{QStringLiteral("Password"), change.edNewPassword->text()},
                             {QStringLiteral("Change_Password"), enumToStr(TNoYes::No)}});
    }
    AfterLogon();
    return true;
  }
  return false;
}

bool TFormZorvik::CreateFirstAdministrator() {
  TFormNewUser form(this);
  if (form.exec() != QDialog::Accepted) return false;
  fUsers->AddUser(TAuthority::Administrator);
  fUsers->LoadUsers();
  TPropUser* first = fUsers->GetPropUser(0);
  if (!first) {
    // The user list could not be written: nobody to log on.
    prompt().error(fUsers->Error());
    return false;
  }
  first->setUser_Name(form.edUserName->text());
  first->setLast_Name(form.edLastName->text());
  first->setFirst_Name(form.edFirstName->text());
  first->setPassword(form.edPassword->text());
  first->setPhone(form.edPhone->text());
  first->setE_Mail(form.edEMail->text());
  if (!fUsers->Logon(first->User_Name(), first->Password())) {
    prompt().error(fUsers->Error());
    return false;
  }
  AfterLogon();
  return true;
}

void TFormZorvik::AfterLogon() {
  fLoggedOn = true;
  DecideRights();
  fPropProject->AddActivity(CurrentUserName(), QStringLiteral("User Logon"));
  HideConfigureDelete();
  UpdateMenusForUserAndPanel();
  fStatus = new TStatus(this);
  fStatus->setObjectName(QStringLiteral("Status"));
  setPanelStatusModel(fStatus);
  SetManagementMenus();
  // The conventional link over the window's serial port, reporting into the status model,
  // and the window that logs its operations. Its status handler joins with the dialer
  // commands.
  fConvPort = std::make_unique<SerialLinkPort>();
  fCommunication = new TCommunication(fConvPort.get(), this);
  fCommunication->setObjectName(QStringLiteral("Communication"));
  fConvStatusLink = std::make_unique<ConvStatusLink>(fStatus);
  fCommunication->Status = fConvStatusLink.get();
  fFormCommunication = std::make_unique<TFormCommunication>(fCommunication);
  fFormCommunication->setObjectName(QStringLiteral("FormCommunication"));
  fFormCommunication->OnModemLightOff = [this] { StopModemLight(); };
  // The window's Hang Up button ends a call as the Communication menu's item does.
  fFormCommunication->OnHangUp = [this] { mnuHangUpClick(); };
  fCommunication->OnUpdateStatus = [this](QObject* sender, ConvLinkStatus* status) {
    OnConvStatusUpdate(sender, status);
  };
  // The dialer commands' and the Settings dialog's view of the port settings.
  fPropComPort = std::make_unique<TPropComPort>();
  HandPanelToCommunication();
  // The addressable session hangs this link up before it takes the serial port.
  if (SessionManager()) {
    fConvControl = std::make_unique<TCommunicationControl>(fCommunication);
    SessionServices services = SessionManager()->Services();
    services.conventionalLink = fConvControl.get();
    SessionManager()->SetServices(services);
  }
  AddWarmUpSteps();
}

void TFormZorvik::AddWarmUpSteps() {
  if (fWarmUpAdded || !fObjectInspector) return;
  fWarmUpAdded = true;
  // The first addressable panel shown binds its panel object to the inspector, which selects
  // the object's first row and has the help pane show that row's page: the page is laid out
  // ahead in the pane, and the glyphs of the inspector's rows rendered, while the technician
  // looks at the project tree.
  QPointer<TFormObjectInspector> inspector = fObjectInspector;
  if (channelFamily() == TPanelFamily::Vexo)
    fIdleSteps.Add([inspector] {
      const TPropVexoPanel panel;
      if (inspector && panel.PropCount() > 0)
        inspector->FormWebHelp->Preload(panel.HelpFileName(panel.PropName(0)));
    });
  fIdleSteps.Add([inspector] {
    if (inspector) WarmGlyphs(inspector->GridProps->font());
  });
  if (channelFamily() == TPanelFamily::Vexo) fIdleSteps.Add([this] { PrepareStatePictures(); });
  fIdleSteps.RunAfterFirstFrame(this);
}

TAuthority TFormZorvik::CurrentAuthority() const {
  // Nobody logged on has no rights: the last type has the fewest.
  return fLoggedOn ? fAuthority : TAuthority::Visitor;
}

void TFormZorvik::DecideRights() {
  // Before the logon nothing of the project is open, and the windows offer nothing.
  if (!fLoggedOn) return;
  fAuthority = fUsers->CurrentUser()->User_Type();
  TUserHold::Set(HasRight(fAuthority, TRight::ChangeValues),
                 HasRight(fAuthority, TRight::Communicate),
                 HasRight(fAuthority, TRight::UseDeviceLoopGroups));
}

QString TFormZorvik::CurrentUserName() const {
  return fLoggedOn ? fUsers->CurrentUser()->User_Name() : QString();
}

void TFormZorvik::HideConfigureDelete() {
  setItemVisible("mnuSeparator", false);
  setItemVisible("mnuDelete", false);
}

void TFormZorvik::UpdateMenusForUserAndPanel() {
  DecideRights();
  const bool shown = fPanelFamily != TPanelFamily::None;
  const bool conventional = fPanelFamily == TPanelFamily::Conventional;
  if (shown) {
    setItemVisible("mnuReadPanelDialer", conventional);
    setItemVisible("mnuWritePanelDialer", conventional);
    setItemVisible("mnuChangeAccessCode", true);
    setItemVisible("mnuCommunication", conventional);
    setItemVisible("mnuVexoCommunication", !conventional);
    setItemVisible("mnuTool", !conventional);
  } else {
    setItemVisible("mnuCommunication", false);
    setItemVisible("mnuVexoCommunication", false);
  }

  if (fObjectInspector)
    fObjectInspector->CanRevealSecrets = HasRight(CurrentAuthority(), TRight::RevealPasswords);
  // What the panel shown offers; the user's rights narrow each item (ControlAllowed).
  setItemEnabled("MnuConfigure", true);
  for (const char* name : {"mnuCommunication", "mnuVexoCommunication", "btnWriteToPanel",
                           "btnReadFromPanel", "btnConnect"})
    setItemEnabled(name, shown);
  for (const char* name : {"mnuNewProject", "mnuDeleteProject", "mnuImport", "mnuExport"})
    setItemEnabled(name, true);
  UpdateProjectItems();
  setItemEnabled("mnuSaveAsTemplate", shown);
  setItemEnabled("mnuDeleteTemplate", true);
  setItemEnabled("mnuReportSystemUser", true);
  UpdateTrainingMenu();
  ApplyRights();
}

void TFormZorvik::SetManagementMenus() {
  const TAuthority user = CurrentAuthority();
  setItemVisible("mnuManagement", HasRight(user, TRight::ManageUsersAndProjects));
  // The rights decide these (ControlAllowed).
  for (const char* name : {"mnuDelete", "PopupDelete", "PopupAddRegion", "PopupAddSite",
                           "PopupAddPanel", "PopUpChangePanelToBrell1000"})
    setItemEnabled(name, true);
}
