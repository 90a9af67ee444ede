// The node dispatcher: the one routine that turns the selected tree node into what the user
// sees. It opens the node's panel when needed, brings the right page and tab forward, gives the
// inspector the node's objects with the page element that stands for them, and points the
// inspector's help at the node's topic. What each node does is kept in tables below.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDockWidget>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTreeWidget>
#include <optional>

#include "comm/conventional/communication.h"
#include "comm/session/vexosessionmanager.h"
#include "foundation/common/globals.h"
#include "foundation/common/prompt.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/conventional/convpanel.h"
#include "model/panels/conventional/interlocks/brellinterlocks.h"
#include "model/panels/conventional/interlocks/korrinterlocks.h"
#include "model/panels/conventional/interlocks/remotemodules.h"
#include "model/panels/conventional/interlocks/zonepairs.h"
#include "model/properties/conv/propstatus.h"
#include "model/panels/conventional/korrpanel.h"
#include "model/panels/vexo/vexoeventlist.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/conv/propkorr.h"
#include "model/properties/conv/proppanel.h"
#include "model/properties/project/propproject.h"
#include "model/properties/vexo/propvexoannunciator.h"
#include "model/properties/vexo/propvexocomport.h"
#include "model/properties/vexo/propvexodialer.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexooffpremisedefaults.h"
#include "model/properties/vexo/propvexoprinter.h"
#include "model/properties/vexo/proptcpip.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/userhold.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/shell/projecttree.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/exceptiontext.h"
#include "ui/widgets/webhelpform.h"

using namespace projecttree;

