// The addressable page's own controls: the loop settings of the Devices tab with the buttons
// that open the loop configuration and the loop map, the NAC pictures and which of them the
// panel's wiring leaves, the Events list, and the page's reaction to the user changing tabs.
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/common/globals.h"
#include "foundation/translation/resstrings.h"
#include "model/panels/vexo/vexopanel.h"
#include "model/properties/vexo/propvexoevent.h"
#include "model/properties/vexo/propvexoloop.h"
#include "model/properties/vexo/propvexonaczone.h"
#include "model/properties/vexo/propvexonotifications.h"
#include "model/properties/vexo/propvexopanel.h"
#include "model/properties/userhold.h"
#include "ui/editors/eventnotificationform.h"
#include "ui/editors/objectinspectorform.h"
#include "ui/shell/presshook.h"
#include "ui/shell/zorvikform.h"
#include "ui/widgets/userchange.h"

namespace {

// The controls of one loop on the Devices tab, by their names; the first loop has no fast
// group range.
struct LoopControls {
  const char* group;
  const char* mapping;
  const char* classA;
  const char* classB;
  const char* fastGroups;  // nullptr: none
  const char* upperRange;  // the caption of the fast group range's second item
  TLoopFastGroupRange upper;
};

// clang-format off
const LoopControls kLoops[] = {
    {"gbVexoDeviceLoop1", "cbVexoLoop1EnableMapping", "rbVexoLoop1ClassA", "rbVexoLoop1ClassB",
     nullptr, nullptr, TLoopFastGroupRange::grNone},
    {"gbVexoDeviceLoop2", "cbVexoLoop2EnableMapping", "rbVexoLoop2ClassA", "rbVexoLoop2ClassB",
     "rgVexoFastGroupRange", "101 To 125", TLoopFastGroupRange::gr101To125},
    {"gbVexoDeviceLoop3", "cbVexoEnblMapLoop3", "rbVexoClsALoop3", "rbVexoClsBLoop3",
     "rgVexoFastGroupRangeL3", "126 To 150", TLoopFastGroupRange::gr126To150},
    {"gbVexoDeviceLoop4", "cbVexoEnblMapLoop4", "rbVexoClsALoop4", "rbVexoClsBLoop4",
     "rgVexoFGRPnl2", "151 To 175", TLoopFastGroupRange::gr151To175},
};
// clang-format on
constexpr int kLoopCount = 4;

}  // namespace

// ---- Building the Devices tab ----

