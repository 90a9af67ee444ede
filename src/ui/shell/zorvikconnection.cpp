// The main window's side of the session with an addressable panel: the Communication tab
// (connection method, Connect/Disconnect, Read, Write, help), the Communication menu, the
// rules that enable every communication control, the operations the session manager calls
// back, and the display of the session's status lines.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDockWidget>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "comm/session/vexosessionmanager.h"
#include "diagnostics/reportdata/reportdataobjects.h"
#include "foundation/common/prompt.h"
#include "foundation/settings/reginiobj.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/users/users.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexocomport.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexopanel.h"
#include "ui/commwindows/commbusyform.h"
#include "ui/commwindows/commstatusform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/diagnostics/frame/formdiagnostics.h"
#include "ui/shell/messagetable.h"
#include "ui/shell/projecttree.h"
#include "ui/shell/serialportchooser.h"
#include "wire/vexo/vexodialercommunication.h"
#include "ui/widgets/rights.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/helpwindow.h"

namespace {

// The Help button's picture, drawn here: a style's own help icon comes from the desktop's
// icon theme, and a theme without that picture leaves a broken glyph on the button.
QIcon helpIcon() {
  QIcon icon;
  // Each size is drawn on its own rather than scaled from one, so the mark stays sharp; the letter
  // takes three quarters of the side, giving 12, 18 and 24 pixels.
  for (const int size : {16, 24, 32}) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x5a, 0xb0));
    // The half-pixel inset keeps the smoothed edge inside the picture: at size 16 the circle runs
    // from 0.5 to 15.5.
    painter.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(size * 3 / 4);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
    // The painter must let go of the pixmap before the icon takes its copy.
    painter.end();
    icon.addPixmap(picture);
  }
  return icon;
}

// The connection methods in the order of the radio group's items, with their pictures and
// the tree nodes of their settings.
struct ConnectionMethodRow {
  // A row's position must equal the numeric value of its type. ShowConnectionMethod and
  // tsVexoCommunicationShow cast the type to an index, while the click handler turns a radio id
  // back into a type through this table, so a reordered row would show one method and store
  // another.
  TConnectionType type;
  // The caption and the hint are the untranslated texts; they go through TranslateString when the
  // tab is built.
  const char* item;     // radio item caption
  // Also the stem of the background panel's name: "ImgVexoTCPIP" gives "ImgVexoTCPIPPanel", by
  // which ShowConnectionMethod finds the panel again.
  const char* picture;  // picture object name
  const char* hint;
  QStyle::StandardPixmap icon;
  // The project tree node that rgVexoConnectionMethodClick selects once the method is chosen.
  int nodeKind;
};
// clang-format off
const ConnectionMethodRow kConnectionMethods[] = {
    {TConnectionType::ctModem,   "Modem",    "ImgVexoDialer",  "Modem",    QStyle::SP_DriveNetIcon, 951},
    {TConnectionType::ctComPort, "COM Port", "ImgVexoComPort", "Com Port", QStyle::SP_ComputerIcon, 952},
    {TConnectionType::ctTcpIp,   "TCP/IP",   "ImgVexoTCPIP",   "TCP/IP",   QStyle::SP_DirLinkIcon,  953},
};
// clang-format on

// Calls `onEvent` for the watched object's events of one type, letting them go on.
class EventHook : public QObject {
 public:
  // The hook is a child of the object it watches and is deleted with it, so callers create one
  // with new and keep no pointer. Whatever the callback captures must live as long as that object.
  EventHook(QObject* watched, QEvent::Type type, std::function<void()> onEvent)
      : QObject(watched), type_(type), onEvent_(std::move(onEvent)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A filter runs before the watched object handles the event, so the callback sees the object's
    // state from before its own handling.
    if (event->type() == type_) onEvent_();
    // The base class answers false, which lets the event go on to the widget.
    return QObject::eventFilter(watched, event);
  }

 private:
  QEvent::Type type_;
  std::function<void()> onEvent_;
};

// The serial device of the method shown: the addressable panel's cable or its modem. The
// choice is the user's own setting, stored as soon as a port is picked or a path typed.
constexpr char kSerialUse[] = "serialUse";