namespace {

// ---- Addressable panel nodes ----

// What a node hands to the inspector.
enum class VexoObject {
  None,
  Panel,
  Contact,
  Banner,
  Dialer,
  Account,
  OffPremiseDefaults,
  IPDialer,
  IPAccount,
  CUDialer,
  ComPort,
  TCPIP,
  Printer,
  Annunciator,
};

// What a node does besides: hand an object over (Inspect), empty and hide the inspector
// (Clear), open an editor window and come back to the panel node (Reselect), show the
// connection method, or list the events.
enum class VexoStep { Inspect, Clear, Reselect, Communication, Events };

struct VexoNodeRow {
  int first;  // the node's code; a numbered node's codes run first..last (number 1..)
  int last;
  const char* tab;  // the page's tab brought forward; "" the model's tab; nullptr unchanged
  VexoStep step;
  VexoObject object;
  const char* control;  // the page element (its container is marked), %1 the number
  bool multiSelect;     // added to the inspector's objects while the page builds a selection
  const char* helpFolder;
  const char* helpTopic;  // nullptr: the help stays as it is
};

// clang-format off
const VexoNodeRow kVexoNodes[] = {
    {9, 9, "", VexoStep::Inspect, VexoObject::Panel, nullptr, false, nullptr, nullptr},
    {90, 90, "", VexoStep::Inspect, VexoObject::Contact, nullptr, false, nullptr, nullptr},
    {91, 91, "", VexoStep::Inspect, VexoObject::Banner, nullptr, false, nullptr, nullptr},
    {92, 92, "tsVexoNACs", VexoStep::Clear, VexoObject::None, nullptr, false, "Brell_PLUS/", "NACs"},
    {93, 93, nullptr, VexoStep::Reselect, VexoObject::Panel, nullptr, false, nullptr, nullptr},
    {910, 910, nullptr, VexoStep::Reselect, VexoObject::Panel, nullptr, false, nullptr, nullptr},
    {911, 911, nullptr, VexoStep::Reselect, VexoObject::Panel, nullptr, false, nullptr, nullptr},
    {94, 94, "tsVexoCMS", VexoStep::Clear, VexoObject::None, nullptr, false, "Vexo/", "Accounts"},
    {941, 941, "tsVexoCMS", VexoStep::Inspect, VexoObject::Dialer, "imgVexoCMSDialer", true, nullptr, nullptr},
    {942, 942, "tsVexoCMS", VexoStep::Clear, VexoObject::None, nullptr, false, nullptr, nullptr},
    {943, 944, "tsVexoCMS", VexoStep::Inspect, VexoObject::Account, "imgVexoCMSAccount%1", true, nullptr, nullptr},
    {945, 945, "tsVexoCMS", VexoStep::Clear, VexoObject::None, nullptr, false, "Vexo/", "Accounts"},
    {946, 946, "tsVexoCMS", VexoStep::Inspect, VexoObject::OffPremiseDefaults, "imgVexoCMSOffPremiseDefaults", false, nullptr, nullptr},
    {9421, 9428, "tsVexoCMS", VexoStep::Inspect, VexoObject::IPDialer, "imgVexoCMSIPDialer%1", true, nullptr, nullptr},
    {9451, 9458, "tsVexoCMS", VexoStep::Inspect, VexoObject::IPAccount, "imgVexoCMSOHReceiver%1", true, nullptr, nullptr},
    {95, 95, "tsVexoCommunication", VexoStep::Communication, VexoObject::None, nullptr, false, nullptr, nullptr},
    {951, 951, "tsVexoCommunication", VexoStep::Inspect, VexoObject::CUDialer, "ImgVexoDialer", false, nullptr, nullptr},
    {952, 952, "tsVexoCommunication", VexoStep::Inspect, VexoObject::ComPort, "ImgVexoComPort", false, nullptr, nullptr},
    {953, 953, "tsVexoCommunication", VexoStep::Inspect, VexoObject::TCPIP, "ImgVexoTCPIP", false, nullptr, nullptr},
    {96, 96, "tsVexoEvents", VexoStep::Events, VexoObject::None, nullptr, false, nullptr, nullptr},
    {97, 97, "tsVexoPrinter", VexoStep::Inspect, VexoObject::Printer, "imgVexoPrinter", false, nullptr, nullptr},
    {98, 98, "tsVexoAnnunciators", VexoStep::Clear, VexoObject::None, nullptr, false, nullptr, nullptr},
    {981, 988, "tsVexoAnnunciators", VexoStep::Inspect, VexoObject::Annunciator, "imgVexoAnnunciator%1", true, nullptr, nullptr},
    {99, 99, "tsVexoDevices", VexoStep::Clear, VexoObject::None, nullptr, false, nullptr, nullptr},
    {991, 991, nullptr, VexoStep::Reselect, VexoObject::None, nullptr, false, nullptr, nullptr},
    {992, 992, nullptr, VexoStep::Reselect, VexoObject::Panel, nullptr, false, nullptr, nullptr},
};
// clang-format on

TPropBase* vexoObject(TVexoPanel& panel, VexoObject object, int n) {
  switch (object) {
    case VexoObject::None: return nullptr;
    case VexoObject::Panel: return panel.PropPanel();
    case VexoObject::Contact: return panel.PropPanelContact();
    case VexoObject::Banner: return panel.PropBanner();
    case VexoObject::Dialer: return panel.PropDialer();
    case VexoObject::Account: return panel.GetPropAccount(n);
    case VexoObject::OffPremiseDefaults: return panel.PropOffPremiseDefaults();
    case VexoObject::IPDialer: return panel.GetPropVexoIPDialers(n);
    case VexoObject::IPAccount: return panel.GetPropVexoIPAccounts(n);
    case VexoObject::CUDialer: return panel.PropCUDialer();
    case VexoObject::ComPort: return panel.PropComPort();
    case VexoObject::TCPIP: return panel.PropTCPIP();
    case VexoObject::Printer: return panel.PropPrinter();
    case VexoObject::Annunciator: return panel.GetPropAnnunciator(n);
  }
  return nullptr;
}

// The model tab of the addressable page by channel; nullptr leaves the page as it is.
const char* modelTab(TChannel channel) {
  switch (channel) {
    case TChannel::Vexo_Tarn: return "tsTarnPanel";
    case TChannel::Vexo_Mavro: return "tsMavroPanel";
    case TChannel::Vexo_Yorl: return "tsYorlPanel";
    case TChannel::Vexo_Fennic: return "tsFennicPanel";
    default: return nullptr;
  }
}

// ---- Conventional panel nodes ----

// The conventional node of a code under a panel of kind k, with its number n.
enum class ConvNode {
  Panel, Contact, Banner, IDCs, NACs, Dialer, Peripherals, IDC, NAC, Configuration,
  BasicConfiguration, AdvancedConfiguration, Accounts, Account, Events, SystemEvents, IDCEvents,
  NACEvents, RestoreEvents, Unknown,
};

struct ConvCode {
  ConvNode node;
  int n;
};

ConvCode convNodeOf(int k, int code) {
  const int d = code - 1000 * k, c = code - 100 * k, t = code - 10 * k;
  if (code == k) return {ConvNode::Panel, 0};
  if (t >= 0 && t <= 5)
    return {std::array{ConvNode::Contact, ConvNode::Banner, ConvNode::IDCs, ConvNode::NACs,
                       ConvNode::Dialer, ConvNode::Peripherals}[size_t(t)],
            0};
  if (c >= 20 && c <= 29) return {ConvNode::IDC, c - 19};
  if (c >= 31 && c <= 34) return {ConvNode::NAC, c - 30};
  if (c == 41) return {ConvNode::Configuration, 0};
  if (c == 42) return {ConvNode::Accounts, 0};
  if (c == 43) return {ConvNode::Events, 0};
  if (d == 411) return {ConvNode::BasicConfiguration, 0};
  if (d == 412) return {ConvNode::AdvancedConfiguration, 0};
  if (d == 421 || d == 422) return {ConvNode::Account, d - 420};
  if (d >= 431 && d <= 434)
    return {std::array{ConvNode::SystemEvents, ConvNode::IDCEvents, ConvNode::NACEvents,
                       ConvNode::RestoreEvents}[size_t(d - 431)],
            0};
  return {ConvNode::Unknown, 0};
}

// The model of a conventional panel node's kind (3 to 8).
TPanelType convTypeOfKind(int kind) {
  return static_cast<TPanelType>(kind <= 5 ? kind - 3 : kind);
}

// What a conventional node brings forward: the main tab, the dialer's tab (nullptr: none) and
// the help topic on a Brell and on a Korr panel (nullptr: unchanged); whether the Brell
// dialer's event lists are filled again first.
struct ConvNodeRow {
  ConvNode node;
  const char* mainTab;
  const char* dialerTab;
  const char* brellHelp;
  const char* korrHelp;
  bool listsRefilled;
};

// clang-format off
const ConvNodeRow kConvNodes[] = {
    {ConvNode::Panel, "Panel", nullptr, nullptr, nullptr, false},
    {ConvNode::Contact, "Panel", nullptr, nullptr, nullptr, false},
    {ConvNode::Banner, "Panel", nullptr, nullptr, nullptr, false},
    {ConvNode::IDCs, "Panel", nullptr, "Brell_CONV/IDCs", "Brell_PLUS/IDCs", false},
    {ConvNode::NACs, "Panel", nullptr, "Brell_CONV/NACs", "Brell_PLUS/NACs", false},
    {ConvNode::Dialer, "Dialer", "DialerConfiguration", "Brell_CONV/Dialer", "Brell_CONV/Dialer", false},
    {ConvNode::Peripherals, "Peripherals", nullptr, "Brell_CONV/PERIPHERALS", "Brell_PLUS/Peripherals", false},
    {ConvNode::IDC, "Panel", nullptr, nullptr, nullptr, false},
    {ConvNode::NAC, "Panel", nullptr, nullptr, nullptr, false},
    {ConvNode::Configuration, "Dialer", "DialerConfiguration", "Brell_CONV/Dialer_Configuration", "Brell_CONV/Dialer_Configuration", false},
    {ConvNode::BasicConfiguration, "Dialer", "DialerConfiguration", "Brell_CONV/Dialer_Basic_Configuration", "Brell_CONV/Dialer_Basic_Configuration", false},
    {ConvNode::AdvancedConfiguration, "Dialer", "DialerConfiguration", "Brell_CONV/Dialer_Advance_Configuration", "Brell_CONV/Dialer_Advance_Configuration", false},
    {ConvNode::Accounts, "Dialer", "DialerAccounts", "Brell_CONV/Accounts", "Brell_PLUS/Accounts", false},
    {ConvNode::Account, "Dialer", "DialerAccounts", nullptr, nullptr, false},
    {ConvNode::Events, "Dialer", "DialerEventsSystem", "Brell_CONV/Events", "Brell_PLUS/Events", false},
    {ConvNode::SystemEvents, "Dialer", "DialerEventsSystem", nullptr, nullptr, true},
    {ConvNode::IDCEvents, "Dialer", "DialerEventsIDC", nullptr, nullptr, true},
    {ConvNode::NACEvents, "Dialer", "DialerEventsNAC", nullptr, nullptr, true},
    {ConvNode::RestoreEvents, "Dialer", "DialerEventsRestore", nullptr, nullptr, false},
};
// clang-format on

const char* const kConvModels[] = {"Brell302", "Brell502", "Brell1004",
                                   "Korr302",  "Korr502",  "Korr1004"};

template <typename T>
std::vector<TPropBase*> objectsOf(const std::vector<T*>& list) {
  return {list.begin(), list.end()};
}

// The dialer objects a conventional panel shows: a Brell panel's follow its dialer model
// (its own for BrellDACT, the Korr-type ones for KorrDACT, none otherwise); a Korr panel
// always shows its own.
struct DialerObjects {
  TPropBase* dialer = nullptr;
  TPropBase* config = nullptr;
  TPropBase* account[2] = {nullptr, nullptr};
  std::vector<TPropBase*> system, idc, nac, restore;
};

DialerObjects dialerObjectsOf(TPanelBase* panel) {
  DialerObjects objects;
  if (auto* brell = dynamic_cast<TConvPanel*>(panel)) {
    const TDialerModel model = brell->PropPanel()->Dialer_Model();
    if (model == TDialerModel::BrellDACT) {
      objects = {brell->PropDialer(), brell->PropDialerConfig(),
                 {brell->GetPropAccount(1), brell->GetPropAccount(2)},
                 objectsOf(brell->PropSystemEvents()), objectsOf(brell->PropIDCEvents()),
                 objectsOf(brell->PropNACEvents()), objectsOf(brell->PropRestoreEvents())};
    } else if (model == TDialerModel::KorrDACT) {
      objects = {brell->PropKorrDialer(), brell->PropKorrDialerConfig(),
                 {brell->GetPropKorrDialerAccount(1), brell->GetPropKorrDialerAccount(2)},
                 objectsOf(brell->PropKorrSystemEvents()), objectsOf(brell->PropKorrIDCEvents()),
                 objectsOf(brell->PropKorrNACEvents()), {}};
    }
  } else if (auto* korr = dynamic_cast<TKorrPanel*>(panel)) {
    objects = {korr->PropDialer(), korr->PropDialerConfig(),
               {korr->GetPropAccount(1), korr->GetPropAccount(2)},
               objectsOf(korr->PropSystemEvents()), objectsOf(korr->PropIDCEvents()),
               objectsOf(korr->PropNACEvents()), {}};
  }
  return objects;
}

TPropBase* convPanelObject(TPanelBase* panel) {
  if (auto* brell = dynamic_cast<TConvPanel*>(panel)) return brell->PropPanel();
  if (auto* korr = dynamic_cast<TKorrPanel*>(panel)) return korr->PropPanel();
  return nullptr;
}

TPropBase* convIDCZone(TPanelBase* panel, int n) {
  if (auto* brell = dynamic_cast<TConvPanel*>(panel)) return brell->GetPropIDCZone(n);
  if (auto* korr = dynamic_cast<TKorrPanel*>(panel)) return korr->GetPropIDCZone(n);
  return nullptr;
}

// Class A of a zone's class value, whatever the family calls it.
bool isClassA(TPropBase* zone, const char* propName) {
  const QString value = zone->GetPropValue(QLatin1String(propName));
  return value == QLatin1String("A") || value == QLatin1String("ppA");
}


}  // namespace

