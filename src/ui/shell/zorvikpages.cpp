// The page controls of the front pages: the addressable page with its tabs, and for each of
// the six conventional models its main page control (Panel, Dialer, Peripherals) with the
// dialer's own page control inside. Every tab carries the kind code of the tree node it stands
// for as its "tag"; the display lines of each page and the event lists live here too. The
// pictures and click areas of the pages are drawn by the front-page code.
#include <algorithm>

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "model/panels/conventional/interlocks/remotemodules.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/childindex.h"

namespace {

struct TabRow {
  const char* name;
  const char* caption;
  int tag;
};

// clang-format off
// The addressable page after its four model tabs (one per channel, all tagged 9).
const TabRow kVexoTabs[] = {
    {"tsVexoNACs", "NACs", 92},
    {"tsVexoZones", "Zones", 93},
    {"tsVexoCMS", "CMS", 94},
    {"tsVexoCommunication", "Communication", 95},
    {"tsVexoEvents", "Events", 96},
    {"tsVexoPrinter", "Printer", 97},
    {"tsVexoAnnunciators", "Annunciators", 98},
    {"tsVexoDevices", "Devices", 99},
};
// The model tabs and the family name of their display labels.
const TabRow kVexoModelTabs[] = {
    {"tsTarnPanel", "Tarn", 9},
    {"tsMavroPanel", "Mavro", 9},
    {"tsYorlPanel", "Yorl", 9},
    {"tsFennicPanel", "Fennic", 9},
};
// A conventional model's main tabs (suffix, caption, tag = a * k + b) and dialer tabs.
struct ConvTabRow {
  const char* suffix;
  const char* caption;
  int times;  // the tag is times * k + plus
  int plus;
  const char* list;  // the event list box on the tab (suffix after the model), or nullptr
  bool brellOnly;
};
const ConvTabRow kConvMainTabs[] = {
    {"Panel", "Panel", 1, 0, nullptr, false},
    {"Dialer", "Dialer", 10, 4, nullptr, false},
    {"Peripherals", "Peripherals", 10, 5, nullptr, false},
};
const ConvTabRow kConvDialerTabs[] = {
    {"DialerConfiguration", "Configuration", 100, 41, nullptr, false},
    {"DialerAccounts", "Accounts", 100, 42, nullptr, false},
    {"DialerEventsSystem", "System", 1000, 431, "EventsSystem", false},
    {"DialerEventsIDC", "IDC", 1000, 432, "EventsIDC", false},
    {"DialerEventsNAC", "NAC", 1000, 433, "EventsNAC", false},
    {"DialerEventsRestore", "Restore", 1000, 434, "EventsRestore", true},
};

// The event lists whose rows never change: row i stands for the panel's event object i. The
// Brell system, IDC and NAC lists follow the dialer model and are filled when shown.
struct FixedListRow {
  bool brell;          // on the Brell pages, else on the Korr pages
  const char* list;    // suffix after the model
  QStringList rows;
};
const FixedListRow kFixedEventLists[] = {
    {false, "EventsSystem",
     {"AC_Failure", "Peripherals_Trouble", "Aux_Power_Trouble", "Low_Battery", "Missing_Battery",
      "Charger_Trouble", "CMS_Test_Abnormal", "CMS_Test_Normal", "Dialer_Delivery_Failure",
      "Dialer_Disabled", "Alarm ON / Drill", "Ground_Fault", "Internal_Comm_Trouble",
      "Phone_Line_1_Trouble", "Phone_Line_2_Trouble", "Program_Mode", "Panel_Reset",
      "RRM_Disable", "Signal_Silenced", "Panel_Silenced", "Walk_Test", "Transformer_2_Trouble"}},
    {false, "EventsIDC", {"Alarm", "Disable", "Monitor", "Supervisory", "Trouble", "Waterflow"}},
    {false, "EventsNAC", {"Disable", "Trouble"}},
    {true, "EventsRestore", {"Restore"}},
};
// clang-format on

QWidget* tabPage(QTabWidget* parent, const QString& name, const QString& caption, int tag) {
  auto* page = new QFrame(parent);
  page->setObjectName(name);
  page->setProperty("tag", tag);
  parent->addTab(page, caption);
  return page;
}

// The two display lines of a page, named prefix + "1" and prefix + "2", tagged 1 and 2.
void addDisplayLines(QWidget* page, const QString& prefix) {
  auto* layout = new QVBoxLayout(page);
  for (int line = 1; line <= 2; ++line) {
    auto* label = new QLabel(page);
    label->setObjectName(prefix + QString::number(line));
    label->setProperty("tag", line);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // A font rather than a style sheet, which would put the label through the style-sheet style.
    QFont font = label->font();
    font.setFamilies({QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    label->setFont(font);
    layout->addWidget(label);
  }
  layout->addStretch();
}

QListWidget* eventList(QWidget* page, const QString& name) {
  auto* layout = new QVBoxLayout(page);
  auto* list = new QListWidget(page);
  list->setObjectName(name);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(list);
  return list;
}

// The remote-module indicators of a model's Peripherals tab: group 1 (jumper on) beside
// group 2 (jumper off), one captioned panel per module, hidden until a read shows them.
void addPeripherals(QWidget* tab, TPanelType model) {
  auto* frame = new QFrame(tab);
  frame->setObjectName(QStringLiteral("pnl%1PeripheralsFrame").arg(enumToStr(model)));
  (new QVBoxLayout(tab))->addWidget(frame);
  tab = frame;
  auto* layout = new QHBoxLayout(tab);
  QGroupBox* groups[2] = {};
  for (int group = 1; group <= 2; ++group) {
    groups[group - 1] = new QGroupBox(QStringLiteral("Group %1").arg(group), tab);
    groups[group - 1]->setObjectName(
        QStringLiteral("gb%1Group%2").arg(enumToStr(model)).arg(group));
    new QVBoxLayout(groups[group - 1]);
    layout->addWidget(groups[group - 1]);
  }
  for (const TRemoteModuleIndicator& indicator : RemoteModuleIndicators(model)) {
    QGroupBox* box = groups[indicator.group - 1];
    auto* panel = new QFrame(box);
    panel->setObjectName(indicator.name);
    panel->setFrameShape(QFrame::Box);
    auto* caption = new QLabel(indicator.caption, panel);
    (new QVBoxLayout(panel))->addWidget(caption);
    panel->hide();
    box->layout()->addWidget(panel);
  }
  for (QGroupBox* box : groups) static_cast<QVBoxLayout*>(box->layout())->addStretch();
}

}  // namespace

QList<QTabWidget*> TFormZorvik::buildConvPages(QWidget* pnlClient) {
  // The conventional pages, one per model, with the dialer's page control in the Dialer tab.
  const struct {
    QTabWidget** field;
    const char* model;
    int kind;
  } models[] = {{&pcBrell302, "Brell302", 3}, {&pcBrell502, "Brell502", 4},
                {&pcBrell1004, "Brell1004", 5}, {&pcKorr302, "Korr302", 6},
                {&pcKorr502, "Korr502", 7},   {&pcKorr1004, "Korr1004", 8}};
  for (const auto& model : models) {
    const QString name = QLatin1String(model.model);
    const bool brell = name.startsWith(QLatin1String("Brell"));
    auto* page = new QTabWidget(pnlClient);
    page->setObjectName(QStringLiteral("pc") + name);
    page->setTabPosition(QTabWidget::South);
    page->hide();
    *model.field = page;
    const auto type = static_cast<TPanelType>(model.kind <= 5 ? model.kind - 3 : model.kind);
    QTabWidget* dialer = nullptr;
    for (const ConvTabRow& row : kConvMainTabs) {
      QWidget* tab = tabPage(page, QStringLiteral("ts") + name + QLatin1String(row.suffix),
                             QLatin1String(row.caption), row.times * model.kind + row.plus);
      if (row.plus == 0)
        addDisplayLines(buildConvPanelTab(tab, type),
                        QStringLiteral("fcLabel") + name + QStringLiteral("Display"));
      if (row.plus == 5) addPeripherals(tab, type);
      if (row.plus == 4) dialer = static_cast<QTabWidget*>(buildConvDialerTab(tab, type));
    }
    for (const ConvTabRow& row : kConvDialerTabs) {
      if (row.brellOnly && !brell) continue;
      QWidget* tab = tabPage(dialer, QStringLiteral("ts") + name + QLatin1String(row.suffix),
                             QLatin1String(row.caption), row.times * model.kind + row.plus);
      if (!row.list) continue;
      QListWidget* list = eventList(tab, QStringLiteral("lb") + name + QLatin1String(row.list));
      connect(list, &QListWidget::itemClicked, this, [this, list] { lbEventsClick(list); });
      for (const FixedListRow& fixed : kFixedEventLists)
        if (fixed.brell == brell && qstrcmp(fixed.list, row.list) == 0) list->addItems(fixed.rows);
    }
    buildConvDialerPictures(dialer->widget(0), dialer->widget(1), type);
    // The dialer opens on its Configuration tab on the Brell302 page, on Accounts elsewhere.
    dialer->setCurrentIndex(model.kind == 3 ? 0 : 1);
  }
  // Their elements looked up by name in one walk of the window for all six pages.
  const TChildIndex controls(this);
  for (const auto& model : models) {
    const auto type = static_cast<TPanelType>(model.kind <= 5 ? model.kind - 3 : model.kind);
    wireConvPage(type, controls);
    InstallMacroRecording(type);
  }

  return {pcBrell302, pcBrell502, pcBrell1004, pcKorr302, pcKorr502, pcKorr1004};
}

QList<QTabWidget*> TFormZorvik::buildVexoPage(QWidget* pnlClient) {
  // The addressable page.
  pcVexo = new QTabWidget(pnlClient);
  pcVexo->setObjectName(QStringLiteral("pcVexo"));
  for (const TabRow& row : kVexoModelTabs) {
    const QString family = QLatin1String(row.caption);
    QWidget* tab = tabPage(pcVexo, QLatin1String(row.name), QStringLiteral("Panel"), row.tag);
    // The look's grey panel holds its picture, display lines and status LEDs.
    auto* gray = new QFrame(tab);
    gray->setObjectName(QStringLiteral("pnl%1Gray").arg(family));
    (new QVBoxLayout(tab))->addWidget(gray);
    addDisplayLines(gray, QStringLiteral("fcLabel") + family + QStringLiteral("Display"));
    buildVexoLook(gray, family);
  }
  for (const TabRow& row : kVexoTabs) {
    QWidget* tab = tabPage(pcVexo, QLatin1String(row.name), QLatin1String(row.caption), row.tag);
    if (row.tag == 92 || row.tag == 93 || row.tag == 97) {
      buildVexoPictureTab(tab, row.tag);
    } else if (row.tag == 99) {
      buildVexoDevicesTab(tab);
    } else if (row.tag == 94) {
      buildVexoCMSTab(tab);
    } else if (row.tag == 95) {
      buildVexoCommunicationTab(tab);
    } else if (row.tag == 98) {
      buildVexoAnnunciatorsTab(tab);
    } else if (row.tag == 96) {
      QListWidget* events = eventList(tab, QStringLiteral("lbVexoEvents"));
      connect(events, &QListWidget::itemClicked, this, [this] { lbVexoEventsClick(); });
      auto* multiSelect = new QPushButton(QStringLiteral("Multi-Select Event Notifications"), tab);
      multiSelect->setObjectName(QStringLiteral("btnMultiSelectEvents"));
      tab->layout()->addWidget(multiSelect);
      Handle(multiSelect->objectName(), [this] { btnMultiSelectEventsClick(); });
    }
  }
  buildVexoTabChange();
  pcVexo->hide();
  // One model tab shows on an addressable channel: the channel's own.
  if (isAddressableChannel(fChannel)) {
    const int shown = static_cast<int>(fChannel) - static_cast<int>(TChannel::Vexo_Tarn);
    for (int i = 0; i < 4; ++i)
      pcVexo->setTabVisible(
          pcVexo->indexOf(pcVexo->findChild<QWidget*>(QLatin1String(kVexoModelTabs[i].name))),
          i == shown);
  }
  return {pcVexo};
}

// ---- Made when first needed ----

TFormZorvik::TPanelFamily TFormZorvik::channelFamily() const {
  return isAddressableChannel(fChannel) ? TPanelFamily::Vexo : TPanelFamily::Conventional;
}

bool TFormZorvik::FrontPagesBuilt(TPanelFamily family) const {
  switch (family) {
    case TPanelFamily::Conventional:
      return pcBrell302 != nullptr;
    case TPanelFamily::Vexo:
      return pcVexo != nullptr;
    case TPanelFamily::None:
      break;
  }
  return true;
}

QList<QTabWidget*> TFormZorvik::builtFrontPages() const {
  QList<QTabWidget*> pages;
  for (QTabWidget* page :
       {pcBrell302, pcBrell502, pcBrell1004, pcKorr302, pcKorr502, pcKorr1004, pcVexo})
    if (page) pages << page;
  return pages;
}

QList<QTabWidget*> TFormZorvik::buildFamilyPages(TPanelFamily family) {
  auto* client = findChild<QWidget*>(QStringLiteral("pnlClient"));
  return family == TPanelFamily::Vexo ? buildVexoPage(client) : buildConvPages(client);
}

void TFormZorvik::EnsureFrontPages(TPanelFamily family) {
  if (FrontPagesBuilt(family)) return;
  // The handlers of the pages' buttons are connected when the gate takes the pages.
  fGate.Reopen();
  const QList<QTabWidget*> pages = buildFamilyPages(family);
  auto* layout = static_cast<QBoxLayout*>(pages.front()->parentWidget()->layout());
  QList<QObject*> parts;
  for (QTabWidget* page : pages) {
    // Beside the project pane, before the stretch that fills the room while no page shows;
    // under the pictures that float over the client area.
    layout->insertWidget(layout->count() - 1, page, 1);
    page->lower();
    parts << page;
  }
  fGate.Adopt(parts);
  // What the window's creation and the logon do to every page, done to these.
  {
    const TChildIndex controls(this);
    SetPanelPictures(controls, family);
    BuildControlArrays(controls, family);
  }
  for (QTabWidget* page : pages) paintOwnBackgrounds(page);
  if (family == TPanelFamily::Vexo && fCursorReset) ResetCursorOver(pcVexo);
  if (family == TPanelFamily::Conventional && fBrellDialersOwnerDrawn) OwnerDrawBrellDialers();
  // Enabling asked for while the controls did not exist yet.
  for (const auto& [name, enabled] : std::exchange(fLaterEnables, {}))
    setItemEnabled(name, enabled);
  // The pages' controls by name, now that the pages are whole; in the order their parent holds
  // the pages, as findChild meets them.
  QList<QObject*> siblings;
  for (QTabWidget* page : pages) siblings << page;
  const QObjectList& held = pages.front()->parentWidget()->children();
  std::sort(siblings.begin(), siblings.end(),
            [&held](QObject* a, QObject* b) { return held.indexOf(a) < held.indexOf(b); });
  (family == TPanelFamily::Vexo ? fVexoControls : fConvControls) =
      std::make_unique<TChildIndex>(siblings);
  // A page's size asks every tab's controls for theirs, with the fonts they load on the way:
  // done now (at logon, while the technician types) rather than when a panel first shows it.
  // The controls keep their answers until something of theirs changes.
  for (QTabWidget* page : pages) {
    page->ensurePolished();
    page->sizeHint();
    page->minimumSizeHint();
  }
}

const TChildIndex* TFormZorvik::frontControls(TPanelFamily family) const {
  switch (family) {
    case TPanelFamily::Conventional:
      return fConvControls.get();
    case TPanelFamily::Vexo:
      return fVexoControls.get();
    case TPanelFamily::None:
      break;
  }
  return nullptr;
}

QTabWidget* TFormZorvik::vexoPage() {
  EnsureFrontPages(TPanelFamily::Vexo);
  return pcVexo;
}

QTabWidget* TFormZorvik::convPage(TPanelType page) {
  EnsureFrontPages(TPanelFamily::Conventional);
  switch (page) {
    case TPanelType::Brell302:
      return pcBrell302;
    case TPanelType::Brell502:
      return pcBrell502;
    case TPanelType::Brell1004:
      return pcBrell1004;
    case TPanelType::Korr302:
      return pcKorr302;
    case TPanelType::Korr502:
      return pcKorr502;
    case TPanelType::Korr1004:
      return pcKorr1004;
    default:
      return nullptr;
  }
}