// Builds the row hidden and not yet tied to any setting. showSerialDevice gives it a label, a port
// and a use, and finds the parts again by the object names set here.
QWidget* buildSerialDeviceRow(QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("pnlVexoSerialDevice"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(row);
  label->setObjectName(QStringLiteral("lblVexoSerialDevice"));
  auto* chooser = new TSerialPortChooser(row);
  chooser->setObjectName(QStringLiteral("cbVexoSerialDevice"));
  label->setBuddy(chooser);
  layout->addWidget(label);
  layout->addWidget(chooser, 1);
  // Stores the device under the use held in the chooser's property. The property is invalid while
  // showSerialDevice refills the field and while TCP/IP is shown, and then nothing is stored.
  const auto store = [chooser] {
    const QVariant use = chooser->property(kSerialUse);
    if (use.isValid())
      RegIniObj().SetSerialDevice(static_cast<TSerialPortUse>(use.toInt()), chooser->Device());
  };
  // The activated signal comes only from a choice made by the user, not from a change made by
  // code; a typed path arrives through editingFinished on Return or loss of focus.
  QObject::connect(chooser, &QComboBox::activated, chooser, store);
  QObject::connect(chooser->lineEdit(), &QLineEdit::editingFinished, chooser, store);
  row->hide();
  return row;
}

// Shows the device row for a serial method (its COM number named in the empty field), or
// hides it for TCP/IP.
void showSerialDevice(QWidget* window, TVexoPanel& panel, TConnectionType type) {
  auto* row = window->findChild<QWidget*>(QStringLiteral("pnlVexoSerialDevice"));
  // No row means that the Communication tab has not been built, so there is nothing to show.
  if (!row) return;
  auto* chooser = row->findChild<TSerialPortChooser*>(QStringLiteral("cbVexoSerialDevice"));
  auto* label = row->findChild<QLabel*>(QStringLiteral("lblVexoSerialDevice"));
  TSerialPortUse use = TSerialPortUse::VexoComPort;
  int comNumber = 1;
  switch (type) {
    case TConnectionType::ctModem:
      use = TSerialPortUse::VexoModem;
      comNumber = TVexoDialerCommunication::kModemPortNumber;
      label->setText(TranslateString(QStringLiteral("Modem port")));
      break;
    case TConnectionType::ctComPort:
      // The stored number counts from zero, so 0 becomes COM 1 and 3 becomes COM 4. Without a
      // settings object the 1 set above stands.
      if (panel.PropComPort())
        comNumber = static_cast<int>(panel.PropComPort()->Com_Port_Number()) + 1;
      label->setText(TranslateString(QStringLiteral("Serial port")));
      break;
    case TConnectionType::ctTcpIp:
      row->hide();
      chooser->setProperty(kSerialUse, QVariant());
      return;
  }
  // The use is cleared before the refill and set again only after it. Otherwise a signal raised on
  // the way, say when going from the cable to the modem, could store one method's device under the
  // other's use.
  chooser->setProperty(kSerialUse, QVariant());
  chooser->SetComPort(comNumber);
  chooser->SetDevice(RegIniObj().SerialDevice(use));
  chooser->setProperty(kSerialUse, static_cast<int>(use));
  row->show();
}

// The object name matters as much as the caption: Handle and setItemEnabled address the buttons by
// it.
QPushButton* commButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  return button;
}

}  // namespace

// ---- The Communication tab ----