// ---- The dispatcher ----

void TFormZorvik::ShowSelectedNode() {
  // The pages and tabs brought forward here are no changes the user made.
  const QScopedValueRollback<bool> byCode(fPageChangeByCode, true);
  fEventNotification->hide();
  QCoreApplication::processEvents();
  setItemVisible("PopUpChangePanelToBrell1000", false);
  QTreeWidgetItem* node = fcTVProject->currentItem();
  if (node) {
    try {
      // A node that joins the tree's selection (a Ctrl+press on the front page) joins the
      // objects shown; any other node starts them anew.
      if (!fNodeJoinsSelection) fObjectInspector->setProp(nullptr);
      if (fObjectInspector->ValidateValues()) {
        UpdateConfigureMenu(node);
        const int kind = NodeKind(node);
        if (fPropProject->IsOpen() && !SaveOpenProject(SaveFailureWord::OnceWhileFailing))
          RefreshPanelNodeCaptions();
        int region = 0, site = 0, panel = 0;
        if (kind > kSiteKind) {
          GetNodeItemNumbers(node, region, site, panel);
          fPanelType = StrToPanelType(
              fPropProject->GetPanelInfo(region, site, panel, QStringLiteral("PanelType")));
          SetFourLoopPanel(fPanelType);
        }
        if (kind <= kSiteKind) {
          GetNodeItemNumbers(node, region, site, panel);
          showStructuralNode(kind, region, site);
        } else {
          const int panelKind = NodeKind(FindPanelNode(node));
          if (panelKind == 9)
            showVexoNode(kind);
          else if (panelKind >= 3 && panelKind <= 8)
            showConvNode(panelKind, kind);
        }
      }
    } catch (const std::exception& error) {
      prompt().error(QStringLiteral("Navigate ") + ExceptionText(error));
    }
  }
  LockInspectorDuringRead();
  UpdateMenusForUserAndPanel();
  fSelectedNode = node;
  // The next node is shown alone unless the page asks again.
  fMultiSelected = false;
}