void TFormZorvik::buildVexoDevicesTab(QWidget* tsVexoDevices) {
  auto* area = new QFrame(tsVexoDevices);
  area->setObjectName(QStringLiteral("pnlVexoGrayDevice"));
  (new QVBoxLayout(tsVexoDevices))->addWidget(area);
  auto* layout = new QVBoxLayout(area);
  // A press beside the loops stands for the Devices node itself.
  OnPress({area}, [this](bool) { SelectNodeByKind(99, false); });
  auto* loops = new QGridLayout;
  layout->addLayout(loops);
  for (int loop = 1; loop <= kLoopCount; ++loop) {
    const LoopControls& names = kLoops[loop - 1];
    auto* group = new QGroupBox(TranslateString(QStringLiteral("Loop %1")).arg(loop), area);
    group->setObjectName(QLatin1String(names.group));
    auto* rows = new QVBoxLayout(group);
    auto* mapping = new QCheckBox(TranslateString(QStringLiteral("Enable Mapping")), group);
    mapping->setObjectName(QLatin1String(names.mapping));
    rows->addWidget(mapping);
    Handle(mapping->objectName(), [this, loop] { loopMappingClick(loop); });
    auto* classes = new QButtonGroup(group);
    auto* classLine = new QHBoxLayout;
    rows->addLayout(classLine);
    for (const char* name : {names.classA, names.classB}) {
      const bool a = name == names.classA;
      auto* item = new QRadioButton(TranslateString(a ? QStringLiteral("Class A")
                                                      : QStringLiteral("Class B")),
                                    group);
      item->setObjectName(QLatin1String(name));
      classes->addButton(item);
      classLine->addWidget(item);
      Handle(item->objectName(), [this, loop, a] { loopClassClick(loop, a); });
    }
    if (names.fastGroups) {
      auto* ranges = new QGroupBox(TranslateString(QStringLiteral("Fast Group Range")), group);
      ranges->setObjectName(QLatin1String(names.fastGroups));
      auto* items = new QButtonGroup(ranges);
      items->setObjectName(QLatin1String(names.fastGroups) + QStringLiteral("Items"));
      auto* itemLine = new QHBoxLayout(ranges);
      const QString captions[] = {QStringLiteral("1 To 25"), QLatin1String(names.upperRange)};
      for (int index = 0; index < 2; ++index) {
        auto* item = new QRadioButton(captions[index], ranges);
        item->setObjectName(QLatin1String(names.fastGroups) + QStringLiteral("Item%1").arg(index));
        items->addButton(item, index);
        itemLine->addWidget(item);
        Handle(item->objectName(), [this, loop, index] { loopFastGroupClick(loop, index); });
      }
      rows->addWidget(ranges);
    }
    loops->addWidget(group, (loop - 1) / 2, (loop - 1) % 2);
  }
  // Sensors of that series are not offered.
  auto* sefti = new QCheckBox(TranslateString(QStringLiteral("Sefti Series Sensors")), area);
  sefti->setObjectName(QStringLiteral("cbVexoSeftiSeries"));
  sefti->hide();
  layout->addWidget(sefti);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  auto* configure = new QPushButton(TranslateString(QStringLiteral("Device Configuration")), area);
  configure->setObjectName(QStringLiteral("fcBtnVexoDevicesConfigure"));
  auto* map = new QPushButton(TranslateString(QStringLiteral("Map")), area);
  map->setObjectName(QStringLiteral("fcBtnVexoDevicesMap"));
  buttons->addWidget(configure);
  buttons->addWidget(map);
  buttons->addStretch();
  layout->addStretch();
  Handle(configure->objectName(), [this] { ShowDeviceConfigurationForm(); });
  Handle(map->objectName(), [this] { ShowMapForm(); });
  connect(pcVexo, &QTabWidget::currentChanged, this, [this, tsVexoDevices](int index) {
    if (pcVexo->widget(index) == tsVexoDevices) tsVexoDevicesShow();
  });
}

// ---- The loop settings ----

TPropVexoLoop* TFormZorvik::vexoLoop(int loop) const {
  TVexoPanel* panel = vexoPanel();
  return panel && loop >= 1 && loop <= int(panel->PropLoops().size()) ? panel->GetPropLoop(loop)
                                                                       : nullptr;
}