void TFormZorvik::buildVexoCommunicationTab(QWidget* tab) {
  // Without tracking, Qt sends mouse moves only while a button is held, and the hook that hides
  // the password hint would not see plain movement.
  tab->setMouseTracking(true);
  auto* layout = new QVBoxLayout(tab);

  auto* methods = new QGroupBox(TranslateString(QStringLiteral("Connection Method")), tab);
  methods->setObjectName(QStringLiteral("rgVexoConnectionMethod"));
  auto* group = new QButtonGroup(methods);
  group->setObjectName(QStringLiteral("rgVexoConnectionMethodItems"));
  auto* items = new QHBoxLayout(methods);
  auto* pictures = new QHBoxLayout;
  int index = 0;
  for (const ConnectionMethodRow& row : kConnectionMethods) {
    auto* item = new QRadioButton(TranslateString(QLatin1String(row.item)), methods);
    item->setObjectName(QStringLiteral("rgVexoConnectionMethodItem%1").arg(index));
    // The id is the row's index in kConnectionMethods; handlers and lookups rely on ids 0 to 2.
    group->addButton(item, index);
    items->addWidget(item);
    // The picture on its background panel: a press on either chooses the method.
    auto* background = new QFrame(tab);
    background->setObjectName(QLatin1String(row.picture) + QStringLiteral("Panel"));
    auto* picture = new QLabel(background);
    picture->setObjectName(QLatin1String(row.picture));
    picture->setToolTip(TranslateString(QLatin1String(row.hint)));
    picture->setPixmap(StandardPicture(row.icon));
    (new QHBoxLayout(background))->addWidget(picture);
    for (QObject* target : {static_cast<QObject*>(background), static_cast<QObject*>(picture)})
      new EventHook(target, QEvent::MouseButtonPress, [this, index] {
        // Disabling the radio group does not disable the pictures beside it, so the press has to
        // ask the group whether the method may change now.
        if (!findChild<QWidget*>(QStringLiteral("rgVexoConnectionMethod"))->isEnabled()) return;
        auto* chosen = findChild<QButtonGroup*>(QStringLiteral("rgVexoConnectionMethodItems"));
        // Checking a button from code emits no clicked signal, so the handler is called directly
        // on the next line.
        chosen->button(index)->setChecked(true);
        rgVexoConnectionMethodClick(index);
      });
    pictures->addWidget(background);
    ++index;
  }
  group->button(2)->setChecked(true);  // the form's own default: TCP/IP
  // The handlers are registered by object name, one per radio button; the item number is captured
  // by value because the loop variable is gone when they run.
  for (int item = 0; item < 3; ++item)
    Handle(group->button(item)->objectName(), [this, item] { rgVexoConnectionMethodClick(item); });
  layout->addWidget(methods);
  layout->addLayout(pictures);
  layout->addWidget(buildSerialDeviceRow(tab));

  auto* buttons = new QHBoxLayout;
  QPushButton* btnConnect = commButton(tab, "btnConnect", TranslateString(QStringLiteral("Connect")));
  QPushButton* btnRead =
      commButton(tab, "btnReadFromPanel", TranslateString(QStringLiteral("Read from panel")));
  QPushButton* btnWrite =
      commButton(tab, "btnWriteToPanel", TranslateString(QStringLiteral("Write to panel")));
  QPushButton* btnHelp = commButton(tab, "BitBtnHelp", TranslateString(QStringLiteral("Help")));
  btnHelp->setIcon(helpIcon());
  for (QPushButton* button : {btnConnect, btnRead, btnWrite, btnHelp}) buttons->addWidget(button);
  buttons->addStretch();
  layout->addLayout(buttons);

  auto* password = new QLabel(
      TranslateString(
          QStringLiteral("Logon to the panel with a level 2 password before writing to panel")),
      tab);
  password->setObjectName(QStringLiteral("lblVexoCommPassword"));
  password->hide();
  auto* rs232 = new QLabel(
      TranslateString(
          QStringLiteral("Set the \"RS232 CU Enable\" option on the panel before communicating")),
      tab);
  rs232->setObjectName(QStringLiteral("lblVexoCommRS232Enable"));
  rs232->hide();
  layout->addWidget(password);
  layout->addWidget(rs232);
  layout->addStretch();

  // The password hint while the mouse is over Write; the tab's background takes it away.
  new EventHook(btnWrite, QEvent::Enter, [password] { password->show(); });
  // This works through the mouse tracking switched on at the top of the function.
  new EventHook(tab, QEvent::MouseMove, [password] { password->hide(); });
  // Every showing of the tab takes the method from the panel again, which replaces the default
  // checked above.
  new EventHook(tab, QEvent::Show, [this] { tsVexoCommunicationShow(); });

  Handle(btnConnect->objectName(), [this] { Connect_Disconnect(); });
  Handle(btnRead->objectName(), [this] { btnReadFromPanelClick(); });
  Handle(btnWrite->objectName(), [this] { btnWriteToPanelClick(); });
  Handle(btnHelp->objectName(), [] { OpenHelpContext(4); });
}