void TFormZorvik::showStructuralNode(int kind, int region, int site) {
  if (fSessionManager) fSessionManager->OnConfiguration_UploadReady = nullptr;
  // A conventional panel under an operation stays open while it runs: the link still serves it.
  SavePanels(!(fCommunication && fCommunication->OperationRunning()));
  TPropBase* shown = fPropProject;
  if (kind == kProjectKind) {
    ShowHelp(QStringLiteral("Project"));
  } else if (kind == kRegionKind) {
    ShowHelp(QStringLiteral("Region"));
    fPropRegion->RegionNum = region;
    shown = fPropRegion;
  } else {
    ShowHelp(QStringLiteral("Site"));
    fPropSite->RegionNum = region;
    fPropSite->SiteNum = site;
    shown = fPropSite;
  }
  InspectProperty(false, nullptr, shown);
  fObjectInspector->OnExitName = [this, kind](QString& oldName, QString& newName) {
    return kind == kProjectKind ? RenameProjectFromInspector(oldName, newName) : true;
  };
  SetFrontPagesVisible(false);
  ShowObjectInspector();
}

void TFormZorvik::showVexoNode(int code) {
  const VexoNodeRow* row = nullptr;
  for (const VexoNodeRow& candidate : kVexoNodes)
    if (code >= candidate.first && code <= candidate.last) row = &candidate;
  if (!row) return;
  const int n = code - row->first + 1;
  // Opening the panel and showing the node ask the help pane for a few pages in turn, each
  // replacing the one before: only the last is loaded. Not while a node's window is open
  // (it sends its own topics to the pane).
  std::optional<TFormWebHelp::Batch> help;
  if (fObjectInspector) help.emplace(fObjectInspector->FormWebHelp);
  const bool displayed = DisplayPanel(fPanelType);
  if (!displayed && code != 991 && code != 992) return;
  auto* panel = dynamic_cast<TVexoPanel*>(fPanel.get());
  if (row->tab) {
    const QString tab = *row->tab ? QLatin1String(row->tab) : QLatin1String(modelTab(fChannel));
    if (auto* page = tab.isEmpty() ? nullptr : vexoPage()->findChild<QWidget*>(tab))
      vexoPage()->setCurrentWidget(page);
  }
  if (row->helpTopic) ShowHelp(QLatin1String(row->helpFolder), QLatin1String(row->helpTopic));
  switch (row->step) {
    case VexoStep::Clear:
      clearInspector();
      break;
    case VexoStep::Inspect: {
      // A panel that could not be opened has said so: its page stays without objects.
      if (!panel) {
        clearInspector();
        break;
      }
      if (row->object == VexoObject::IPAccount) fObjectInspector->VexoPanel = panel;
      QWidget* control = nullptr;
      if (row->control) {
        QString name = QLatin1String(row->control);
        if (row->first != row->last) name = name.arg(n);
        if (auto* element = frontControl<QWidget*>(TPanelFamily::Vexo, name))
          control = element->parentWidget();
      }
      inspectAndShow(row->multiSelect && fMultiSelected, control,
                     vexoObject(*panel, row->object, n));
      // A connection method's node chooses that method, as a click on its item does, for a
      // user who may choose it.
      if (code >= 951 && code <= 953 && ValuesEditable(ControlContext())) {
        auto* group = frontControl<QButtonGroup*>(TPanelFamily::Vexo,
                                                  QStringLiteral("rgVexoConnectionMethodItems"));
        QAbstractButton* item = group ? group->button(code - 951) : nullptr;
        if (item && !item->isChecked()) {
          item->setChecked(true);
          rgVexoConnectionMethodClick(code - 951);
        }
      }
      break;
    }
    case VexoStep::Reselect:
      help.reset();
      // The node's window opens (the configuration, zone, correlation-group, user-key and map
      // windows); then the panel node is shown again. When the user chose to
      // stay with the panel shown, the configuration node opens no window on that panel.
      if (code == 991 && displayed && !fConfigForm) ShowDeviceConfigurationForm();
      if (code == 93 && displayed) ShowZoneEditor();
      if (code == 910 && displayed) ShowCorrelationEditor();
      if (code == 911 && displayed) ShowUserKeyEditor();
      if (code == 992) {
        BindPanelStatus();
        ShowMapForm();
      }
      // While the window was open its panel may have gone (another node shown, the project
      // closed): the panel shown now is the one to show.
      panel = dynamic_cast<TVexoPanel*>(fPanel.get());
      selectPanelNode();
      if (panel && row->object != VexoObject::None) inspectAndShow(false, nullptr, panel->PropPanel());
      break;
    case VexoStep::Communication:
      if (panel) ShowConnectionMethod(panel->PropPanel()->Connection_Type());
      break;
    case VexoStep::Events: {
      FillVexoEventList();
      vexoPage()->setCurrentWidget(vexoPage()->findChild<QWidget*>(QStringLiteral("tsVexoEvents")));
      ShowObjectInspector();
      lbVexoEventsClick();
      break;
    }
  }
}