void TFormZorvik::RefreshVexoDevicesPage() {
  TVexoPanel* panel = vexoPanel();
  if (!panel) return;
  const int loops = panel->NumOfLoop();
  const int shownLoops = FourLoopPanel ? 4 : 2;
  const bool discovers = fChannel == TChannel::Vexo_Tarn || fChannel == TChannel::Vexo_Fennic;
  for (int loop = 1; loop <= kLoopCount; ++loop) {
    const LoopControls& names = kLoops[loop - 1];
    auto* group = frontControl<QGroupBox*>(TPanelFamily::Vexo, QLatin1String(names.group));
    auto* mapping = frontControl<QCheckBox*>(TPanelFamily::Vexo, QLatin1String(names.mapping));
    group->setVisible(loop == 1 || loop <= loops);
    TPropVexoLoop* settings = loop <= shownLoops ? vexoLoop(loop) : nullptr;
    if (settings) {
      const QSignalBlocker quiet(mapping);
      mapping->setChecked(settings->Mapping() == TNoYes::Yes);
      for (const char* name : {names.classA, names.classB}) {
        auto* item = frontControl<QRadioButton*>(TPanelFamily::Vexo, QLatin1String(name));
        const QSignalBlocker quietItem(item);
        item->setChecked((name == names.classA) == (settings->Loop_Class() == TClassType::A));
      }
      if (names.fastGroups) {
        auto* items = frontControl<QButtonGroup*>(
            TPanelFamily::Vexo, QLatin1String(names.fastGroups) + QStringLiteral("Items"));
        const TLoopFastGroupRange range = settings->Fast_Group_Range();
        // No item for no range: the group lets go of its choice meanwhile.
        items->setExclusive(false);
        items->button(0)->setChecked(range == TLoopFastGroupRange::gr1To25);
        items->button(1)->setChecked(range > TLoopFastGroupRange::gr1To25);
        items->setExclusive(true);
      }
    }
    if (discovers) {
      // These panels find their devices themselves: no loop is mapped. The page sets that up
      // as it shows, whoever looks at it.
      {
        const QSignalBlocker quiet(mapping);
        mapping->setChecked(false);
      }
      if (TPropVexoLoop* own = vexoLoop(loop); own && own->Mapping() != TNoYes::No) {
        const TUserHold::ProgramRecord setUp(TProgramRecord::PageSetUp);
        own->setMapping(TNoYes::No);
      }
      mapping->hide();
    } else {
      mapping->setVisible(group->isVisibleTo(group->parentWidget()));
    }
  }
}

void TFormZorvik::tsVexoDevicesShow() {
  RefreshVexoDevicesPage();
  const bool visitor = CurrentAuthority() == TAuthority::Visitor;
  for (const LoopControls& names : kLoops)
    frontControl<QGroupBox*>(TPanelFamily::Vexo, QLatin1String(names.group))->setEnabled(!visitor);
}

// The loop group boxes are the user's own change for every user who may use them, an
// Operator included (TUserHold::LoopGroupChange): the change goes into the panel and is saved
// with it. Refused, it is said, and the boxes show the stored values again.
void TFormZorvik::changeLoopGroup(int loop, const QString& propName, const QString& value) {
  TPropVexoLoop* settings = vexoLoop(loop);
  TVexoPanel* panel = vexoPanel();
  if (!settings || !panel) return;
  const bool taken = TakeUserChange([&] {
    const TUserHold::LoopGroupChange change(panel->DocumentFileName());
    settings->SetPropValue(propName, value);
  });
  if (!taken) RefreshVexoDevicesPage();
}

void TFormZorvik::loopMappingClick(int loop) {
  auto* mapping =
      frontControl<QCheckBox*>(TPanelFamily::Vexo, QLatin1String(kLoops[loop - 1].mapping));
  if (mapping)
    changeLoopGroup(loop, QStringLiteral("Mapping"),
                    enumToStr(mapping->isChecked() ? TNoYes::Yes : TNoYes::No));
}

void TFormZorvik::loopClassClick(int loop, bool classA) {
  const LoopControls& names = kLoops[loop - 1];
  auto* item = frontControl<QRadioButton*>(TPanelFamily::Vexo,
                                           QLatin1String(classA ? names.classA : names.classB));
  if (!item) return;
  // A checked "Class A" is class A, an unchecked one class B; and the other way round.
  const bool a = item->isChecked() == classA;
  changeLoopGroup(loop, QStringLiteral("Loop_Class"), enumToStr(a ? TClassType::A : TClassType::B));
}

void TFormZorvik::loopFastGroupClick(int loop, int index) {
  changeLoopGroup(loop, QStringLiteral("Fast_Group_Range"),
                  enumToStr(index == 0 ? TLoopFastGroupRange::gr1To25 : kLoops[loop - 1].upper));
}

// ---- NACs ----