void TFormZorvik::SetUpVexoCommunicationCommands() {
  // The menu items press the Communication tab's buttons, whichever page is made.
  const auto press = [this](const char* item, const char* button) {
    // The button is looked up when the item is triggered, not now. Only the pointer to its name is
    // captured, so the names passed in must be string literals.
    Handle(QLatin1String(item), [this, button] {
      // A click from code does nothing on a disabled button, so a menu item cannot get past the
      // rules that enable the buttons.
      frontControl<QPushButton*>(TPanelFamily::Vexo, QLatin1String(button))->click();
    });
  };
  press("VexoConnect", "btnConnect");
  // Both items press the same button, because Connect_Disconnect picks the action from the
  // session's status.
  press("VexoDisconnect", "btnConnect");
  press("VexoReadFromPanel", "btnReadFromPanel");
  press("VexoWriteToPanel", "btnWriteToPanel");
  Handle(QStringLiteral("mnuValidateProject"), [this] { mnuValidateProjectClick(); });
  if (auto* menu = findChild<QMenu*>(QStringLiteral("mnuVexoCommunication")))
    connect(menu, &QMenu::aboutToShow, this, [this] { mnuVexoCommunicationShow(); });
}

void TFormZorvik::mnuVexoCommunicationShow() {
  // Read at each opening of the menu, so a changed setting takes effect without rebuilding the
  // menu.
  const bool firmware = RegIniObj().Firmware();
  setItemVisible("mnuFirmwareSeparator", firmware);
  setItemVisible("mnuTransferFirmware", firmware);
}

// Brings the tab in line with the panel's stored method. It calls ShowConnectionMethod and not the
// click handler, so merely showing the tab neither ends a session nor writes the setting.
void TFormZorvik::tsVexoCommunicationShow() {
  TVexoPanel* panel = vexoPanel();
  if (!panel || !panel->PropPanel()) return;
  const TConnectionType type = panel->PropPanel()->Connection_Type();
  if (auto* group = frontControl<QButtonGroup*>(TPanelFamily::Vexo,
                                                QStringLiteral("rgVexoConnectionMethodItems")))
    if (QAbstractButton* item = group->button(static_cast<int>(type))) item->setChecked(true);
  ShowConnectionMethod(type);
}

// Displays one method: its hint, its serial device and its settings in the object inspector. It
// does not store the choice; that is left to rgVexoConnectionMethodClick.
void TFormZorvik::ShowConnectionMethod(TConnectionType ConnectionType) {
  auto* rs232 = frontControl<QLabel*>(TPanelFamily::Vexo, QStringLiteral("lblVexoCommRS232Enable"));
  // Both hints are hidden before any early return, so none is left over from the method shown
  // before; only the COM port case shows its own again.
  rs232->hide();
  frontControl<QLabel*>(TPanelFamily::Vexo, QStringLiteral("lblVexoCommPassword"))->hide();
  TVexoPanel* panel = vexoPanel();
  if (!panel) return;
  const int index = static_cast<int>(ConnectionType);
  // The type comes from stored panel data and is used below as a table index, so it is checked
  // first.
  if (index < 0 || index > 2) return;
  TPropBase* settings = nullptr;
  switch (ConnectionType) {
    case TConnectionType::ctModem: settings = panel->PropCUDialer(); break;
    case TConnectionType::ctComPort:
      settings = panel->PropComPort();
      rs232->show();
      break;
    case TConnectionType::ctTcpIp: settings = panel->PropTCPIP(); break;
  }
  showSerialDevice(this, *panel, ConnectionType);
  auto* control =
      frontControl<QWidget*>(TPanelFamily::Vexo, QLatin1String(kConnectionMethods[index].picture) +
                                                     QStringLiteral("Panel"));
  // The panel may have no object for this method; the inspector's content is then left alone,
  // though its dock is still shown.
  if (settings) InspectProperty(false, control, settings);
  fObjectInspectorDock->show();
}