void TFormZorvik::showConvNode(int kind, int code) {
  const ConvCode at = convNodeOf(kind, code);
  const ConvNodeRow* row = nullptr;
  for (const ConvNodeRow& candidate : kConvNodes)
    if (candidate.node == at.node) row = &candidate;
  if (!row) return;
  // The kind decides the page (a Tarn3 or Sundle302 panel is shown as a Korr302). A panel that
  // could not be opened has said why, and shows nothing.
  if (!DisplayPanel(convTypeOfKind(kind))) return;
  const QString model = QLatin1String(kConvModels[kind - 3]);
  const bool brell = kind <= 5;
  TPanelBase* panel = fPanel.get();
  auto* brellPanel = dynamic_cast<TConvPanel*>(panel);
  // The restore events exist only with the Brell panel's own dialer: else no tab is shown.
  const bool restore =
      brellPanel && brellPanel->PropPanel()->Dialer_Model() == TDialerModel::BrellDACT;
  if (at.node != ConvNode::RestoreEvents || restore) {
    if (brell && row->listsRefilled) RefreshBrellEventLists();
    const auto bringForward = [this, &model](const QString& control, const char* suffix) {
      auto* tabs = frontControl<QTabWidget*>(TPanelFamily::Conventional, control);
      auto* sheet = tabs ? tabs->findChild<QWidget*>(QStringLiteral("ts") + model +
                                                     QLatin1String(suffix))
                         : nullptr;
      if (sheet) tabs->setCurrentWidget(sheet);
    };
    bringForward(QStringLiteral("pc") + model, row->mainTab);
    if (row->dialerTab) bringForward(QStringLiteral("pc") + model + "Dialer", row->dialerTab);
  }
  if (const char* help = brell ? row->brellHelp : row->korrHelp) ShowHelp(QLatin1String(help));

  const DialerObjects dialer = panel ? dialerObjectsOf(panel) : DialerObjects();
  const auto element = [this](const QString& name) {
    return frontControl<QWidget*>(TPanelFamily::Conventional, name);
  };
  const auto listOf = [this, &model](const char* suffix) {
    return frontControl<QListWidget*>(TPanelFamily::Conventional,
                                      QStringLiteral("lb") + model + QLatin1String(suffix));
  };
  // The panel's document could not be opened: the page stays without objects.
  if (!panel) {
    clearInspector();
    return;
  }
  switch (at.node) {
    case ConvNode::Panel:
      inspectAndShow(false, nullptr, convPanelObject(panel));
      break;
    case ConvNode::Contact:
      inspectAndShow(false, nullptr, panel->PropPanelContact());
      break;
    case ConvNode::Banner:
      inspectAndShow(false, nullptr, panel->PropBanner());
      break;
    case ConvNode::Peripherals:
      clearInspector();
      ShowConvPeripherals();
      break;
    case ConvNode::IDC:
      applyZoneRules(kind, code);
      inspectAndShow(fMultiSelected, element(QStringLiteral("pnl%1IDC%2").arg(model).arg(at.n)),
                     convIDCZone(panel, at.n));
      break;
    case ConvNode::NAC:
      applyZoneRules(kind, code);
      inspectAndShow(fMultiSelected, element(QStringLiteral("pnl%1NAC%2").arg(model).arg(at.n)),
                     panel->GetPropNACZone(at.n));
      break;
    case ConvNode::BasicConfiguration:
      inspectAndShow(false, nullptr, dialer.dialer);
      break;
    case ConvNode::AdvancedConfiguration:
      inspectAndShow(false, nullptr, dialer.config);
      break;
    case ConvNode::Account: {
      QWidget* picture = element(QStringLiteral("img%1Account%2").arg(model).arg(at.n));
      inspectAndShow(fMultiSelected, picture ? picture->parentWidget() : nullptr,
                     dialer.account[at.n - 1]);
      break;
    }
    case ConvNode::SystemEvents:
    case ConvNode::IDCEvents:
    case ConvNode::NACEvents:
    case ConvNode::RestoreEvents: {
      fObjectInspector->setProp(nullptr);
      const int which = int(at.node) - int(ConvNode::SystemEvents);
      const std::vector<TPropBase*>* events[] = {&dialer.system, &dialer.idc, &dialer.nac,
                                                 &dialer.restore};
      const char* lists[] = {"EventsSystem", "EventsIDC", "EventsNAC", "EventsRestore"};
      if (at.node != ConvNode::RestoreEvents || restore)
        InspectListSelection(listOf(lists[which]), *events[which]);
      ShowObjectInspector();
      break;
    }
    default:
      clearInspector();
      break;
  }
}