void TFormZorvik::imgVexoNACsMouseDown(int n, bool ctrl) {
  fMultiSelected = ctrl;
  if (!vexoPanel() || !DisplayPanel(fPanelType)) return;
  TVexoPanel* panel = vexoPanel();
  if (!panel || n > panel->NumNACZones()) return;
  vexoPage()->setCurrentWidget(vexoPage()->findChild<QWidget*>(QStringLiteral("tsVexoNACs")));
  TPropBase* nac = panel->GetPropNACZone(n);
  if (!InspectProperty(fMultiSelected, fPnlVexoNACs[size_t(n - 1)], nac)) return;
  ShowObjectInspector();
}

void TFormZorvik::UpdateVexoNACVisibility() {
  TVexoPanel* panel = vexoPanel();
  if (!panel) return;
  const int count = panel->NumNACZones();
  for (int n = 1; n <= 4; ++n) {
    QWidget* nacPanel = fPnlVexoNACs[size_t(n - 1)];
    if (!nacPanel) continue;
    if (n <= 2) {
      nacPanel->setVisible(n <= count);
      continue;
    }
    // NAC 3 (4) is the class-A return of NAC 1 (2): it is a circuit of its own only while
    // its partner is class B, and then alone drives outputs.
    const bool shown = count >= n &&
                       panel->GetPropVexoNACZone(n - 2)->NAC_Class() == TClassType::B;
    nacPanel->setVisible(shown);
    // The page sets that up as it shows, whoever looks at it.
    if (!shown && count > 2 && n <= count) {
      TPropVexoNACZone* returnNAC = panel->GetPropVexoNACZone(n);
      if (returnNAC->Correlation_OUT() != QLatin1String("0")) {
        const TUserHold::ProgramRecord setUp(TProgramRecord::PageSetUp);
        returnNAC->setCorrelation_OUT(QStringLiteral("0"));
      }
    }
  }
}

// ---- Events ----

void TFormZorvik::lbVexoEventsClick() {
  auto* list = frontControl<QListWidget*>(TPanelFamily::Vexo, QStringLiteral("lbVexoEvents"));
  std::vector<TPropBase*> objects;
  for (int i = 0; i < list->count(); ++i)
    objects.push_back(static_cast<TPropBase*>(list->item(i)->data(Qt::UserRole).value<QObject*>()));
  InspectListSelection(list, objects);
  if (list->currentRow() >= 0) {
    if (auto* event = dynamic_cast<TPropVexoNotifications*>(objects[size_t(list->currentRow())]))
      ShowEventNotificationWindow(NotificationsOf(*event), QStringLiteral("System_Event"));
  }
  list->setFocus();
}

// ---- Changing tabs ----

void TFormZorvik::buildVexoTabChange() {
  // Only the user's own change of tab selects the tab's node: the dispatcher brings tabs
  // forward itself, for nodes of its own.
  connect(pcVexo->tabBar(), &QTabBar::tabBarClicked, this, [this](int index) {
    if (index < 0 || index == pcVexo->currentIndex()) return;
    pcVexoChanging();
    fVexoTabClicked = true;
  });
  connect(pcVexo, &QTabWidget::currentChanged, this, [this] {
    if (!fVexoTabClicked) return;
    fVexoTabClicked = false;
    pcVexoChange();
  });
}

void TFormZorvik::pcVexoChanging() {
  if (fObjectInspector) fObjectInspector->ValidateValues();
}

void TFormZorvik::pcVexoChange() {
  fZorvikDrag = false;
  fEventNotification->hide();
  if (QWidget* tab = pcVexo->currentWidget()) SelectNodeByKind(tab->property("tag").toInt(), false);
  if (TVexoPanel* panel = vexoPanel()) {
    const int loops = panel->NumOfLoop();
    for (int loop = 2; loop <= kLoopCount; ++loop)
      frontControl<QGroupBox*>(TPanelFamily::Vexo, QLatin1String(kLoops[loop - 1].group))
          ->setVisible(loops >= loop);
  }
}