void TFormZorvik::rgVexoConnectionMethodClick(int index) {
  TVexoPanel* panel = vexoPanel();
  if (!panel || !panel->PropPanel() || index < 0 || index > 2) return;
  const TConnectionType chosen = kConnectionMethods[index].type;
  // Read before the new type is stored, since the comparison below needs the old one.
  const TConnectionType before = panel->PropPanel()->Connection_Type();
  ShowConnectionMethod(chosen);
  // Only a real change ends a session: with TCP/IP stored and connected, choosing COM Port
  // disconnects, while choosing TCP/IP again leaves the session open.
  if (chosen != before && SessionManager() &&
      SessionManager()->SMConnectionStatus() == TConnectionStatusType::ctConnected) {
    // Cleared before disconnecting, so that no upload handler set for the old session is called
    // through it afterwards.
    SessionManager()->OnConfiguration_UploadReady = nullptr;
    DisconnectFromPanel(
        [manager = SessionManager()](QObject* sender) { manager->OnCUDisconnectFromPanelReady(sender); });
    // DisconnectFromPanel has just switched the buttons and the addressable menu off. The
    // completion event passed above is the manager's own, not OnDisconnectedFromPanelReady, so
    // they are switched on again here.
    EnableDisableItems(true);
  }
  // Stored only after the disconnection has been requested, so the request is made while the panel
  // still holds the method of the open session.
  panel->PropPanel()->setConnection_Type(chosen);
  SelectNodeByKind(kConnectionMethods[index].nodeKind, false);
}

// ---- The operations the session calls ----

void TFormZorvik::ConnectToPanel(const TExecuteEvent& aEvent) {
  // A connection starts only from the disconnected state. In any other state the call returns
  // without running aEvent, so a caller must not count on the event.
  if (!SessionManager() ||
      SessionManager()->SMConnectionStatus() != TConnectionStatusType::ctDisconnected)
    return;
  // Checked before the controls are touched; with no addressable panel open they keep their state.
  TVexoPanel* expected = vexoPanel();
  if (!expected) return;
  // The controls are shut before the session is asked, so an event that ran within the call would
  // still have the last word on them.
  UpdatingGUIsOnTryingToConnect();
  SessionManager()->ConnectToPanel(
      mapVexoPanel(), actualVexoPanel(), diagnosticVexoPanel(), expected,
      [this](const QString& info, bool popup) { VexoCommunicationDisplayInfo(info, popup); },
      aEvent);
}

// Unlike DisconnectConnectedSession, this also breaks off an attempt to connect, or a session that
// is busy or in error. When already disconnected or disconnecting it returns without running
// aEvent.
void TFormZorvik::DisconnectFromPanel(const TExecuteEvent& aEvent) {
  if (!SessionManager()) return;
  const TConnectionStatusType state = SessionManager()->SMConnectionStatus();
  if (state == TConnectionStatusType::ctDisconnected ||
      state == TConnectionStatusType::ctTryingToDisconnect)
    return;
  UpdatingGUIsOnTryingToDisConnect();
  ResetVexoFacia();
  SessionManager()->DisconnectFromPanel(aEvent);
}

// Ends a session only in the plain connected state; in the other states it does nothing, and the
// controls stay as they are.
void TFormZorvik::DisconnectConnectedSession() {
  if (SessionManager() &&
      SessionManager()->SMConnectionStatus() == TConnectionStatusType::ctConnected)
    DisconnectFromPanel([this](QObject* sender) { OnDisconnectedFromPanelReady(sender); });
}

bool TFormZorvik::TransferUnderWay() const {
  // Both conditions are needed: fOwnOperation says what was started, and the status rules out a
  // value still standing after the session has ended.
  return SessionManager() &&
         SessionManager()->SMConnectionStatus() != TConnectionStatusType::ctDisconnected &&
         (fOwnOperation == OwnOperation::Read || fOwnOperation == OwnOperation::Write ||
          fOwnOperation == OwnOperation::DifferenceRead);
}

// False means that a transfer is running and nothing was closed. True means that the caller may go
// on, not that the panel is already disconnected: the end of the session is reported later through
// the event, and an attempt to connect is left running.
bool TFormZorvik::DisconnectAndHideStatusForm() {
  if (!SessionManager()) return true;
  if (TransferUnderWay()) {
    prompt().information(TranslateString(QStringLiteral(
        "A read or write with the panel is under way: let it end, or cancel it in the "
        "Communication Status window, first.")));
    return false;
  }
  DisconnectConnectedSession();
  SessionManager()->ShowStatusForm(false);
  return true;
}