void TFormZorvik::applyZoneRules(int kind, int code) {
  // The zone's page keeps it in step with its partner and its rules as it shows, whoever looks.
  const TUserHold::ProgramRecord setUp(TProgramRecord::PageSetUp);
  const ConvCode at = convNodeOf(kind, code);
  TPanelBase* panel = fPanel.get();
  const TPanelType type = convTypeOfKind(kind);
  const bool pairedModel = type != TPanelType::Brell302 && type != TPanelType::Korr302;
  if (at.node == ConvNode::IDC) {
    const int n = at.n;
    if (type == TPanelType::Brell502 || type == TPanelType::Brell1004) {
      const int odd = n % 2 ? n : n - 1;
      const int even = odd + 1;
      if (even <= panel->NumIDCZones() && isClassA(convIDCZone(panel, odd), "IDC_Class"))
        zonepairs::MarkEvenZone(*convIDCZone(panel, even));
      // With a blank, this name is no property: the mapping rules run, not the type rule.
      const QString zoneType = TranslateString(QStringLiteral("Zone Type"));
      if (type == TPanelType::Brell502)
        ApplyBrell502IDCRules(n, zoneType);
      else
        ApplyBrell1004IDCRules(n, zoneType);
    } else if (auto* korr = dynamic_cast<TKorrPanel*>(panel)) {
      TPropKorrIDCZone* zone = korr->GetPropIDCZone(n);
      // The NACs the zone may map, as its edits would leave them.
      TKorrInterlocks(*korr, [this] { PostInspectorRefresh(); }).ApplyIDCRules(n);
      if (korr->PropPanel()->RRM_Mode() == TRRMCommonMode::Common_Alarm)
        zone->Disable(QStringLiteral("Matrix_RRM_Relay"));
      // The even zone of a class-A or cross-zone pair mirrors its partner.
      TPropKorrIDCZone* odd = n % 2 == 0 ? korr->GetPropIDCZone(n - 1) : nullptr;
      if (odd && ((pairedModel && odd->IDC_Class() == TClassType::A) ||
                  odd->Zone_Type() == TKorrZoneType::ppCross_Zone_Alarm))
        zonepairs::MarkEvenZone(*zone);
    }
  } else if (at.node == ConvNode::NAC && pairedModel && at.n % 2 == 0) {
    TPropBase* zone = panel->GetPropNACZone(at.n);
    if (isClassA(zone, "NAC_Class")) zonepairs::MarkEvenZone(*zone);
  }
}

void TFormZorvik::inspectAndShow(bool MultiSelect, QWidget* Control, TPropBase* Prop) {
  if (!Prop) {
    clearInspector();
    return;
  }
  InspectProperty(MultiSelect, Control, Prop);
  ShowObjectInspector();
}

void TFormZorvik::clearInspector() {
  fObjectInspector->setProp(nullptr);
  if (fObjectInspectorDock) fObjectInspectorDock->hide();
}

void TFormZorvik::ShowObjectInspector() {
  if (!fObjectInspectorDock) return;
  if (fObjectInspectorDock->isFloating()) fObjectInspectorDock->move(0, 0);
  fObjectInspectorDock->show();
}

void TFormZorvik::selectPanelNode() {
  QTreeWidgetItem* panelNode = FindPanelNode(fcTVProject->currentItem());
  if (panelNode && panelNode != fcTVProject->currentItem()) fcTVProject->setCurrentItem(panelNode);
}

void TFormZorvik::InspectListSelection(QListWidget* ListBox,
                                       const std::vector<TPropBase*>& Objects) {
  if (!ListBox) return;
  const auto objectAt = [&Objects](int row) {
    return row >= 0 && size_t(row) < Objects.size() ? Objects[size_t(row)] : nullptr;
  };
  bool first = true;
  for (int row = 0; row < ListBox->count(); ++row) {
    if (!ListBox->item(row)->isSelected()) continue;
    TPropBase* object = objectAt(row);
    if (!object) continue;
    if (first)
      fObjectInspector->setProp(object);
    else
      fObjectInspector->AddProp(object);
    first = false;
  }
  if (first && ListBox->currentRow() >= 0) fObjectInspector->setProp(objectAt(ListBox->currentRow()));
  // Hidden and shown again, so that it paints its new rows.
  if (fObjectInspectorDock && fObjectInspectorDock->isVisible()) {
    fObjectInspectorDock->hide();
    fObjectInspectorDock->show();
  }
}

void TFormZorvik::FillVexoEventList() {
  auto* list = frontControl<QListWidget*>(TPanelFamily::Vexo, QStringLiteral("lbVexoEvents"));
  list->clear();
  auto* panel = dynamic_cast<TVexoPanel*>(fPanel.get());
  if (!panel) return;
  for (TPropVexoEvent* event : ListedVexoEvents(*panel)) {
    auto* row = new QListWidgetItem(TranslateString(event->Event()), list);
    row->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(event)));
  }
  if (list->currentRow() < 0 && list->count() > 0) list->setCurrentRow(0);
}

// ---- Brell dialer event lists and IDC display rules ----

void TFormZorvik::RefreshBrellEventLists() {
  FillBrellSystemEventList();
  FillBrellIDCEventList();
  FillBrellNACEventList();
  if (fPanel) UpdateBrellDialerRestoreTab(fPanelType);
}

void TFormZorvik::OnBrellPanelUpdate(TPropBase* Sender, const QString& PropName) {
  if (PropName == QLatin1String("Panel_Name") && Sender)
    captionPanelNode(Sender->GetPropValue(PropName));
  if (dynamic_cast<TConvPanel*>(fPanel.get()) && PropName == QLatin1String("Dialer_Model"))
    RefreshBrellEventLists();
}

void TFormZorvik::FillBrellSystemEventList() { fillBrellEventList(0); }
void TFormZorvik::FillBrellIDCEventList() { fillBrellEventList(1); }
void TFormZorvik::FillBrellNACEventList() { fillBrellEventList(2); }