// One button serves both directions, and the session's status decides which. The two transitional
// states only tell the user to wait.
void TFormZorvik::Connect_Disconnect() {
  if (!SessionManager()) return;
  switch (SessionManager()->SMConnectionStatus()) {
    case TConnectionStatusType::ctTryingToConnect:
      prompt().information(TranslateString(QStringLiteral("Trying to connect. Please Wait...")));
      break;
    case TConnectionStatusType::ctConnected:
      DisconnectConnectedSession();
      break;
    case TConnectionStatusType::ctTryingToDisconnect:
      prompt().information(TranslateString(QStringLiteral("Trying to disconnect. Please Wait...")));
      break;
    case TConnectionStatusType::ctDisconnected:
      ConnectToPanel([this](QObject* sender) { OnConnectedToPanelReady(sender); });
      break;
    // A press in these states is ignored. They are listed without a default label, so a compiler
    // that checks switches can point out a state added later.
    case TConnectionStatusType::ctInSession:
    case TConnectionStatusType::ctError:
    case TConnectionStatusType::ctBusy:
      break;
  }
}

void TFormZorvik::btnConnectClick() { Connect_Disconnect(); }

// Keeps the tab's button, the two menu items and the diagnostics window's button in step. Exactly
// one of the two menu items is asked to be enabled, the one that matches the caption.
void TFormZorvik::setConnectCaption(bool offerConnect) {
  const QString caption = offerConnect ? QStringLiteral("Connect") : QStringLiteral("Disconnect");
  frontControl<QPushButton*>(TPanelFamily::Vexo, QStringLiteral("btnConnect"))
      ->setText(TranslateString(caption));
  setItemEnabled("VexoConnect", offerConnect);
  setItemEnabled("VexoDisconnect", !offerConnect);
  // The diagnostics window may not exist; its button is changed only when it does.
  if (TFormDiagnostics* diagnostics = FormDiagnostics())
    diagnostics->ConnectButton()->setText(TranslateString(caption));
}

// The caption turns to Disconnect when the attempt starts, not when it succeeds.
// OnConnectedToPanelReady therefore leaves it alone, and ConnectToPanelFailed has to turn it back.
void TFormZorvik::UpdatingGUIsOnTryingToConnect() {
  EnableCommunicationGUI(false);
  setConnectCaption(false);
}

// Here too the caption changes at the start, so OnDisconnectedFromPanelReady only has to enable
// the controls.
void TFormZorvik::UpdatingGUIsOnTryingToDisConnect() {
  EnableCommunicationGUI(false);
  setConnectCaption(true);
}

void TFormZorvik::OnConnectedToPanelReady(QObject*) {
  GetCommStatusForm()->ShowStatusForm(false);
  EnableCommunicationGUI(true);
}

void TFormZorvik::OnDisconnectedFromPanelReady(QObject*) { EnableCommunicationGUI(true); }

void TFormZorvik::EnableCommunicationGUI(bool aAllow) {
  // The menu, Read and Write also need the user's right to communicate, while Connect and the
  // connection method follow aAllow. With aAllow true and no such right, Connect is requested on
  // and Read and Write off.
  const bool menu = aAllow && HasRight(CurrentAuthority(), TRight::Communicate);
  setItemEnabled("mnuVexoCommunication", menu);
  setItemEnabled("btnConnect", aAllow);
  setItemEnabled("btnReadFromPanel", menu);
  setItemEnabled("btnWriteToPanel", menu);
  EnableConnectionMethod(aAllow);
  EnableDiagnosticsWindow(aAllow);
}

void TFormZorvik::EnableConnectionMethod(bool aEnable) {
  // The serial device goes with the method: neither changes under an open session. Both live
  // on the addressable page, whose index finds them without a walk of the whole window (no
  // item of the gate carries their names); before the page is made they are enabled later.
  for (const char* name : {"rgVexoConnectionMethod", "pnlVexoSerialDevice"}) {
    // This path sets the widget directly, so the gate's verdict is combined with the request here:
    // the control is enabled only when both agree. A control not found in the page's index goes
    // through setItemEnabled instead.
    if (QWidget* control =
            fVexoControls ? fVexoControls->find<QWidget*>(QLatin1String(name)) : nullptr)
      control->setEnabled(aEnable && fGate.IsAllowed(QLatin1String(name)));
    else
      setItemEnabled(name, aEnable);
  }
}