void TFormZorvik::fillBrellEventList(int which) {
  if (fPanelType != TPanelType::Brell302 && fPanelType != TPanelType::Brell502 &&
      fPanelType != TPanelType::Brell1004)
    return;
  const char* const suffixes[] = {"EventsSystem", "EventsIDC", "EventsNAC"};
  auto* list = frontControl<QListWidget*>(
      TPanelFamily::Conventional,
      QStringLiteral("lb") + enumToStr(fPanelType) + QLatin1String(suffixes[which]));
  if (!list) return;
  list->clear();
  // The rows are the objects the dispatcher hands on for the same dialer model, in order.
  const DialerObjects dialer = dynamic_cast<TConvPanel*>(fPanel.get())
                                   ? dialerObjectsOf(fPanel.get())
                                   : DialerObjects();
  const std::vector<TPropBase*>* events[] = {&dialer.system, &dialer.idc, &dialer.nac};
  for (TPropBase* event : *events[which]) {
    QString name = event->GetPropValue(QStringLiteral("Event"));
    if (which == 0) name.replace(QLatin1Char('_'), QLatin1Char(' '));
    list->addItem(TranslateString(name));
  }
}

void TFormZorvik::lbEventsClick(QListWidget* ListBox) {
  TPanelBase* panel = fPanel.get();
  if (!panel || !ListBox) return;
  const QString name = ListBox->objectName();
  const DialerObjects dialer = dialerObjectsOf(panel);
  if (name.endsWith(QLatin1String("EventsSystem"))) {
    InspectListSelection(ListBox, dialer.system);
  } else if (name.endsWith(QLatin1String("EventsIDC"))) {
    InspectListSelection(ListBox, dialer.idc);
  } else {
    // The NAC and restore lists of a page never hold a selection together.
    const bool nac = name.endsWith(QLatin1String("EventsNAC"));
    auto* brell = dynamic_cast<TConvPanel*>(panel);
    InspectListSelection(ListBox, nac ? dialer.nac
                                      : brell ? objectsOf(brell->PropRestoreEvents())
                                              : std::vector<TPropBase*>());
    QString other = name;
    other.replace(nac ? QLatin1String("EventsNAC") : QLatin1String("EventsRestore"),
                  nac ? QLatin1String("EventsRestore") : QLatin1String("EventsNAC"));
    auto* partner = frontControl<QListWidget*>(TPanelFamily::Conventional, other);
    if (QListWidgetItem* row = partner ? partner->item(partner->currentRow()) : nullptr)
      row->setSelected(false);
  }
}

void TFormZorvik::ApplyBrell502IDCRules(int ZoneNum, const QString& PropName) {
  if (auto* brell = dynamic_cast<TConvPanel*>(fPanel.get()))
    TBrellInterlocks(*brell, [this] { PostInspectorRefresh(); })
        .ApplyBrell502IDCRules(ZoneNum, PropName);
}

void TFormZorvik::ApplyBrell1004IDCRules(int ZoneNum, const QString& PropName) {
  if (auto* brell = dynamic_cast<TConvPanel*>(fPanel.get()))
    TBrellInterlocks(*brell, [this] { PostInspectorRefresh(); })
        .ApplyBrell1004IDCRules(ZoneNum, PropName);
}

void TFormZorvik::ShowConvPeripherals() {
  TPropRemoteModule* modules = nullptr;
  if (auto* brell = dynamic_cast<TConvPanel*>(fPanel.get())) modules = brell->PropRemoteModule();
  if (auto* korr = dynamic_cast<TKorrPanel*>(fPanel.get())) modules = korr->PropRemoteModule();
  if (!modules || !pcPanel) return;
  // A page shown for another panel (one chosen while this one was under an operation) is left
  // to that panel.
  if (pcPanel != convPage(fPanel->Panel_Type())) return;
  // The page shown decides the model: a Tarn3 or Sundle302 shows on the Korr302 page.
  const TPanelType model = StrToPanelType(pcPanel->objectName().mid(2));
  for (const TRemoteModuleIndicator& indicator : RemoteModuleIndicators(model))
    if (auto* control = pcPanel->findChild<QWidget*>(indicator.name))
      control->setVisible(RemoteModuleShown(*modules, indicator));
}

void TFormZorvik::OnKorrPanelUpdate(TPropBase* Sender, const QString& PropName) {
  OnBrellPanelUpdate(Sender, PropName);
  if (auto* korr = dynamic_cast<TKorrPanel*>(fPanel.get()))
    TKorrInterlocks(*korr, [this] { PostInspectorRefresh(); }).OnPanelUpdate(PropName);
}

void TFormZorvik::OnStorageItemUpdate(TPropBase* Sender, const QString& PropName) {
  if (!Sender || PropName != QLatin1String("ItemName")) return;
  QTreeWidgetItem* node = fcTVProject ? fcTVProject->currentItem() : nullptr;
  if (!node || NodeKind(node) > kSiteKind) return;
  const QString name = Sender->GetPropValue(PropName);
  if (!name.isEmpty()) node->setText(0, name);
}