// Switches only the items listed here. The connection method and the diagnostics window, which
// EnableCommunicationGUI also handles, keep their state.
void TFormZorvik::EnableDisableItems(bool Enable) {
  for (const char* name : {"btnWriteToPanel", "btnReadFromPanel", "btnConnect",
                           "mnuCommunication", "mnuVexoCommunication"})
    setItemEnabled(name, Enable);
}

void TFormZorvik::ConnectToPanelFailed() {
  if (SessionManager()) {
    SessionManager()->PanelStatusTimer().stop();
    // Only an unfinished attempt is put back to disconnected; any other state is left as it is.
    // Without this step Connect_Disconnect would keep answering that it is trying to connect, and
    // ConnectToPanel would refuse to start.
    if (SessionManager()->SMConnectionStatus() == TConnectionStatusType::ctTryingToConnect)
      SessionManager()->SetSMConnectionStatus(TConnectionStatusType::ctDisconnected);
  }
  setConnectCaption(true);
  EnableCommunicationGUI(true);
}

TConnectionType TFormZorvik::CurrentPanelConnectionType() {
  TVexoPanel* panel = vexoPanel();
  // With no addressable panel or no panel properties the answer is TCP/IP, the same default as the
  // radio group's.
  return panel && panel->PropPanel() ? panel->PropPanel()->Connection_Type()
                                     : TConnectionType::ctTcpIp;
}

// The session's display callback, passed by ConnectToPanel. Each line goes to the status bar, the
// status window and the diagnostics window; the popup is an addition, not a replacement.
void TFormZorvik::VexoCommunicationDisplayInfo(const QString& DisplayInfo, bool aPopupMsg) {
  statusBar()->showMessage(DisplayInfo);
  GetCommStatusForm()->AddCommStatusMessage(DisplayInfo);
  SetDiagnosticsCommStatus(DisplayInfo);
  if (aPopupMsg) PostInfoMessage(DisplayInfo);
}

QObject* TFormZorvik::MessageReceiver() { return fMessageTable; }

void TFormZorvik::OnSessionClosed() { RestoreToolWindows(); }

// ---- The session's services ----

void TFormZorvik::CreateCommStatusForm() { GetCommStatusForm(); }

// Has to run once the session manager exists; without one it returns and creates nothing.
void TFormZorvik::SetUpSessionServices() {
  if (!SessionManager()) return;
  TCommStatusForm* statusForm = GetCommStatusForm();
  statusForm->SetSessionManager(SessionManager());
  SessionManager()->OnCloseCommunication = [this] { OnSessionClosed(); };
  // The form owns the wait object and the report documents, while the services carry bare pointers
  // to them. They must therefore live as long as the manager may use those services.
  fBusyWait = std::make_unique<BusyFormWait>(statusForm);
  // Starts from a copy of the manager's current services, so the entries not set here keep their
  // values when the whole set is handed back.
  SessionServices services = SessionManager()->Services();
  services.mainWindow = this;
  services.statusWindow = statusForm;
  services.busyWait = fBusyWait.get();
  fReportDocuments = std::make_unique<TReportDataDocuments>();
  services.reports = fReportDocuments.get();
  // The changes were made on a local copy and reach the manager only through this call.
  SessionManager()->SetServices(services);
}

// ---- The panel objects ----

TVexoPanel* TFormZorvik::vexoPanel() const { return dynamic_cast<TVexoPanel*>(fPanel.get()); }
// This accessor and the two after it lend bare pointers to panels that the form keeps, null while
// none is set. vexoPanel differs in casting the open project's panel, so it is also null when that
// panel is of another type.
TVexoPanel* TFormZorvik::actualVexoPanel() const { return fActualPanel.get(); }
TVexoPanel* TFormZorvik::mapVexoPanel() const { return fActualMapPanel.get(); }
TVexoPanel* TFormZorvik::diagnosticVexoPanel() const { return fDiagnosticPanel.get(); }
